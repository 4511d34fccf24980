/*
 * Edits a "Colonne Filtro" condition inside the TDialogoElementi frame. On the left, a reference
 * ticket panel sits beside a sign editor, above an exact-score grid for matches 13-15 and B/V/S
 * buttons that take signs from the forecast percentages. On the right are a name field and a
 * points picker. Mostra loads a T_ColonnaFiltro into the controls, Svuota clears them, and
 * Memorizza writes them back. Memorizza joins the signs of the column editor with the scores of
 * the score grid into one column. Every edit of the column, the grid or the name calls Cambio.
 */
#include "ui/FormColonneFiltro.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "conditions/CondizioniArchivio.h"
#include "conditions/ProposteGruppi.h"
#include "document/Sistema.h"
#include "ui/ControlliPronostico.h"
#include "ui/EditColonna.h"
#include "ui/GraphPt.h"
#include "ui/PannelloScelta.h"

namespace calvendo::ui {

namespace {

// The rows of the ticket beside the rows of the column editor.
constexpr int kAltezzaRiga = 20;
// The panel and the editor get the same row height, row gap and group gap, so each sign field sits
// beside its match.
constexpr int kSpazioRiga = 1;
constexpr int kSpazioGruppo = 3;

}  // namespace

// Mostra and Memorizza cast the condition by reference to T_ColonnaFiltro, which throws
// std::bad_cast for any other type.
TFormColonneFiltro::TFormColonneFiltro(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                       bool elementoSingolo, QWidget* parent)
    : TDialogoElementi(contesto, condizione, QStringLiteral("Colonne Filtro"), 74, elementoSingolo,
                       false, parent) {
  const T_Sistema& sistema = Sistema();

  auto* riquadroColonna = new QGroupBox(QStringLiteral("Colonna filtro"), this);
  auto* lc = new QGridLayout(riquadroColonna);
  // The matches of the ticket, for reference.
  partite_ = new TPannelloSc(riquadroColonna);
  partite_->SetTipo(TPannelloSc::kTipoVisualizza);
  partite_->SetLNum(22);
  partite_->SetLSquadra(118);
  partite_->SetLPro(34);
  partite_->SetARighe(kAltezzaRiga);
  partite_->SetGap1(kSpazioRiga);
  partite_->SetGap3(kSpazioGruppo);
  partite_->SetSquadre(sistema.Schedina);
  partite_->SetPronostico(sistema.Pronostico);
  colonna_ = new TEditColonna(riquadroColonna);
  colonna_->SetFieldHeight(kAltezzaRiga);
  colonna_->SetGap1(kSpazioRiga);
  colonna_->SetGap2(kSpazioGruppo);
  colonna_->SetFieldWidth(44);
  colonna_->setToolTip(QStringLiteral("I segni della colonna filtro: 1, X, 2, anche più d'uno"));
  auto* colonne = new QGridLayout;
  colonne->setHorizontalSpacing(4);
  colonne->setVerticalSpacing(0);
  // Row 0 holds the panel header and the "Filtro" label in the panel's font; row 1 holds the panel
  // and the editor. Column 2 stretches so both stay at the left.
  colonne->addWidget(new TIntestazionePannello(*partite_, riquadroColonna), 0, 0);
  auto* etFiltro = new QLabel(QStringLiteral("Filtro"), riquadroColonna);
  etFiltro->setFont(partite_->font());
  etFiltro->setAlignment(Qt::AlignCenter);
  colonne->addWidget(etFiltro, 0, 1);
  colonne->addWidget(partite_, 1, 0, Qt::AlignTop);
  colonne->addWidget(colonna_, 1, 1, Qt::AlignTop);
  colonne->setColumnStretch(2, 1);
  lc->addLayout(colonne, 0, 0, 1, 2);

  // The exact scores of matches 13-15.
  auto* etRisultati =
      new QLabel(QStringLiteral("&Risultati (partite 13, 14, 15)"), riquadroColonna);
  risultati_ = new TGraphPronosticoRisultati(riquadroColonna);
  // Three rows of 19 pixels plus 4 give 61 pixels, one row for each of matches 13-15.
  risultati_->setFixedSize(336, 3 * 19 + 4);
  // The buddy lets the &R shortcut move focus to the score grid.
  etRisultati->setBuddy(risultati_);
  lc->addWidget(etRisultati, 1, 0, 1, 2);
  lc->addWidget(risultati_, 2, 0, 1, 2, Qt::AlignLeft);

  // Signs from the forecast percentages.
  auto* riga = new QHBoxLayout;
  riga->addWidget(new QLabel(QStringLiteral("Dal picchetto:"), riquadroColonna));
  // Each button passes its rank to DaPicchetto. The tooltips give rank 0 as the highest
  // percentage, 1 as the intermediate and 2 as the lowest.
  auto pulsante = [this, riga, riquadroColonna](const QString& testo, const QString& aiuto,
                                                int rango) {
    auto* b = new QToolButton(riquadroColonna);
    b->setText(testo);
    b->setToolTip(aiuto);
    // Strong focus lets these tool buttons take focus by both tab and click.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumSize(30, 26);
    connect(b, &QToolButton::clicked, this, [this, rango] { DaPicchetto(rango); });
    riga->addWidget(b);
    return b;
  };
  b_ = pulsante(QStringLiteral("B"), QStringLiteral("Il segno di percentuale più alta"), 0);
  v_ = pulsante(QStringLiteral("V"), QStringLiteral("Il segno di percentuale intermedia"), 1);
  s_ = pulsante(QStringLiteral("S"), QStringLiteral("Il segno di percentuale più bassa"), 2);
  riga->addStretch(1);
  lc->addLayout(riga, 3, 0, 1, 2);

  auto* nomi = new QFormLayout;
  nome_ = new QLineEdit(this);
  // The name is limited to 30 characters.
  nome_->setMaxLength(30);
  nome_->setToolTip(QStringLiteral("Un nome per riconoscere la colonna filtro (facoltativo)"));
  nomi->addRow(QStringLiteral("&Nome"), nome_);

  punti_ = NuovoPickerSet(QStringLiteral("Punti"), true, true);

  auto* destra = new QVBoxLayout;
  destra->addLayout(nomi);
  destra->addWidget(punti_);
  destra->addStretch(1);
  auto* tutto = new QHBoxLayout;
  tutto->addWidget(riquadroColonna);
  tutto->addLayout(destra, 1);
  Area()->addLayout(tutto);

  connect(colonna_, &TEditColonna::Modificato, this, &TFormColonneFiltro::Cambio);
  connect(risultati_, &TGrigliaPronosticoBase::Modificato, this, &TFormColonneFiltro::Cambio);
  connect(nome_, &QLineEdit::textEdited, this, &TFormColonneFiltro::Cambio);
}

void TFormColonneFiltro::DaPicchetto(int rango) {
  // Starts from the current column so the fields other than Segni are kept; only the signs are
  // replaced by those chosen from the system's percentages for the rank.
  T_Colonna c = colonna_->Colonna();
  const T_Colonna segni =
      ColonnaDaPicchetto(Sistema().Picchetto, static_cast<TRangoPercentuale>(rango));
  c.Segni = segni.Segni;
  colonna_->SetColonna(c);
  // Cambio is called directly after the signs are set from code.
  Cambio();
}

void TFormColonneFiltro::Mostra(const T_Cond_Common& copia) {
  // The same column feeds both the sign editor and the score grid.
  const auto& c = dynamic_cast<const T_ColonnaFiltro&>(copia);
  colonna_->SetColonna(c.Colonna);
  risultati_->SetPronostico(c.Colonna);
  nome_->setText(Testo(c.Etichetta.Testo()));
  CaricaPicker(*punti_, c.Punti());
}

void TFormColonneFiltro::Svuota() {
  // Each control is reset to an empty value, and the picker is cleared.
  colonna_->SetColonna(T_Colonna{});
  risultati_->SetPronostico(T_Colonna{});
  nome_->clear();
  punti_->Azzera();
}

// mostraErrori is not used, and the method always returns true.
bool TFormColonneFiltro::Memorizza(T_Cond_Common& copia, bool /*mostraErrori*/) {
  auto& c = dynamic_cast<T_ColonnaFiltro&>(copia);
  // The column starts from a default T_Colonna, so only the signs of the editor and the results of
  // the score grid are stored.
  T_Colonna segni{};
  colonna_->GetColonna(segni);
  T_Colonna riferimento{};
  riferimento.Segni = segni.Segni;
  riferimento.Risultati = risultati_->Pronostico().Risultati;
  c.Colonna = riferimento;
  c.Etichetta.Imposta(nome_->text().toStdString());
  punti_->SalvaSet(c.Punti());
  return true;
}

}  // namespace calvendo::ui
