/*
 * Implements the column editor. TEditSegno filters the keystrokes of one field, and TEditColonna
 * stacks kNumeroPartite of them vertically over its own T_Colonna copy. A user edit goes from the
 * field through LeggiCampo into the column's masks, then sets modificato_ and emits Modificato.
 * SetColonna and SetSingolo go the other way, through ScriviCampo. Disponi must run after every
 * measure or mode change so that max lengths, positions, visibility and the widget's size agree.
 */
#include "ui/EditColonna.h"

#include <QKeyEvent>
#include <algorithm>

#include "ui/ControlliPronostico.h"

namespace calvendo::ui {

// ---------------------------------------------------------------------------
// TEditSegno.

TEditSegno::TEditSegno(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignCenter);
}

bool TEditSegno::CarattereAmmesso(QChar ch) const {
  // Score fields have no uniqueness rule per character; text that StrToRisultato rejects is stored
  // by LeggiCampo as mask 0.
  if (casellaRisultato_) {
    return ch == QLatin1Char('-') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('3')) ||
           ch == QLatin1Char('A');
  }
  // A sign field holds each of 1, X and 2 at most once: with "1X" typing X is refused, while
  // typing 2 gives "1X2".
  if (ch != QLatin1Char('1') && ch != QLatin1Char('X') && ch != QLatin1Char('2')) return false;
  return !text().contains(ch);
}

void TEditSegno::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
      emit Su();
      // Accepted, so the arrow does not also reach the parent window.
      e->accept();
      return;
    case Qt::Key_Down:
      emit Giu();
      e->accept();
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
      // These keys are handed over before the printable check below, because Backspace and Delete
      // are not in CarattereAmmesso and would otherwise be swallowed or ignored.
      QLineEdit::keyPressEvent(e);
      return;
    default:
      break;
  }
  const QString t = e->text();
  if (t.size() != 1 || !t[0].isPrint()) {
    // Enter, Escape and the like belong to the window.
    e->ignore();
    return;
  }
  // Accepted even if the character is refused next, so a rejected printable key is dropped here
  // and never reaches the window.
  e->accept();
  const QChar ch = t[0].toUpper();
  if (!CarattereAmmesso(ch)) return;
  // A copy of the event carrying the upper-case text, because QLineEdit inserts the event's text;
  // a typed "x" is stored as "X".
  QKeyEvent maiuscolo(e->type(), e->key(), e->modifiers(), QString(ch), e->isAutoRepeat(),
                      static_cast<quint16>(e->count()));
  QLineEdit::keyPressEvent(&maiuscolo);
}

// ---------------------------------------------------------------------------
// TEditColonna.

TEditColonna::TEditColonna(QWidget* parent) : QWidget(parent) {
  setFont(FontControlli(6));
  for (int k = 1; k <= kNumeroPartite; ++k) {
    auto* e = new TEditSegno(this);
    e->setObjectName(QStringLiteral("Edit%1").arg(k));
    // Rows 13-15 are score fields and rows 1-12 are sign fields.
    e->SetCasellaRisultato(k > 12);
    // Lets eventFilter keep currY_ on whichever field gains focus.
    e->installEventFilter(this);
    // textEdited fires only on user edits and not on setText, so ScriviCampo never loops back into
    // LeggiCampo or sets the modified flag.
    connect(e, &QLineEdit::textEdited, this, [this, k] {
      currY_ = k;
      LeggiCampo(k);
      modificato_ = true;
      emit Modificato();
    });
    connect(e, &TEditSegno::Su, this, [this, k] { Sposta(k, -1); });
    connect(e, &TEditSegno::Giu, this, [this, k] { Sposta(k, +1); });
    edit_[static_cast<std::size_t>(k - 1)] = e;
  }
  Disponi();
  // Fills every field from the zero-initialised colonna_.
  for (int k = 1; k <= kNumeroPartite; ++k) ScriviCampo(k);
}

void TEditColonna::Disponi() {
  int basso = 0;
  for (int k = 1; k <= kNumeroPartite; ++k) {
    TEditSegno* e = Campo(k);
    const bool visibile = k <= RigheVisibili();
    if (k <= 12) {
      // In Singolo mode a sign field takes one character, otherwise up to three (1, X, 2); a score
      // field takes four in Singolo mode, otherwise three.
      e->setMaxLength(singolo_ ? 1 : 3);
    } else {
      e->setMaxLength(singolo_ ? 4 : 3);
    }
    // Each block of six rows adds a further gap2_. With the defaults (height 20, gap1 1, gap2 3),
    // row 7 starts at 6*21 + 1*3 = 129 and row 13 at 12*21 + 2*3 = 258.
    const int y = (k - 1) * (fieldHeight_ + gap1_) + ((k - 1) / 6) * gap2_;
    e->setGeometry(0, y, fieldWidth_, fieldHeight_);
    e->setHidden(!visibile);
    if (visibile) basso = y + fieldHeight_;
  }
  // The height ends at the last visible field, so the hidden rows 13-15 take no space. With the
  // defaults, 12 rows give 234 + 20 = 254.
  setFixedSize(fieldWidth_, basso);
}

void TEditColonna::ScriviCampo(int riga) {
  const int pos = PosizioneDiPartita(riga);
  const std::string t =
      riga <= 12 ? SegnoToStr(colonna_.Maschera(pos)) : RisultatiToStr(colonna_.Maschera(pos), 1);
  Campo(riga)->setText(Testo(t));
}

void TEditColonna::LeggiCampo(int riga) {
  const int pos = PosizioneDiPartita(riga);
  const std::string t = Campo(riga)->text().toStdString();
  if (riga <= 12) {
    colonna_.ImpostaMaschera(pos, static_cast<unsigned>(StrToSegno(t)));
  } else {
    const int m = StrToRisultato(t);
    // A negative result (unreadable score text) is stored as the empty mask 0.
    colonna_.ImpostaMaschera(pos, m < 0 ? 0u : static_cast<unsigned>(m));
  }
}

void TEditColonna::Sposta(int riga, int verso) {
  const int altra = riga + verso;
  // At the first row, or at the last visible row, focus stays put and no signal is emitted.
  if (altra < 1 || altra > RigheVisibili()) return;
  // Both fields are rewritten from colonna_, so the field being left and the one being entered
  // show normalised text.
  ScriviCampo(riga);
  ScriviCampo(altra);
  Campo(altra)->setFocus(Qt::OtherFocusReason);
  currY_ = altra;
  if (verso < 0) {
    emit Su();
  } else {
    emit Giu();
  }
}

bool TEditColonna::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::FocusIn) {
    for (int k = 1; k <= kNumeroPartite; ++k) {
      // Only FocusIn moves currY_, and the event always goes on to the default handling; it is
      // never filtered out.
      if (oggetto == Campo(k)) currY_ = k;
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}

void TEditColonna::SetColonna(const T_Colonna& colonna) {
  colonna_ = colonna;
  for (int k = 1; k <= kNumeroPartite; ++k) ScriviCampo(k);
  modificato_ = false;
  // Emits even though the flag was just cleared, so listeners re-read the state.
  emit Modificato();
}

bool TEditColonna::GetColonna(T_Colonna& colonna) const {
  // The column is copied out even when the check below fails.
  colonna = colonna_;
  bool valido = true;
  // Only sign rows are checked, so the score rows 13-15 never make the column invalid.
  const int righeSegni = std::min(RigheVisibili(), 12);
  if (completo_) {
    for (int r = 1; r <= righeSegni; ++r) {
      if (colonna_.Maschera(PosizioneDiPartita(r)) == 0) valido = false;
    }
  }
  // Example: rows 1-3 set, row 4 empty, row 5 set; vuota turns true at row 4 and row 5 fails the
  // check. The test is skipped when Completo has already failed.
  if (contiguo_ && valido) {
    bool vuota = false;
    for (int r = 1; r <= righeSegni; ++r) {
      if (colonna_.Maschera(PosizioneDiPartita(r)) == 0) {
        vuota = true;
      } else if (vuota) {
        valido = false;
      }
    }
  }
  return valido;
}

void TEditColonna::SetFieldHeight(int v) {
  // An equal value returns early to avoid a needless re-layout.
  if (v == fieldHeight_) return;
  fieldHeight_ = v;
  Disponi();
}
void TEditColonna::SetFieldWidth(int v) {
  if (v == fieldWidth_) return;
  fieldWidth_ = v;
  Disponi();
}
void TEditColonna::SetGap1(int v) {
  if (v == gap1_) return;
  gap1_ = v;
  Disponi();
}
void TEditColonna::SetGap2(int v) {
  if (v == gap2_) return;
  gap2_ = v;
  Disponi();
}
void TEditColonna::SetSingolo(bool v) {
  if (v == singolo_) return;
  singolo_ = v;
  Disponi();
  // The fields are rewritten after Disponi has set the new max lengths.
  for (int k = 1; k <= kNumeroPartite; ++k) ScriviCampo(k);
}
void TEditColonna::SetContiguo(bool v) {
  // Contiguo and Completo only affect GetColonna, so no re-layout is needed.
  contiguo_ = v;
}
void TEditColonna::SetCompleto(bool v) {
  completo_ = v;
}
void TEditColonna::SetModoRisultati(bool v) {
  if (v == modoRisultati_) return;
  modoRisultati_ = v;
  // Disponi shows or hides rows 13-15; those fields keep their text.
  Disponi();
}

}  // namespace calvendo::ui
