/*
 * Builds the dialog for the "Punti Squadra" elements: a team-choice panel filled from the system's
 * ticket and forecast, a caption with the points the chosen teams can make, and a picker of the
 * accepted point totals. Mostra loads an element's teams and scores into these controls, Svuota
 * clears them and Memorizza writes them back. Each change in the panel refreshes the caption and
 * reports the change to the base dialog. Analysis is refused while no team is chosen.
 */
#include "ui/FormPuntiSquadra.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "conditions/CondizioniValori.h"
#include "document/Sistema.h"
#include "ui/GraphPt.h"
#include "ui/PannelloScelta.h"

namespace calvendo::ui {

namespace {

constexpr int kPuntiVittoria = 3;

// True when no entry has its home or away team chosen, and also for an empty list.
bool NessunaSquadra(const T_ListaSquadre& l) {
  return std::none_of(l.begin(), l.end(),
                      [](const TSquadreScelte& s) { return s.Casa || s.FuoriCasa; });
}

}  // namespace

TFormPuntiSquadra::TFormPuntiSquadra(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                     bool elementoSingolo, QWidget* parent)
    : TDialogoElementi(contesto, condizione, QStringLiteral("Punti Squadra"), 66, elementoSingolo,
                       true, parent) {
  const T_Sistema& s = Sistema();
  auto* riquadroSquadre = new QGroupBox(QStringLiteral("Squadre"), this);
  auto* lq = new QVBoxLayout(riquadroSquadre);
  pannello_ = new TPannelloScelta(riquadroSquadre);
  pannello_->SetTipo(TPannelloSc::kTipoSquadre);
  pannello_->SetPtPerVittoria(kPuntiVittoria);
  pannello_->SetLNum(22);
  pannello_->SetLSquadra(118);
  pannello_->SetLPro(34);
  pannello_->SetARighe(19);
  pannello_->SetSquadre(s.Schedina);
  pannello_->SetPronostico(s.Pronostico);
  pannello_->setToolTip(
      QStringLiteral("Un clic (o la barra spaziatrice) sceglie o toglie una squadra"));
  lq->addWidget(new TIntestazionePannello(*pannello_, riquadroSquadre));
  lq->addWidget(pannello_);
  possibili_ = new QLabel(riquadroSquadre);
  lq->addWidget(possibili_);

  // A win earns 3 points: up to 3 for every sign match of a column.
  punti_ = NuovoPickerSet(QStringLiteral("Punti"), false, true);
  // With a column length of 14 this gives 3 * 13 = 39, so the picker holds 40 values and shows 25
  // of them at once.
  const int massimo = kPuntiVittoria * std::max(1, LunghezzaColonna() - 1);
  punti_->SetPtTotali(massimo + 1);
  punti_->SetPtVisibili(std::min(massimo + 1, 25));

  Area()->addWidget(riquadroSquadre, 0, Qt::AlignLeft);
  Area()->addWidget(punti_);

  // The caption is refreshed before Cambio, so it already matches the panel when the base dialog
  // reacts.
  connect(pannello_, &TPannelloSc::Modificato, this, [this] {
    AggiornaPossibili();
    Cambio();
  });
}

void TFormPuntiSquadra::AggiornaPossibili() {
  double minimo = 0;
  double massimo = 0;
  bool vuoto = true;
  // When nothing is chosen, vuoto is set and the caption ignores minimo and massimo.
  pannello_->GetMinMax(minimo, massimo, vuoto);
  possibili_->setText(vuoto ? QStringLiteral("Nessuna squadra scelta")
                            : QStringLiteral("Le squadre scelte possono fare da %1 a %2 punti")
                                  .arg(TestoLimite(minimo), TestoLimite(massimo)));
}

void TFormPuntiSquadra::Mostra(const T_Cond_Common& copia) {
  // A reference dynamic_cast throws std::bad_cast if the copy is not a T_PuntiSquadra.
  const auto& c = dynamic_cast<const T_PuntiSquadra&>(copia);
  pannello_->SetSquadreSelezionate(c.Squadre);
  CaricaPicker(*punti_, c.Punteggi());
  AggiornaPossibili();
}

void TFormPuntiSquadra::Svuota() {
  pannello_->SetSquadreSelezionate(T_ListaSquadre{});
  punti_->Azzera();
  AggiornaPossibili();
}

bool TFormPuntiSquadra::Memorizza(T_Cond_Common& copia, bool /*mostraErrori*/) {
  auto& c = dynamic_cast<T_PuntiSquadra&>(copia);
  pannello_->GetSquadreSelezionate(c.Squadre);
  punti_->SalvaSet(c.Punteggi());
  return true;
}

std::unique_ptr<T_Cond_Common> TFormPuntiSquadra::CondizioneDaAnalizzare(int& parte) {
  T_ListaSquadre scelte{};
  pannello_->GetSquadreSelezionate(scelte);
  // Checked before the base analysis, which is then never reached: the caller gets null.
  if (NessunaSquadra(scelte)) {
    Rifiuta(QStringLiteral("Non è stata selezionata alcuna squadra."), pannello_, true);
    return nullptr;
  }
  return TDialogoElementi::CondizioneDaAnalizzare(parte);
}

}  // namespace calvendo::ui
