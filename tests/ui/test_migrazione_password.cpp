// A configuration written by an older version holds the Microgame password:
// at start the desktop program moves it into the keyring and saves the file
// without it, and keeps it in the file while the keyring cannot take it.
// The keyring here is a fake handed to the start-up.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/Configurazione.h"
#include "ui/Avvio.h"
#include "ui/Portachiavi.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

std::string LeggiTutto(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ScriviTutto(const std::filesystem::path& f, const std::string& s) {
  std::ofstream(f, std::ios::binary) << s;
}

// The password's place: the last two items of the file are the password and
// the user id, 51 bytes each.
std::size_t PostoPassword(const std::string& file) {
  return file.size() - 2 * 51;
}

// A keyring that remembers what it was asked and answers when the test says.
struct TPortachiaviFinto {
  struct Richiesta {
    QString userId, password;
    std::function<void(bool)> fatto;
  };
  std::vector<Richiesta> richieste;

  TScritturaPortachiavi Scrittura() {
    return [this](const QString& userId, const QString& password, std::function<void(bool)> f) {
      richieste.push_back({userId, password, std::move(f)});
    };
  }
};

struct TNessunAvviso : IAvvisi {
  void Mostra(TipoAvviso, std::string_view) override {}
};

}  // namespace

class TestMigrazionePassword : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  TBasiCartelle basi_;
  std::filesystem::path file_;
  std::string vecchio_;  // the file as the older version left it

  // Starts the program as far as the configuration, with the fake keyring.
  std::unique_ptr<TAvvioProgramma> Avvia(TPortachiaviFinto& portachiavi) {
    auto avvio = std::make_unique<TAvvioProgramma>();
    TNessunAvviso avvisi;
    if (!avvio->Inizializza(basi_, avvisi)) return nullptr;
    avvio->ImpostaScritturaPortachiavi(portachiavi.Scrittura());
    avvio->Avvia({}, 60000);  // the main window is not needed
    return avvio;
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    const std::filesystem::path r = dir_.path().toStdString();
    std::filesystem::create_directories(r / "programma");
    basi_ = {r / "programma", r / "config", r / "Documenti", r / "dati"};
    const TCartelle cartelle = CostruisciCartelle(basi_);
    std::string errore;
    QVERIFY(CreaCartelleAvvio(cartelle, errore));
    file_ = TConfigurazione::NomeFile(cartelle.Configurazione);

    TConfigurazione c;
    c.CostoColonna = 0.75;
    c.Microgame.ID.Imposta("AG0042");
    c.Microgame.UserID.Imposta("operatore");
    QVERIFY(c.Salva(file_, T_ArchivioColonne()));
    vecchio_ = LeggiTutto(file_);
    const std::string password = "\x07Vecchia";
    vecchio_.replace(PostoPassword(vecchio_), password.size(), password);
    ScriviTutto(file_, vecchio_);
  }

  void thePasswordMovesToTheKeyringAndLeavesTheFile() {
    TPortachiaviFinto portachiavi;
    auto avvio = Avvia(portachiavi);
    QVERIFY(avvio);
    TConfigurazione& c = avvio->Contesto()->Configurazione;
    QCOMPARE(portachiavi.richieste.size(), std::size_t(1));
    QCOMPARE(portachiavi.richieste[0].userId, QStringLiteral("operatore"));
    QCOMPARE(portachiavi.richieste[0].password, QStringLiteral("Vecchia"));
    QCOMPARE(c.Microgame.Password, std::string("Vecchia"));  // usable in this run

    // Until the keyring answers, the file is as it was.
    QVERIFY(LeggiTutto(file_) == vecchio_);
    portachiavi.richieste[0].fatto(true);
    const std::string dopo = LeggiTutto(file_);
    QCOMPARE(dopo.size(), vecchio_.size());
    QVERIFY(dopo.find("Vecchia") == std::string::npos);
    QVERIFY(dopo.substr(PostoPassword(dopo), 51) == std::string(51, '\0'));
    // Only the password's place changed.
    QVERIFY(dopo.substr(0, PostoPassword(dopo)) == vecchio_.substr(0, PostoPassword(vecchio_)));
    QVERIFY(dopo.substr(PostoPassword(dopo) + 51) == vecchio_.substr(PostoPassword(vecchio_) + 51));
    QVERIFY(c.Microgame.PasswordDaMigrare.empty());
    QCOMPARE(c.Microgame.Password, std::string("Vecchia"));
    avvio.reset();

    // The next start has nothing to move.
    TPortachiaviFinto ancora;
    avvio = Avvia(ancora);
    QVERIFY(avvio);
    QVERIFY(ancora.richieste.empty());
    QCOMPARE(avvio->Contesto()->Configurazione.CostoColonna, 0.75);
  }

  void aKeyringThatFailsLeavesThePasswordInTheFileForTheNextStart() {
    TPortachiaviFinto portachiavi;
    auto avvio = Avvia(portachiavi);
    QVERIFY(avvio);
    QCOMPARE(portachiavi.richieste.size(), std::size_t(1));
    portachiavi.richieste[0].fatto(false);
    QVERIFY(LeggiTutto(file_) == vecchio_);

    // A window that saves other settings in this run keeps it too.
    TContestoProgramma& contesto = *avvio->Contesto();
    contesto.Configurazione.CostoColonna = 2.0;
    QVERIFY(contesto.Configurazione.Salva(file_, contesto.Archivio));
    QVERIFY(LeggiTutto(file_).find("\x07Vecchia") == PostoPassword(vecchio_));
    avvio.reset();

    TPortachiaviFinto ancora;
    avvio = Avvia(ancora);
    QVERIFY(avvio);
    QCOMPARE(ancora.richieste.size(), std::size_t(1));
    QCOMPARE(ancora.richieste[0].password, QStringLiteral("Vecchia"));
    ancora.richieste[0].fatto(true);
    QVERIFY(LeggiTutto(file_).find("Vecchia") == std::string::npos);
    QCOMPARE(avvio->Contesto()->Configurazione.CostoColonna, 2.0);
  }
};

QTEST_MAIN(TestMigrazionePassword)
#include "test_migrazione_password.moc"
