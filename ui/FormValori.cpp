/*
 * Builds the dialog for one "Valori" or "Percentuali" condition: a panel of the ticket's matches,
 * two read-only fields for the smallest and largest figure on the chosen matches, and a grid of
 * accepted intervals. Choosing matches in the panel recomputes the two bounds and then reports a
 * change; editing the grid only reports a change. Mostra loads a condition into the widgets and
 * Memorizza writes them back, checking the intervals against the current bounds first.
 * CondizioneDaAnalizzare also refuses a condition with no interval.
 */
#include "ui/FormValori.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "conditions/CondizioniValori.h"
#include "document/Sistema.h"
#include "ui/GestoreGrid.h"
#include "ui/PannelloScelta.h"

namespace calvendo::ui {

TFormValori::TFormValori(TContestoProgramma& contesto, T_Cond_Common& condizione,
                         bool elementoSingolo, bool percentuali, QWidget* parent)
    : TDialogoElementi(contesto, condizione,
                       percentuali ? QStringLiteral("Percentuali") : QStringLiteral("Valori"),
                       percentuali ? 64 : 65, elementoSingolo, false, parent),
      percentuali_(percentuali) {
  const T_Sistema& s = Sistema();
  auto* riquadroPartite = new QGroupBox(QStringLiteral("Partite"), this);
  auto* lp = new QVBoxLayout(riquadroPartite);
  pannello_ = new TPannelloScelta(riquadroPartite);
  // The percentuali flag picks the panel's kind here, and also the title and group captions, so
  // both dialogs share this constructor.
  pannello_->SetTipo(percentuali ? TPannelloSc::kTipoPicchetto : TPannelloSc::kTipoValori);
  pannello_->SetLNum(22);
  pannello_->SetLSquadra(118);
  pannello_->SetLPro(34);
  pannello_->SetLValori(108);
  pannello_->SetARighe(19);
  pannello_->SetSquadre(s.Schedina);
  pannello_->SetPronostico(s.Pronostico);
  pannello_->SetValori(s.Valori);
  pannello_->SetPicchetto(s.Picchetto);
  pannello_->setToolTip(
      QStringLiteral("Un clic (o la barra spaziatrice) sceglie o toglie una partita"));
  // No spacing keeps the header right on top of the panel.
  lp->setSpacing(0);
  lp->addWidget(new TIntestazionePannello(*pannello_, riquadroPartite));
  lp->addWidget(pannello_);

  auto* riquadroLimiti = new QGroupBox(
      percentuali ? QStringLiteral("Percentuale possibile") : QStringLiteral("Somma possibile"),
      this);
  auto* ll = new QFormLayout(riquadroLimiti);
  minimo_ = NuovoLimite();
  massimo_ = NuovoLimite();
  ll->addRow(QStringLiteral("Minimo"), minimo_);
  ll->addRow(QStringLiteral("Massimo"), massimo_);

  auto* riquadroIntervalli = new QGroupBox(
      percentuali ? QStringLiteral("Percentuali ammesse") : QStringLiteral("Valori ammessi"), this);
  auto* li = new QVBoxLayout(riquadroIntervalli);
  intervalli_ = new TGestoreGrid(riquadroIntervalli);
  intervalli_->SetLink(true);
  li->addWidget(intervalli_);

  auto* alto = new QHBoxLayout;
  alto->addWidget(riquadroPartite);
  auto* destra = new QVBoxLayout;
  destra->addWidget(riquadroLimiti);
  destra->addStretch(1);
  // Stretch factor 1 gives the right-hand column the extra width, leaving the match panel at its
  // own size.
  alto->addLayout(destra, 1);
  Area()->addLayout(alto);
  Area()->addWidget(riquadroIntervalli);

  // The bounds are refreshed before Cambio, so the min/max fields already match the new selection
  // when the change is reported.
  connect(pannello_, &TPannelloSc::Modificato, this, [this] {
    AggiornaLimiti();
    Cambio();
  });
  connect(intervalli_, &TGestoreGrid::modificato, this, &TFormValori::Cambio);
}

void TFormValori::AggiornaLimiti() {
  double minimo = 0;
  double massimo = 0;
  bool vuoto = true;
  pannello_->GetMinMax(minimo, massimo, vuoto);
  // When the panel reports vuoto, the fields are blanked instead of showing the zero defaults.
  minimo_->setText(vuoto ? QString() : TestoLimite(minimo));
  massimo_->setText(vuoto ? QString() : TestoLimite(massimo));
}

void TFormValori::Mostra(const T_Cond_Common& copia) {
  // A reference dynamic_cast throws std::bad_cast if the copy is not a T_CondValori.
  const auto& c = dynamic_cast<const T_CondValori&>(copia);
  pannello_->SetPartiteSelezionate(c.Partite);
  intervalli_->SetPunteggio(c.ValoriAmmessi);
  // Loading the stored intervals must not count as a user edit, so the grid's modified flag is
  // cleared afterwards.
  intervalli_->SetModificato(false);
  AggiornaLimiti();
}

void TFormValori::Svuota() {
  pannello_->SetPartiteSelezionate(T_ListaPartite{});
  intervalli_->AzzeraTutto();
  AggiornaLimiti();
}

bool TFormValori::Memorizza(T_Cond_Common& copia, bool mostraErrori) {
  auto& c = dynamic_cast<T_CondValori&>(copia);
  double minimo = 0;
  double massimo = 0;
  bool vuoto = true;
  // The bounds are read again here rather than from the fields, which hold only formatted text.
  pannello_->GetMinMax(minimo, massimo, vuoto);
  // The intervals stay within what the chosen matches allow.
  if (!intervalli_->GetPunteggio(c.ValoriAmmessi, !percentuali_, massimo, minimo, nullptr,
                                 mostraErrori)) {
    // The matches are written only after the intervals pass, so a refused grid leaves c.Partite as
    // it was.
    return false;
  }
  pannello_->GetPartiteSelezionate(c.Partite);
  return true;
}

std::unique_ptr<T_Cond_Common> TFormValori::CondizioneDaAnalizzare(int& parte) {
  std::unique_ptr<T_Cond_Common> c = TDialogoElementi::CondizioneDaAnalizzare(parte);
  // A null result from the base passes straight through.
  if (!c) return c;
  if (dynamic_cast<const T_CondValori&>(*c).ValoriAmmessi.NumeroDiIntervalli == 0) {
    // A condition with no interval is refused even when the base accepted it.
    Rifiuta(QStringLiteral("Non è stato impostato alcun intervallo."), intervalli_, true);
    return nullptr;
  }
  return c;
}

}  // namespace calvendo::ui
