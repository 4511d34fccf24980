/*
 * Edits the contest window of a T_InfoSistema (a year and a number for each end) and its five
 * ignore flags, and writes them back on OK. The constructor takes the spin ranges from the
 * archive's first and last years, widened to cover the stored window. It loads the stored values
 * with the change handlers muted, then connects the handlers. The handlers keep the start no later
 * than the end: moving one year past the other drags the other year along, and in the same year
 * moving one number past the other drags the other number.
 */
#include "ui/FormImpostazioniRicerca.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace calvendo::ui {

namespace {

// Accelerated spins step faster while an arrow is held, which helps across long runs of years.
QSpinBox* Spin(int minimo, int massimo, const char* nome, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(nome));
  s->setRange(minimo, massimo);
  s->setAccelerated(true);
  return s;
}

}  // namespace

TFormImpostazioniRicerca::TFormImpostazioniRicerca(T_InfoSistema& info,
                                                   const T_ArchivioColonne& archivio,
                                                   QWidget* parent)
    : QDialog(parent), info_(info) {
  setWindowTitle(QStringLiteral("Impostazioni di Ricerca"));
  int primo = 0, ultimo = 0;
  // When the archive gives no first and last contest, both ends start at the stored start year, so
  // the range comes from the stored window alone.
  if (!archivio.GetPrimoUltimo(primo, ultimo)) primo = ultimo = info.ClasseDiConcorsi.Anno.Min;
  // The years of the window may lie outside a changed archive: keep them reachable.
  primo = std::min({primo, info.ClasseDiConcorsi.Anno.Min, info.ClasseDiConcorsi.Anno.Max});
  ultimo = std::max({ultimo, info.ClasseDiConcorsi.Anno.Min, info.ClasseDiConcorsi.Anno.Max});

  anno1_ = Spin(primo, ultimo, "Anno1", this);
  // Contest numbers run from 0 to 255 whatever the year.
  concorso1_ = Spin(0, 255, "Concorso1", this);
  anno2_ = Spin(primo, ultimo, "Anno2", this);
  concorso2_ = Spin(0, 255, "Concorso2", this);

  auto* intervallo = new QGroupBox(QStringLiteral("Intervallo Storico di Ricerca"), this);
  auto* forma = new QFormLayout(intervallo);
  auto coppia = [this](QSpinBox* anno, QSpinBox* numero) {
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Anno"), this));
    riga->addWidget(anno);
    riga->addWidget(new QLabel(QStringLiteral("N."), this));
    riga->addWidget(numero);
    return riga;
  };
  forma->addRow(QStringLiteral("Concorso Iniziale :"), coppia(anno1_, concorso1_));
  forma->addRow(QStringLiteral("Concorso Finale :"), coppia(anno2_, concorso2_));

  auto* gruppoIgnora = new QGroupBox(QStringLiteral("Ignora i Seguenti Condizionamenti"), this);
  auto* colonna = new QVBoxLayout(gruppoIgnora);
  // The captions and flags are in the same order as the writes in accept, which maps ignora_[i]
  // back by index; adding a flag means changing both lists, accept and the array size.
  const char* testi[5] = {"Colonne Filtro", "Ripetizioni", "Valori", "Percentuali",
                          "Somma Ritardi e IC"};
  const bool valori[5] = {info.IgnoraColonneFiltro, info.IgnoraRipetizioni, info.IgnoraValori,
                          info.IgnoraPercentuali, info.IgnoraSommaRitardiIC};
  for (int i = 0; i < 5; ++i) {
    ignora_[i] = new QCheckBox(QString::fromUtf8(testi[i]), gruppoIgnora);
    ignora_[i]->setChecked(valori[i]);
    colonna->addWidget(ignora_[i]);
  }

  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intervallo);
  layout->addWidget(gruppoIgnora);
  layout->addWidget(pulsanti);

  // The values are loaded with changeEnabled_ false and the handlers are connected afterwards, so
  // loading a stored window never rewrites one end from the other.
  changeEnabled_ = false;
  anno1_->setValue(info.ClasseDiConcorsi.Anno.Min);
  concorso1_->setValue(info.ClasseDiConcorsi.Numero.Min);
  anno2_->setValue(info.ClasseDiConcorsi.Anno.Max);
  concorso2_->setValue(info.ClasseDiConcorsi.Numero.Max);
  changeEnabled_ = true;

  connect(anno1_, &QSpinBox::valueChanged, this, &TFormImpostazioniRicerca::Anno1Cambiato);
  connect(anno2_, &QSpinBox::valueChanged, this, &TFormImpostazioniRicerca::Anno2Cambiato);
  connect(concorso1_, &QSpinBox::valueChanged, this, [this] { ConcorsoCambiato(true); });
  connect(concorso2_, &QSpinBox::valueChanged, this, [this] { ConcorsoCambiato(false); });
}

// Mutes the handlers around its own setValue, so a correction never sets off a second correction.
void TFormImpostazioniRicerca::Imposta(QSpinBox* s, int v) {
  changeEnabled_ = false;
  s->setValue(v);
  changeEnabled_ = true;
}

void TFormImpostazioniRicerca::Anno1Cambiato() {
  if (!changeEnabled_) return;
  // For example, with the window 2010/30 to 2012/5, moving the start year to 2013 sets the end
  // year to 2013. Then, since 30 > 5, the end number becomes 30, giving 2013/30 to 2013/30.
  if (anno1_->value() > anno2_->value()) {
    Imposta(anno2_, anno1_->value());
    if (concorso1_->value() > concorso2_->value()) Imposta(concorso2_, concorso1_->value());
  }
}

void TFormImpostazioniRicerca::Anno2Cambiato() {
  if (!changeEnabled_) return;
  // In the mirror case, an end year moved before the start pulls the start year back, and a start
  // number above the end number is lowered to it.
  if (anno2_->value() < anno1_->value()) {
    Imposta(anno1_, anno2_->value());
    if (concorso1_->value() > concorso2_->value()) Imposta(concorso1_, concorso2_->value());
  }
}

void TFormImpostazioniRicerca::ConcorsoCambiato(bool primo) {
  if (!changeEnabled_) return;
  // Numbers limit each other only in the same year; across years, 2011/40 to 2012/3 is a valid
  // window.
  if (anno1_->value() != anno2_->value() || concorso1_->value() <= concorso2_->value()) return;
  if (primo) {
    Imposta(concorso2_, concorso1_->value());
  } else {
    Imposta(concorso1_, concorso2_->value());
  }
}

// This is the one place that writes info_, so cancelling leaves it as it was.
void TFormImpostazioniRicerca::accept() {
  info_.ClasseDiConcorsi.Anno = {anno1_->value(), anno2_->value()};
  info_.ClasseDiConcorsi.Numero = {concorso1_->value(), concorso2_->value()};
  info_.IgnoraColonneFiltro = ignora_[0]->isChecked();
  info_.IgnoraRipetizioni = ignora_[1]->isChecked();
  info_.IgnoraValori = ignora_[2]->isChecked();
  info_.IgnoraPercentuali = ignora_[3]->isChecked();
  info_.IgnoraSommaRitardiIC = ignora_[4]->isChecked();
  QDialog::accept();
}

}  // namespace calvendo::ui
