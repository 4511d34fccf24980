// The keeper of a window's control values for the rest of the run.
//
// Windows opened from the main window are created for one use and destroyed
// when they close. So that the user finds a window as he left it, the main
// window records its controls when it closes (Acquisisce) and gives them back
// when the same window opens again (Ripristina). Nothing is written to disk:
// the values live as long as the keeper.
//
// Every remembered control is one text, control name + "*" + kind + "*" +
// value. The kinds keep the names of the original controls:
//
//   kind                 Qt control                        value
//   "TTrackBar"          QSlider                           position, decimal
//   "TComboBox"          QComboBox                         selected index, decimal
//   "TCheckbox"          QCheckBox                         "1" checked, "0" not
//   "TRadioButton"       QRadioButton                      "1" checked, "0" not
//   "TSpeedButton"       any other checkable button        "1" down, "0" up
//   "TEdit"              QLineEdit                         its text
//   "TPanel"             QLabel                            its text
//   "TSpinEdit"          QSpinBox                          value, decimal
//   "TcxSpinEdit"        QDoubleSpinBox                    value at the box's decimals
//   "TPageControl"       QTabWidget                        object name of the current page
//   "TListBox"           QListWidget                       selected rows, "2,5,7"
//   "TEditColonna"       column editor (TFormSaverLoc)     30 letters, see TestoColonnaRicordata
//
// A control of a class derived from one of these is recorded under that kind.
// Controls without an object name, and Qt's own inner parts (names beginning
// with "qt_"), are not remembered; windows opened by the window are not part
// of it.
//
// Only what the user typed or chose comes back, never what the window worked
// out: a figure shown in a label, a table or a chart belongs to the columns
// of the day, and a window opened again on other columns must show its own.
// A window marks such controls with NonRicordare; an edit or spin box the
// user cannot type into (read only) is never remembered either.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "model/Colonna.h"

class QWidget;

namespace calvendo::ui {

// A control whose content the window works out (figures, tables, charts),
// with everything inside it: the keeper neither records it nor gives it back.
void NonRicordare(QWidget& controllo);
bool DaNonRicordare(const QWidget& controllo);

// The remembered controls of one window.
struct TDataForm {
  QString FormName;  // the window's object name
  QStringList Data;  // one text per control
};

class TFormSaver {
 public:
  TFormSaver() = default;
  virtual ~TFormSaver() = default;
  TFormSaver(const TFormSaver&) = delete;
  TFormSaver& operator=(const TFormSaver&) = delete;

  // Records the values of the window's controls, replacing what was recorded
  // before for a window of the same object name.
  void Acquisisce(QWidget& finestra);
  // Gives the window's controls the values recorded for a window of the same
  // object name; nothing when none was recorded. A control that no longer
  // exists, or is no longer of the recorded kind, is left alone.
  void Ripristina(QWidget& finestra) const;

  const std::vector<TDataForm>& Forms() const { return forms_; }
  // The record of a window, or null.
  const TDataForm* Dati(const QString& formName) const;

 protected:
  // Controls of the program's own classes: the text "kind*value" of a control
  // this keeper knows beyond the common ones (empty when it does not know it),
  // and the restoring of such a text. Both run before the common kinds; a
  // control the hook records is not recorded again as a common kind.
  virtual QString AcquisisceComponentiPrivati(QObject& /*componente*/) const { return {}; }
  // True when the hook handled the entry.
  virtual bool RipristinaComponentiPrivati(QObject& /*componente*/, const QString& /*tipo*/,
                                           const QString& /*valore*/) const {
    return false;
  }

 private:
  std::vector<TDataForm> forms_;
};

// The keeper of the main window: it also remembers the column editors, under
// the kind "TEditColonna".
class TFormSaverLoc : public TFormSaver {
 public:
  // Knows the program's column editor, TEditColonna.
  TFormSaverLoc();

  // The class of the column editors: E is a QWidget class with Q_OBJECT,
  // GetColonna (T_Colonna&) and SetColonna (const T_Colonna&). The program's
  // TEditColonna is known from the start; this replaces it (tests, or an
  // editor of another class).
  template <class E>
  void RiconosciEditorColonna() {
    leggi_ = [](QObject& o, T_Colonna& c) {
      E* e = qobject_cast<E*>(&o);
      if (e == nullptr) return false;
      // The column as far as the editor holds it, complete or not.
      static_cast<void>(e->GetColonna(c));
      return true;
    };
    imposta_ = [](QObject& o, const T_Colonna& c) {
      E* e = qobject_cast<E*>(&o);
      if (e != nullptr) e->SetColonna(c);
    };
  }

 protected:
  QString AcquisisceComponentiPrivati(QObject& componente) const override;
  bool RipristinaComponentiPrivati(QObject& componente, const QString& tipo,
                                   const QString& valore) const override;

 private:
  std::function<bool(QObject&, T_Colonna&)> leggi_;
  std::function<void(QObject&, const T_Colonna&)> imposta_;
};

// A column as the keeper remembers a column editor: 30 letters, one per
// position. Positions 1-20 hold "A" + the sign byte ("1X" = 3 gives "D");
// positions 21-30 hold "A" + the number (1-16) of the lowest marked outcome,
// "A" when none.
QString TestoColonnaRicordata(const T_Colonna& colonna);
// The column back from its 30 letters; nothing when the text is not such a
// record (wrong length, a letter out of range).
std::optional<T_Colonna> ColonnaRicordata(const QString& testo);

}  // namespace calvendo::ui
