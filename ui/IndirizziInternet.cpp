/*
 * Reads and writes four service addresses in the "Internet" group of the program's INI file in the
 * configuration folder, through QSettings in INI format. A read trims blanks and gives an empty
 * string for a missing file or key. A write trims too and leaves other keys and groups as they
 * were. The TCartelle overloads pass the configuration folder on to the path overloads, so both
 * forms use the same file and keys.
 */
#include "ui/IndirizziInternet.h"

#include <QFile>
#include <QSettings>

namespace calvendo::ui {

namespace {

constexpr const char* kGruppo = "Internet";
constexpr const char* kAggiornamenti = "SitoAggiornamenti";
constexpr const char* kCampionati = "SitoCampionati";
constexpr const char* kMicrogame = "SitoMicrogame";
constexpr const char* kTotalizzatore = "SitoTotalizzatore";

// Joins the folder and the INI file name, then turns the native path into the QString that
// QSettings needs.
QString FileIni(const std::filesystem::path& cartella) {
  return QFile::decodeName((cartella / kFileIniProgramma).c_str());
}

}  // namespace

TIndirizziInternet LeggiIndirizziInternet(const TCartelle& cartelle) {
  return LeggiIndirizziInternet(cartelle.Configurazione);
}

TIndirizziInternet LeggiIndirizziInternet(const std::filesystem::path& cartellaConfigurazione) {
  QSettings ini(FileIni(cartellaConfigurazione), QSettings::IniFormat);
  ini.beginGroup(QString::fromLatin1(kGruppo));
  // A missing key gives an invalid QVariant, whose string is empty, so that address stays empty.
  auto leggi = [&](const char* chiave) {
    return ini.value(QString::fromLatin1(chiave)).toString().trimmed().toStdString();
  };
  TIndirizziInternet indirizzi;
  indirizzi.SitoAggiornamenti = leggi(kAggiornamenti);
  indirizzi.SitoCampionati = leggi(kCampionati);
  indirizzi.SitoMicrogame = leggi(kMicrogame);
  indirizzi.SitoTotalizzatore = leggi(kTotalizzatore);
  return indirizzi;
}

bool SalvaIndirizziInternet(const TCartelle& cartelle, const TIndirizziInternet& indirizzi) {
  return SalvaIndirizziInternet(cartelle.Configurazione, indirizzi);
}

bool SalvaIndirizziInternet(const std::filesystem::path& cartellaConfigurazione,
                            const TIndirizziInternet& indirizzi) {
  QSettings ini(FileIni(cartellaConfigurazione), QSettings::IniFormat);
  ini.beginGroup(QString::fromLatin1(kGruppo));
  auto scrivi = [&](const char* chiave, const std::string& valore) {
    ini.setValue(QString::fromLatin1(chiave), QString::fromStdString(valore).trimmed());
  };
  scrivi(kAggiornamenti, indirizzi.SitoAggiornamenti);
  scrivi(kCampionati, indirizzi.SitoCampionati);
  scrivi(kMicrogame, indirizzi.SitoMicrogame);
  scrivi(kTotalizzatore, indirizzi.SitoTotalizzatore);
  // sync writes to disk now, so status() below can report a failed write before returning instead
  // of leaving it to the destructor.
  ini.endGroup();
  ini.sync();
  // AccessError or FormatError both give false.
  return ini.status() == QSettings::NoError;
}

// Callers pass one of the kSito phrases from the header as the site.
QString IndirizzoNonImpostato(const QString& sito) {
  return QStringLiteral("Indirizzo %1 non impostato. Impostarlo in Impostazioni → Varie.")
      .arg(sito);
}

}  // namespace calvendo::ui
