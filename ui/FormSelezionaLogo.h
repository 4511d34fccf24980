// "Seleziona il logo da stampare": the choice of the logo printed on the
// coupons of a system (or on the automatic slips). Three pages: the twelve
// zodiac signs in the chosen picture style (or at random), the club badges,
// and other square pictures, which the user imports and deletes here; and the
// box "Non stampare loghi".
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "document/Sistema.h"
#include "ui/DialogoFile.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TDelegatoLogo;

// How the window asks for files; tests answer. An empty function uses the
// program's file dialog; an empty answer cancels.
struct TScelteLogo {
  std::function<QString(QWidget*, const TDialogoFile&)> File;
};

class TFormSelezionaLogo final : public QDialog {
  Q_OBJECT

 public:
  TFormSelezionaLogo(TContestoProgramma& contesto, const TLogoProspetto& logo,
                     QWidget* parent = nullptr, TScelteLogo scelte = {});
  ~TFormSelezionaLogo() override;

  // The logo as "OK" stores it: the page is the kind, the selected sign (0
  // when the signs are drawn at random) or file, the style, "no logo".
  TLogoProspetto Scelta() const;

  void accept() override;

  // "Importa ...": a square picture (.bmp or .png) joins the other pictures
  // as a .bmp. "Elimina...": a picture of that folder goes, after asking.
  void Importa();
  void Elimina();

 private:
  void RiempiSegni();
  void RiempiFile(QTableWidget* griglia, const QString& cartella);
  void Aggiorna();
  void SelezionaCella(QTableWidget* griglia, const QVariant& valore);
  QVariant Selezionato(const QTableWidget* griglia) const;
  QString Chiedi(const TDialogoFile& d);

  TContestoProgramma& contesto_;
  TLogoProspetto logo_;
  TScelteLogo scelte_;
  QTabWidget* pagine_ = nullptr;
  QTableWidget* segni_ = nullptr;
  QTableWidget* squadre_ = nullptr;
  QTableWidget* altri_ = nullptr;
  QComboBox* stile_ = nullptr;
  QCheckBox* casuali_ = nullptr;
  QCheckBox* nessuno_ = nullptr;
  QPushButton* importa_ = nullptr;
  QPushButton* elimina_ = nullptr;
  TDelegatoLogo* delegatoSegni_ = nullptr;
};

// Opens the window on logo; "OK" stores the choice in it (true).
bool SelezionaLogo(QWidget* parent, TContestoProgramma& contesto, TLogoProspetto& logo,
                   const TScelteLogo& scelte = {});

}  // namespace calvendo::ui
