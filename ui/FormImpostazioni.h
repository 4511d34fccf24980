// "Impostazioni": the program's settings (column price, background picture,
// automatic options, proxy and the addresses of the Internet services, slip
// type, Microgame account).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <optional>

#include "archive/ArchivioColonne.h"
#include "document/Configurazione.h"
#include "online/IndirizziInternet.h"

namespace calvendo::ui {

class TPortachiavi;

class TFormImpostazioni : public QDialog {
  Q_OBJECT
 public:
  // Edits a copy of configurazione. "OK" stores it back and saves it in
  // fileConfigurazione; the Microgame password goes to portachiavi (none: the
  // password is kept for this run only).
  TFormImpostazioni(TConfigurazione& configurazione, std::filesystem::path fileConfigurazione,
                    const T_ArchivioColonne& archivio, TPortachiavi* portachiavi,
                    QWidget* parent = nullptr);

  QTabWidget* Pagine() const { return pagine_; }
  QDoubleSpinBox* CostoColonna() const { return costo_; }
  QLineEdit* Sfondo() const { return sfondo_; }
  QPushButton* CercaSfondo() const { return cerca_; }
  QCheckBox* ValutazioneCompleta() const { return valutazioneCompleta_; }
  QCheckBox* Accorpamento() const { return accorpamento_; }
  QCheckBox* SalvaCombinazioni() const { return salvaComb_; }
  QCheckBox* RicaricaSchedina() const { return ricarica_; }
  QCheckBox* UsaProxy() const { return usaProxy_; }
  QLineEdit* IndirizzoProxy() const { return indirizzo_; }
  QLineEdit* PortaProxy() const { return porta_; }
  // "Indirizzi Internet", kept in the program's INI file beside the
  // configuration file.
  QLineEdit* SitoAggiornamenti() const { return sitoAggiornamenti_; }
  QLineEdit* SitoCampionati() const { return sitoCampionati_; }
  QLineEdit* SitoMicrogame() const { return sitoMicrogame_; }
  QLineEdit* SitoTotalizzatore() const { return sitoTotalizzatore_; }
  QComboBox* TipoSchedine() const { return tipoSchedine_; }
  QCheckBox* CostoGrande() const { return costoGrande_; }
  QLineEdit* MicrogameID() const { return mgId_; }
  QLineEdit* MicrogameCodiceDiritto() const { return mgCodice_; }
  QLineEdit* MicrogameUserID() const { return mgUser_; }
  QLineEdit* MicrogamePassword() const { return mgPassword_; }

  // "OK": checks the controls, stores them and saves the configuration. On a
  // wrong value the message is shown and the dialog stays open, with nothing
  // changed. A missing background picture never blocks the settings unless
  // the user has just named it: the program's default picture that is not
  // installed stays as the setting (the main window shows none), and a
  // picture chosen earlier that is gone becomes no background. An Internet
  // address must be empty or an http/https address.
  void accept() override;

 signals:
  // The background picture was confirmed: the main window reloads it.
  void SfondoCambiato(const QString& file);

 private:
  void Cerca();
  // The background to keep: the picture of the edit, or empty for none;
  // nothing when the user named a picture that does not exist.
  std::optional<QString> SfondoScelto() const;
  QWidget* CreaPrincipali();
  QWidget* CreaIndirizzi(QWidget* pagina);
  QWidget* CreaStampe();
  QWidget* CreaMicrogame();

  TConfigurazione& configurazione_;
  TConfigurazione copia_;
  std::filesystem::path file_;
  const T_ArchivioColonne& archivio_;
  TPortachiavi* portachiavi_;
  TIndirizziInternet indirizzi_;

  QTabWidget* pagine_;
  QDoubleSpinBox* costo_ = nullptr;
  QLineEdit* sfondo_ = nullptr;
  QPushButton* cerca_ = nullptr;
  QCheckBox* valutazioneCompleta_ = nullptr;
  QCheckBox* accorpamento_ = nullptr;
  QCheckBox* salvaComb_ = nullptr;
  QCheckBox* ricarica_ = nullptr;
  QCheckBox* usaProxy_ = nullptr;
  QLineEdit* indirizzo_ = nullptr;
  QLineEdit* porta_ = nullptr;
  QLineEdit* sitoAggiornamenti_ = nullptr;
  QLineEdit* sitoCampionati_ = nullptr;
  QLineEdit* sitoMicrogame_ = nullptr;
  QLineEdit* sitoTotalizzatore_ = nullptr;
  QComboBox* tipoSchedine_ = nullptr;
  QCheckBox* costoGrande_ = nullptr;
  QLineEdit* mgId_ = nullptr;
  QLineEdit* mgCodice_ = nullptr;
  QLineEdit* mgUser_ = nullptr;
  QLineEdit* mgPassword_ = nullptr;
};

}  // namespace calvendo::ui
