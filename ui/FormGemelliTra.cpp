#include "ui/FormGemelliTra.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "conditions/CondizioniGruppo.h"
#include "ui/FormPuntiTra.h"
#include "ui/GraphPt.h"

namespace calvendo::ui {

namespace {

// Scores and twin counts run over 0..99.
constexpr int kValori = 100;
constexpr int kValoriVisibili = 20;
// "Azzera " leaves the twins' range at (1, 10).
constexpr int kCampoAzzerato = 10;

void ValoriDaZeroANovantanove(TGraphpt& p) {
  p.SetPtIniziale(0);
  p.SetPtTotali(kValori);
  p.SetPtVisibili(kValoriVisibili);
}

}  // namespace

TFormGemelliTra::TFormGemelliTra(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                 bool elementoSingolo, QWidget* parent)
    : TDialogoElementi(contesto, condizione, QStringLiteral("Gemelli Tra i condizionamenti"), 0,
                       elementoSingolo, true, parent) {
  setObjectName(QStringLiteral("FormGemelliTra"));

  auto* etichettaGruppo = new QLabel(QStringLiteral("&Gruppo Tra"), this);
  spinGruppo_ = new QSpinBox(this);
  spinGruppo_->setObjectName(QStringLiteral("SpinGruppo"));
  spinGruppo_->setRange(1, kGruppiTra);
  spinGruppo_->setKeyboardTracking(false);
  spinGruppo_->setToolTip(QStringLiteral("Il gruppo Tra di cui si contano i gemelli (1..30)"));
  etichettaGruppo->setBuddy(spinGruppo_);

  // The value whose twins are counted: one value at most.
  punteggio_ = NuovoPickerSet(QStringLiteral("Punteggio"), false, false);
  punteggio_->setObjectName(QStringLiteral("PickerPunteggio"));
  punteggio_->SetToggleMode(true);
  ValoriDaZeroANovantanove(*punteggio_);
  punteggio_->setToolTip(QStringLiteral("Il punteggio di cui si contano i gemelli"));

  // The accepted numbers of twins, with recoveries, link letter and TRA group.
  gemelli_ = NuovoPickerSet(QStringLiteral("Gemelli"), false, true);
  gemelli_->setObjectName(QStringLiteral("PickerGemelli"));
  ValoriDaZeroANovantanove(*gemelli_);
  gemelli_->SetNumEvents(kCampoAzzerato);

  elenco_ = new TElencoPartiTra(contesto, condizione.LocCondizionamenti(), this);

  auto* gruppo = new QHBoxLayout;
  gruppo->addWidget(etichettaGruppo);
  gruppo->addWidget(spinGruppo_);
  gruppo->addStretch(1);
  Area()->addLayout(gruppo);
  Area()->addWidget(punteggio_);
  Area()->addWidget(gemelli_);
  Area()->addWidget(elenco_, 1);

  // A twin of this very group can be a tagged part too. The window edits
  // copies of the group's elements and "OK" writes the copies back, so an
  // edit of the live element would be lost: the row shows its copy here
  // instead.
  elenco_->ApriInterno = [this](T_Cond_Common& c) {
    if (c.Codice != kCodiceGemelliTra) return false;
    if (ElementoSingolo()) return &c == &Condizione();
    const auto& elementi = dynamic_cast<T_CondizionatoreMultiplo&>(Condizione()).Lista.Elementi();
    const auto trovato = std::find_if(elementi.begin(), elementi.end(),
                                      [&c](const auto& e) { return e.get() == &c; });
    if (trovato == elementi.end()) return false;
    // With copies added or deleted the positions no longer match: the copy
    // stays as it is shown.
    if (Viste().Lista.size() == elementi.size() && AcquisisceVista()) {
      Viste().Current = static_cast<int>(trovato - elementi.begin());
      AggiornaVista();
    }
    return true;
  };

  connect(spinGruppo_, &QSpinBox::valueChanged, this, [this](int g) {
    elenco_->Aggiorna(g);
    Cambio();
  });
}

int TFormGemelliTra::PunteggioScelto() const {
  for (int v = 0; v < kValori; ++v) {
    if (punteggio_->Stato(v) != kRifiutato) return v;
  }
  return -1;
}

bool TFormGemelliTra::AnalisiAbilitata() const {
  return TDialogoElementi::AnalisiAbilitata() && PunteggioScelto() >= 0;
}

void TFormGemelliTra::Mostra(const T_Cond_Common& copia) {
  const auto& c = dynamic_cast<const T_GemelliTra&>(copia);
  {
    const QSignalBlocker blocco(spinGruppo_);
    spinGruppo_->setValue(std::clamp<int>(c.GruppoTra, 1, kGruppiTra));
  }
  elenco_->Aggiorna(spinGruppo_->value());
  T_Dati scelto;
  if (c.Punteggio >= 0 && c.Punteggio < kValori)
    scelto.Dati[static_cast<std::size_t>(c.Punteggio)].Stato = kAccettato;
  punteggio_->SetDati(scelto, T_Dati{}, T_Campo{});
  punteggio_->SetModificato(false);
  CaricaPicker(*gemelli_, c.Gemelli);
}

void TFormGemelliTra::Svuota() {
  punteggio_->Azzera();
  gemelli_->Azzera();
}

bool TFormGemelliTra::Memorizza(T_Cond_Common& copia, bool /*mostraErrori*/) {
  auto& c = dynamic_cast<T_GemelliTra&>(copia);
  c.GruppoTra = spinGruppo_->value();
  c.Punteggio = PunteggioScelto();
  gemelli_->SalvaSet(c.Gemelli);
  return true;
}

bool ModificaGemelliTra(QWidget* parent, TContestoProgramma& contesto,
                        T_Cond_Common& gruppoOElemento, bool elementoSingolo) {
  if (gruppoOElemento.Codice != kCodiceGruppoGemelliTra &&
      gruppoOElemento.Codice != kCodiceGemelliTra)
    return false;
  // An element has no copies to move through, whoever opens it.
  const bool singolo = elementoSingolo || gruppoOElemento.Singolo();
  TFormGemelliTra d(contesto, gruppoOElemento, singolo, parent);
  d.exec();
  return d.Memorizzato();
}

}  // namespace calvendo::ui
