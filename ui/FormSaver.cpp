/*
 * Records and restores a window's control values as texts held in memory. Acquisisce walks the
 * window's controls parent first. The walk skips child windows and anything marked with
 * NonRicordare, together with everything inside it. For each named, writable control it asks the
 * subclass hook and then TestoComune for a "kind*value" text, and puts the control name in front.
 * Ripristina splits each stored "name*kind*value" text, finds the control again by the same walk,
 * and hands kind and value to the hook or, when the hook declines, to RipristinaComune.
 * TFormSaverLoc adds the column editor's kind through two functions set by RiconosciEditorColonna.
 */
#include "ui/FormSaver.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <bit>
#include <cmath>

#include "ui/EditColonna.h"

namespace calvendo::ui {

namespace {

constexpr QChar kSeparatore = QLatin1Char('*');

// The kinds of control, by the names of the original controls.
const QString kSlider = QStringLiteral("TTrackBar");
const QString kCombo = QStringLiteral("TComboBox");
const QString kCasella = QStringLiteral("TCheckbox");
const QString kRadio = QStringLiteral("TRadioButton");
const QString kInterruttore = QStringLiteral("TSpeedButton");
const QString kCampo = QStringLiteral("TEdit");
const QString kEtichetta = QStringLiteral("TPanel");
const QString kSpin = QStringLiteral("TSpinEdit");
const QString kSpinDecimale = QStringLiteral("TcxSpinEdit");
const QString kPagine = QStringLiteral("TPageControl");
const QString kElenco = QStringLiteral("TListBox");
const QString kEditColonna = QStringLiteral("TEditColonna");

// The text of a two-state control; restoring looks only at the last character, so any last
// character other than "1" means off.
QString Acceso(bool b) {
  return b ? QStringLiteral("1") : QStringLiteral("0");
}

// "kind*value" of a control of the common kinds; empty for any other control.
QString TestoComune(const QObject& c) {
  // Joins kind and value, e.g. a slider at 40 gives "TTrackBar*40".
  auto voce = [](const QString& tipo, const QString& valore) {
    return tipo + kSeparatore + valore;
  };
  if (const auto* s = qobject_cast<const QSlider*>(&c)) {
    return voce(kSlider, QString::number(s->value()));
  }
  if (const auto* cb = qobject_cast<const QComboBox*>(&c)) {
    return voce(kCombo, QString::number(cb->currentIndex()));
  }
  // QCheckBox and QRadioButton are tested before QAbstractButton, their base class, so each keeps
  // its own kind instead of falling into the toggle-button case.
  if (const auto* x = qobject_cast<const QCheckBox*>(&c)) {
    return voce(kCasella, Acceso(x->isChecked()));
  }
  if (const auto* r = qobject_cast<const QRadioButton*>(&c)) {
    return voce(kRadio, Acceso(r->isChecked()));
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(&c)) {
    // Only buttons that stay down are toggle buttons.
    if (!b->isCheckable()) return {};
    return voce(kInterruttore, Acceso(b->isChecked()));
  }
  // An empty field still gives "TEdit*", so a cleared field is remembered too.
  if (const auto* e = qobject_cast<const QLineEdit*>(&c)) return voce(kCampo, e->text());
  if (const auto* l = qobject_cast<const QLabel*>(&c)) return voce(kEtichetta, l->text());
  if (const auto* sp = qobject_cast<const QSpinBox*>(&c)) {
    return voce(kSpin, QString::number(sp->value()));
  }
  if (const auto* d = qobject_cast<const QDoubleSpinBox*>(&c)) {
    // The value as the box shows it, so that a price such as 0.35 comes back
    // whole; a box without decimals gives a whole number.
    return voce(kSpinDecimale, QString::number(d->value(), 'f', d->decimals()));
  }
  if (const auto* t = qobject_cast<const QTabWidget*>(&c)) {
    const QWidget* pagina = t->currentWidget();
    // A current page without an object name could not be found again on restore, so nothing is
    // recorded for it.
    if (pagina == nullptr || pagina->objectName().isEmpty()) return {};
    return voce(kPagine, pagina->objectName());
  }
  if (const auto* lw = qobject_cast<const QListWidget*>(&c)) {
    // Row numbers of the selected items in row order, e.g. rows 2 and 5 give "TListBox*2,5"; with
    // nothing selected the value is empty, and restoring it clears the selection.
    QStringList righe;
    for (int i = 0; i < lw->count(); ++i) {
      if (lw->item(i)->isSelected()) righe << QString::number(i);
    }
    return voce(kElenco, righe.join(QLatin1Char(',')));
  }
  return {};
}

// n is written even on failure (QString::toInt gives 0 then), so callers must test the result.
bool Intero(const QString& testo, int& n) {
  bool ok = false;
  n = testo.toInt(&ok);
  return ok;
}

// Gives the control the value of a common kind; false when the control is not
// of that kind or the value is not one such a control can take.
bool RipristinaComune(QObject& c, const QString& tipo, const QString& valore) {
  int n = 0;
  if (tipo == kSlider) {
    auto* s = qobject_cast<QSlider*>(&c);
    if (s == nullptr || !Intero(valore, n)) return false;
    s->setValue(n);
    return true;
  }
  if (tipo == kCombo) {
    auto* cb = qobject_cast<QComboBox*>(&c);
    // -1 is accepted and means no item selected; an index past the last item rejects the entry, so
    // a shorter list keeps its current choice.
    if (cb == nullptr || !Intero(valore, n) || n < -1 || n >= cb->count()) return false;
    cb->setCurrentIndex(n);
    return true;
  }
  if (tipo == kCasella || tipo == kRadio || tipo == kInterruttore) {
    auto* b = qobject_cast<QAbstractButton*>(&c);
    if (b == nullptr || valore.isEmpty()) return false;
    // The recorded kind must match the button's class: "TCheckbox" goes back only to a QCheckBox,
    // "TRadioButton" only to a QRadioButton, and "TSpeedButton" to any checkable button.
    const bool giusto = tipo == kCasella ? qobject_cast<QCheckBox*>(b) != nullptr
                        : tipo == kRadio ? qobject_cast<QRadioButton*>(b) != nullptr
                                         : b->isCheckable();
    if (!giusto) return false;
    b->setChecked(valore.back() == QLatin1Char('1'));
    return true;
  }
  if (tipo == kCampo) {
    auto* e = qobject_cast<QLineEdit*>(&c);
    if (e == nullptr) return false;
    e->setText(valore);
    return true;
  }
  if (tipo == kEtichetta) {
    auto* l = qobject_cast<QLabel*>(&c);
    if (l == nullptr) return false;
    l->setText(valore);
    return true;
  }
  if (tipo == kSpin) {
    auto* sp = qobject_cast<QSpinBox*>(&c);
    if (sp == nullptr || !Intero(valore, n)) return false;
    sp->setValue(n);
    return true;
  }
  if (tipo == kSpinDecimale) {
    auto* d = qobject_cast<QDoubleSpinBox*>(&c);
    bool ok = false;
    const double v = valore.toDouble(&ok);
    // Non-numbers, infinities and NaN are rejected; QDoubleSpinBox::setValue clamps any other
    // value into the box's range.
    if (d == nullptr || !ok || !std::isfinite(v)) return false;
    d->setValue(v);
    return true;
  }
  if (tipo == kPagine) {
    auto* t = qobject_cast<QTabWidget*>(&c);
    if (t == nullptr || valore.isEmpty()) return false;
    // The first page whose object name matches becomes current; when none matches, the entry fails
    // and the current page stays.
    for (int i = 0; i < t->count(); ++i) {
      if (t->widget(i)->objectName() == valore) {
        t->setCurrentIndex(i);
        return true;
      }
    }
    return false;
  }
  if (tipo == kElenco) {
    auto* lw = qobject_cast<QListWidget*>(&c);
    if (lw == nullptr) return false;
    // The selection starts empty and each valid row number is selected; bad or out-of-range
    // numbers are skipped, and the entry still counts as restored.
    lw->clearSelection();
    for (const QString& r : valore.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      if (Intero(r, n) && n >= 0 && n < lw->count()) lw->item(n)->setSelected(true);
    }
    return true;
  }
  return false;
}

// Dynamic property written by NonRicordare and read by DaNonRicordare.
constexpr const char* kProprietaRisultato = "calvendoNonRicordare";

// A field the user cannot type into only shows what the window put there.
bool SoloLettura(const QWidget& c) {
  if (const auto* e = qobject_cast<const QLineEdit*>(&c)) return e->isReadOnly();
  if (const auto* sp = qobject_cast<const QAbstractSpinBox*>(&c)) return sp->isReadOnly();
  return false;
}

// A read-only control is left out here, but RaccogliControlli still walks its children, so they
// can be remembered.
bool DaRicordare(const QWidget& c) {
  const QString nome = c.objectName();
  return !nome.isEmpty() && !nome.startsWith(QLatin1String("qt_")) && !SoloLettura(c);
}

// The controls of a window in order, parents before their children, without
// the windows it opens (dialogs it owns are windows of their own) and without
// the controls marked as results.
void RaccogliControlli(const QWidget& w, std::vector<QWidget*>& controlli) {
  for (QObject* o : w.children()) {
    auto* figlio = qobject_cast<QWidget*>(o);
    // A marked control or a child window is skipped together with everything inside it, because
    // the recursion never enters it.
    if (figlio == nullptr || figlio->isWindow() || DaNonRicordare(*figlio)) continue;
    controlli.push_back(figlio);
    RaccogliControlli(*figlio, controlli);
  }
}

// The control of the window with that name, found as the recording found it.
QWidget* TrovaControllo(QWidget& finestra, const QString& nome) {
  std::vector<QWidget*> controlli;
  RaccogliControlli(finestra, controlli);
  // When two controls share a name, the first in parent-first order wins, both when recording and
  // when restoring.
  for (QWidget* c : controlli) {
    if (c->objectName() == nome) return c;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

void NonRicordare(QWidget& controllo) {
  // Kept as a dynamic property on the widget, so the mark lives as long as the control.
  controllo.setProperty(kProprietaRisultato, true);
}

bool DaNonRicordare(const QWidget& controllo) {
  return controllo.property(kProprietaRisultato).toBool();
}

const TDataForm* TFormSaver::Dati(const QString& formName) const {
  for (const TDataForm& f : forms_) {
    if (f.FormName == formName) return &f;
  }
  return nullptr;
}

// A record with the same object name is reused and emptied, so controls that no longer exist drop
// out of it; otherwise a new record is appended. Windows without an object name all share the one
// record whose name is empty.
void TFormSaver::Acquisisce(QWidget& finestra) {
  const QString nome = finestra.objectName();
  TDataForm* dati = nullptr;
  for (TDataForm& f : forms_) {
    if (f.FormName == nome) dati = &f;
  }
  if (dati == nullptr) dati = &forms_.emplace_back(TDataForm{nome, {}});
  dati->Data.clear();

  std::vector<QWidget*> controlli;
  RaccogliControlli(finestra, controlli);
  for (QWidget* c : controlli) {
    if (!DaRicordare(*c)) continue;
    // The hook comes first, so a control it knows is never recorded again as a common kind; a
    // control neither one knows leaves no text.
    QString testo = AcquisisceComponentiPrivati(*c);
    if (testo.isEmpty()) testo = TestoComune(*c);
    if (!testo.isEmpty()) dati->Data << c->objectName() + kSeparatore + testo;
  }
}

void TFormSaver::Ripristina(QWidget& finestra) const {
  const TDataForm* dati = Dati(finestra.objectName());
  if (dati == nullptr) return;
  for (const QString& voce : dati->Data) {
    // name*kind*value: the value is everything after the second "*", so a
    // text holding "*" comes back whole.
    const qsizetype fineNome = voce.indexOf(kSeparatore);
    // E.g. "Prezzo*TcxSpinEdit*0.35": fineNome is 6, fineTipo is 18, tipo is mid(7, 11) =
    // "TcxSpinEdit" and valore is "0.35". A text with fewer than two separators is skipped.
    const qsizetype fineTipo = fineNome < 0 ? -1 : voce.indexOf(kSeparatore, fineNome + 1);
    if (fineTipo < 0) continue;
    QWidget* c = TrovaControllo(finestra, voce.left(fineNome));
    // DaRicordare is checked again, so a control that has become read only since the recording
    // keeps its current value.
    if (c == nullptr || !DaRicordare(*c)) continue;
    const QString tipo = voce.mid(fineNome + 1, fineTipo - fineNome - 1);
    const QString valore = voce.mid(fineTipo + 1);
    // A true answer from the hook ends the entry even when it set nothing; otherwise the common
    // kinds get it, and a kind that does not match the control leaves the control alone.
    if (RipristinaComponentiPrivati(*c, tipo, valore)) continue;
    RipristinaComune(*c, tipo, valore);
  }
}

// ---------------------------------------------------------------------------
// The column editor.

QString TestoColonnaRicordata(const T_Colonna& colonna) {
  QString testo;
  testo.reserve(kNumeroPosizioni);
  for (int p = 1; p <= kNumeroPosizioni; ++p) {
    const unsigned m = colonna.Maschera(p);
    unsigned codice = 0;
    if (p <= 20) {
      codice = m;
    } else if (m != 0) {
      // Only the lowest marked outcome survives: mask 0b0100 at position 25 gives countr_zero 2,
      // code 3, letter 'D'. Any higher outcome marked with it is lost.
      codice = static_cast<unsigned>(std::countr_zero(m)) + 1;  // lowest outcome, 1..16
    }
    testo += QChar(static_cast<char16_t>(u'A' + codice));
  }
  return testo;
}

std::optional<T_Colonna> ColonnaRicordata(const QString& testo) {
  if (testo.size() != kNumeroPosizioni) return std::nullopt;
  T_Colonna c;
  for (int p = 1; p <= kNumeroPosizioni; ++p) {
    // Characters below 'A' give a negative code and are rejected, like codes past the range. E.g.
    // 'D' at position 25 gives code 3 and mask 1 << 2 = 4, while 'A' gives mask 0.
    const int codice = testo.at(p - 1).unicode() - u'A';
    if (p <= 20) {
      if (codice < 0 || codice > 7) return std::nullopt;
      c.ImpostaMaschera(p, static_cast<unsigned>(codice));
    } else {
      if (codice < 0 || codice > 16) return std::nullopt;
      c.ImpostaMaschera(p, codice == 0 ? 0u : 1u << (codice - 1));
    }
  }
  return c;
}

// Every TFormSaverLoc knows TEditColonna from construction; a later RiconosciEditorColonna call
// replaces both functions.
TFormSaverLoc::TFormSaverLoc() {
  RiconosciEditorColonna<TEditColonna>();
}

QString TFormSaverLoc::AcquisisceComponentiPrivati(QObject& componente) const {
  T_Colonna colonna;
  // leggi_ answers false for a control not of the registered editor class, so such a control falls
  // through to the common kinds.
  if (!leggi_ || !leggi_(componente, colonna)) return {};
  return kEditColonna + kSeparatore + TestoColonnaRicordata(colonna);
}

bool TFormSaverLoc::RipristinaComponentiPrivati(QObject& componente, const QString& tipo,
                                                const QString& valore) const {
  // Every "TEditColonna" entry is claimed, even with invalid letters or no setter registered, so
  // it never reaches the common kinds; a bad record leaves the editor unchanged.
  if (tipo != kEditColonna) return false;
  const std::optional<T_Colonna> colonna = ColonnaRicordata(valore);
  if (imposta_ && colonna) imposta_(componente, *colonna);
  return true;
}

}  // namespace calvendo::ui
