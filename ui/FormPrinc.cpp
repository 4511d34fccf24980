#include "ui/FormPrinc.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>

#include "core/Contesto.h"
#include "core/Versione.h"
#include "ui/FormAnalisiStorica.h"
#include "ui/FormGaranzie.h"
#include "ui/FormImpostazioni.h"
#include "ui/FormImpostazioniRicerca.h"
#include "ui/FormSpoglio.h"
#include "ui/FormSviluppo.h"
#include "ui/Messaggi.h"
#include "ui/Portachiavi.h"

namespace calvendo::ui {

QString TitoloFinestraPrincipale(const QString& nomeSistema) {
  QString t = QStringLiteral(" Quorvane Calvendo ") + QString::fromStdString(TestoVersione());
  if (!nomeSistema.isEmpty()) t += QStringLiteral(" - ") + nomeSistema;
  return t;
}

TFormPrinc::TFormPrinc(TContestoProgramma& contesto, QString fileSistema, QWidget* parent)
    : QMainWindow(parent), contesto_(contesto), fileSistemaIniziale_(std::move(fileSistema)) {
  setObjectName(QStringLiteral("FormPrinc"));
  setWindowTitle(TitoloFinestraPrincipale({}));
  setMinimumSize(640, 480);
  resize(1024, 720);

  QMenu* sistema = menuBar()->addMenu(QStringLiteral("&Sistema"));
  auto* portachiavi = new TPortachiavi(this);
  QAction* impostazioniProgramma = sistema->addAction(QStringLiteral("Impostazioni..."));
  impostazioniProgramma->setObjectName(QStringLiteral("Impostazioni"));
  connect(impostazioniProgramma, &QAction::triggered, this, [this, portachiavi] {
    TFormImpostazioni f(contesto_.Configurazione,
                        TConfigurazione::NomeFile(contesto_.Cartelle.Configurazione),
                        contesto_.Archivio, portachiavi, this);
    f.exec();
  });
  QAction* uscita = sistema->addAction(QStringLiteral("&Uscita"));
  uscita->setObjectName(QStringLiteral("Uscita"));
  connect(uscita, &QAction::triggered, this, &QWidget::close);

  // The archive's statistics windows, until the main window gets its full menus.
  QMenu* archivio = menuBar()->addMenu(QStringLiteral("&Archivio"));
  QAction* impostazioni = archivio->addAction(QStringLiteral("Impostazioni di &Ricerca..."));
  impostazioni->setObjectName(QStringLiteral("ImpostazioniRicerca"));
  connect(impostazioni, &QAction::triggered, this, [this] {
    TFormImpostazioniRicerca f(contesto_.Configurazione.InfoStatistiche, contesto_.Archivio, this);
    if (f.exec() != QDialog::Accepted) return;
    std::string errore;
    if (!contesto_.Configurazione.Salva(
            TConfigurazione::NomeFile(contesto_.Cartelle.Configurazione), contesto_.Archivio,
            &errore)) {
      MessaggioProgramma(this, TipoMessaggio::Errore,
                         QStringLiteral("Impossibile Salvare la Configurazione"));
    }
  });
  QAction* storica = archivio->addAction(QStringLiteral("Analisi storica dei &Segni..."));
  storica->setObjectName(QStringLiteral("AnalisiStorica"));
  connect(storica, &QAction::triggered, this, [this] {
    TFormAnalisiStorica f(contesto_.Archivio,
                          contesto_.Configurazione.InfoStatistiche.ClasseDiConcorsi, this);
    f.exec();
  });
  QAction* frequenza =
      archivio->addAction(QStringLiteral("&Frequenza dei Segni e dei risultati nelle colonne..."));
  frequenza->setObjectName(QStringLiteral("FrequenzaColonne"));
  frequenza->setEnabled(false);
  frequenza->setToolTip(QStringLiteral("Non ancora disponibile"));
  archivio->setToolTipsVisible(true);

  QMenu* sviluppo = menuBar()->addMenu(QStringLiteral("S&viluppo"));
  QAction* calcolo = sviluppo->addAction(QStringLiteral("&Calcolo Colonne"));
  calcolo->setObjectName(QStringLiteral("CalcoloColonne"));
  connect(calcolo, &QAction::triggered, this, [this] { EseguiSviluppo(contesto_, this); });

  QMenu* verifica = menuBar()->addMenu(QStringLiteral("&Verifica"));
  QAction* spoglio = verifica->addAction(QStringLiteral("Spoglio..."));
  spoglio->setObjectName(QStringLiteral("Spoglio"));
  connect(spoglio, &QAction::triggered, this, [this] { EseguiSpoglio(contesto_, this); });
  QAction* garanzie = verifica->addAction(QStringLiteral("Calcolo delle Garanzie..."));
  garanzie->setObjectName(QStringLiteral("Garanzie"));
  connect(garanzie, &QAction::triggered, this, [this] { EseguiGaranzie(contesto_, this); });

  statusBar()->showMessage(QStringLiteral(" Colonne Finali : "));
}

}  // namespace calvendo::ui
