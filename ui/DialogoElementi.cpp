/*
 * Implements the element-dialog layer over the group frame. The flags caricando_ and cambiata_
 * tell the user's edits from the loading of a copy: MostraCopia and AzzeraCopia wrap the derived
 * Mostra and Svuota with them, Cambio reacts only to real edits, and AcquisisceCopia calls
 * Memorizza only for a copy the user touched. Pickers and bound fields are built here with the
 * frame's column sizing and change reporting. On the first showing, the Tab order is rebuilt so
 * the frame's bottom row comes last.
 */
#include "ui/DialogoElementi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "conditions/Punteggio.h"
#include "document/Contesto.h"
#include "document/GestoreGrDati.h"
#include "ui/GraphPt.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

TDialogoElementi::TDialogoElementi(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                   const QString& titolo, int aiuto, bool elementoSingolo,
                                   bool anteprima, QWidget* parent)
    : TDialogoGruppo(contesto, condizione, titolo, aiuto, elementoSingolo, parent),
      anteprima_(anteprima) {
  if (!elementoSingolo) {
    StatoElemento()->setToolTip(QStringLiteral("Attiva o disattiva l'elemento mostrato"));
    Stato()->setToolTip(QStringLiteral("Attiva o disattiva tutto il gruppo"));
  }
}

// An edit made by the user goes to the frame's Modificato when the dialog previews (which also
// updates the analysis buttons). Otherwise it only updates those buttons, and only while the frame
// accepts changes.
void TDialogoElementi::Cambio() {
  if (caricando_) return;
  cambiata_ = true;
  if (anteprima_) {
    Modificato();
  } else if (ChangeEnabled()) {
    AggiornaPulsantiAnalisi();
  }
}

bool TDialogoElementi::AnalisiAbilitata() const {
  const T_Cond_Common* c = CopiaCorrente();
  // With no copy shown there is nothing to analyse, so the answer is false before the archive is
  // asked.
  return c != nullptr && Contesto().Archivio.AnalisiPossibile() &&
         TGestoreGrDati::HaStatistiche(c->Codice);
}

void TDialogoElementi::MostraCopia(const T_Cond_Common& copia) {
  caricando_ = true;
  Mostra(copia);
  // A picker never hides its values behind its arrows for lack of room.
  for (TGraphpt* p : findChildren<TGraphpt*>()) p->setMinimumWidth(p->sizeHint().width());
  caricando_ = false;
  // Cleared after loading, so a copy that is only looked at is not stored back.
  cambiata_ = false;
}

void TDialogoElementi::AzzeraCopia() {
  caricando_ = true;
  Svuota();
  caricando_ = false;
  // Emptying is a change, so the emptied values are written on the next acquisition.
  cambiata_ = true;
}

bool TDialogoElementi::AcquisisceCopia(T_Cond_Common& copia, bool mostraErrori) {
  // An untouched copy answers true without calling Memorizza, leaving the copy as it was.
  return !cambiata_ || Memorizza(copia, mostraErrori);
}

TGraphpt* TDialogoElementi::NuovoPickerSet(const QString& titolo, bool consecutivi, bool recuperi) {
  auto* p = new TGraphpt(this);
  p->SetTitolo(titolo);
  DimensionaPicker(*p);
  p->SetTipoPunti(true);
  p->SetTipoCons(consecutivi);
  // The range is offered with the consecutives, as in the other dialogs.
  p->SetTipoCampo(consecutivi);
  p->SetRecVisibili(recuperi);
  p->SetLinkTra(recuperi);
  connect(p, &TGraphpt::modificato, this, &TDialogoElementi::Cambio);
  return p;
}

void TDialogoElementi::CaricaPicker(TGraphpt& picker, const T_Punteggio_Common& set) {
  picker.CaricaSet(set);
  // Clears the picker's modified mark, so the loaded set does not count as an edit.
  picker.SetModificato(false);
}

void TDialogoElementi::Rifiuta(const QString& testo, QWidget* controllo, bool mostra) {
  // Silent acquisitions, such as the preview's, refuse without a message and leave the focus where
  // it is.
  if (!mostra) return;
  MessaggioProgramma(this, TipoMessaggio::Attenzione, testo);
  if (controllo != nullptr) controllo->setFocus(Qt::OtherFocusReason);
}

QLineEdit* TDialogoElementi::NuovoLimite() {
  auto* e = new QLineEdit(this);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  // The width fits a sample of seven digits, a point and four decimals in the field's font, plus
  // 12 pixels.
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")) + 12);
  return e;
}

void TDialogoElementi::showEvent(QShowEvent* e) {
  if (!ordinata_) {
    ordinata_ = true;
    OrdinaTabulazione();
  }
  TDialogoGruppo::showEvent(e);
}

void TDialogoElementi::OrdinaTabulazione() {
  // The frame builds its bottom row first; the user meets it last.
  std::vector<QWidget*> fondo;
  for (QWidget* w :
       {static_cast<QWidget*>(Stato()->PulsanteAttivato()),
        static_cast<QWidget*>(Stato()->PulsanteDisattivato()),
        static_cast<QWidget*>(PulsanteAzzera()), static_cast<QWidget*>(PulsanteArchivio()),
        static_cast<QWidget*>(PulsanteAnalisi()), static_cast<QWidget*>(PulsanteOk()),
        static_cast<QWidget*>(PulsanteAnnulla())}) {
    fondo.push_back(w);
  }
  std::vector<QWidget*> catena;
  // Walks the dialog's focus chain until it returns to the dialog. It keeps descendants that take
  // Tab focus and are not in the bottom row.
  for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (std::find(fondo.begin(), fondo.end(), w) == fondo.end()) catena.push_back(w);
  }
  catena.insert(catena.end(), fondo.begin(), fondo.end());
  // Links neighbours pairwise: a chain of n widgets takes n-1 calls.
  for (std::size_t i = 0; i + 1 < catena.size(); ++i) setTabOrder(catena[i], catena[i + 1]);
}

QString TestoLimite(double v) {
  // For example, 3 gives "3.00000000", then "3.", then "3"; 2.5 gives "2.5"; -0.0000000001 gives
  // "-0.00000000", which becomes "-0" and then "0".
  QString t = QString::number(v, 'f', 8);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return t;
}

}  // namespace calvendo::ui
