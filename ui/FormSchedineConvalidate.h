// "Schedine Convalidate": the tickets a validation on Microgame processed,
// with their codes, receipts and states. A ticket can be cancelled on the
// platform's totalizer site (one, or all of them), the table and the
// receipts printed, a receipt looked at ("Visualizza Ricevuta").
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>
#include <vector>

#include "document/Configurazione.h"
#include "online/ConvalidaMicrogame.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace calvendo::ui {

// How cancellations reach the totalizer site.
struct TCollegamentoTotalizzatore {
  QString Sito;  // base address of the totalizer site; empty: not set
  TProxy Proxy;  // the configuration's proxy
  int AttesaMs = 30000;
};

// The totalizer site, as the message of a missing address names it
// (IndirizzoNonImpostato).
inline constexpr const char* kSitoTotalizzatore = "del sito del totalizzatore Microgame";

// Sends the cancellation of one ticket and waits for the reply (at most
// AttesaMs); the reply's text, empty when none came.
QString InviaAnnullo(const TCollegamentoTotalizzatore& collegamento,
                     const microgame::TcpTck& parametri, const QString& codiceTicket);

class TFormSchedineConvalidate : public QDialog {
  Q_OBJECT
 public:
  TFormSchedineConvalidate(std::vector<microgame::TSchedinaConvalidata> schedine,
                           microgame::TcpTck parametri, TCollegamentoTotalizzatore totalizzatore,
                           const QString& cartellaRicevute, QWidget* parent = nullptr);

  const std::vector<microgame::TSchedinaConvalidata>& Schedine() const { return schedine_; }
  QTableWidget* Tabella() const { return tabella_; }
  QPushButton* PulsanteAnnullaSchedina() const { return annullaSchedina_; }
  QPushButton* PulsanteAnnullaTutte() const { return annullaTutte_; }
  QPushButton* PulsanteStampaTabella() const { return stampaTabella_; }
  QPushButton* PulsanteStampaRicevute() const { return stampaRicevute_; }

  // Cancels a ticket (index in Schedine) that is "Convalidata"; with
  // messaggi a failure is told. The outcome (Riuscito also sets the state).
  microgame::TEsitoAnnullo Annulla(std::size_t indice, bool messaggi);
  // Draws the receipts on stampante: the pages printed, -1 when the printer
  // cannot be drawn on.
  int StampaRicevuteSu(QPrinter& stampante) const;
  // Opens "Visualizza Ricevuta" with the receipt of a ticket.
  void MostraRicevuta(std::size_t indice);

 private:
  void Riempi();
  void AggiornaStato(std::size_t indice);
  void PulsanteUsato();
  void AnnullaSelezionata();
  void AnnullaTutte();
  void StampaRicevute();

  std::vector<microgame::TSchedinaConvalidata> schedine_;
  microgame::TcpTck parametri_;
  TCollegamentoTotalizzatore totalizzatore_;
  QTableWidget* tabella_ = nullptr;
  QPushButton* annullaSchedina_ = nullptr;
  QPushButton* annullaTutte_ = nullptr;
  QPushButton* stampaTabella_ = nullptr;
  QPushButton* stampaRicevute_ = nullptr;
  // Brings the window to the front until a button is used.
  QTimer primoPiano_;
};

// "Visualizza Ricevuta": a receipt picture, the window sized to it.
class TFormVisualizzaRicevuta : public QDialog {
  Q_OBJECT
 public:
  TFormVisualizzaRicevuta(const QImage& ricevuta, QWidget* parent = nullptr);
  QLabel* Immagine() const { return immagine_; }

 private:
  QLabel* immagine_ = nullptr;
};

}  // namespace calvendo::ui
