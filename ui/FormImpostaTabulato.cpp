/*
 * Edits the print settings of the slip tabulation: the horizontal and vertical spacing in
 * millimetres and the font, held as a TFontRecord. The dialog starts from the configuration's
 * ImpTabulato. The font is kept in font_, the spacing in the spin boxes, and Impostazioni
 * assembles the three into one record. Anteprima prints the current slips with those values on a
 * copy of the configuration. Only accept writes them into the context and saves the configuration.
 * The free functions convert between TFontRecord and QFont, describe a record in words and open
 * the font dialog.
 */
#include "ui/FormImpostaTabulato.h"

#include <QApplication>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "document/Contesto.h"
#include "printing/StampaCondizioni.h"
#include "printing/StampaSchedine.h"
#include "printing/mmPrinter.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

QFont FontDaRecord(const TFontRecord& record) {
  return stampa::FontCondizioni(record);
}

// The record starts from prima, so fields not set here keep their values. The family name is cut
// to 30 characters, and a pixel-sized font (pointSize -1) keeps the previous point size.
TFontRecord RecordDaFont(const QFont& font, const TFontRecord& prima) {
  TFontRecord r = prima;
  r.Nome.Imposta(font.family().left(30).toStdString());
  r.Punti = font.pointSize() > 0 ? font.pointSize() : prima.Punti;
  // Every style flag is rebuilt from the QFont, so any style the user removed is cleared.
  r.Stile = (font.bold() ? TFontRecord::kGrassetto : 0u) |
            (font.italic() ? TFontRecord::kCorsivo : 0u) |
            (font.underline() ? TFontRecord::kSottolineato : 0u) |
            (font.strikeOut() ? TFontRecord::kBarrato : 0u);
  return r;
}

// For example, Arial at 10 points in bold gives "Arial, 10 punti, grassetto".
QString DescrizioneFont(const TFontRecord& record) {
  QString t = QString::fromStdString(record.Nome.Testo()) + QStringLiteral(", ") +
              QString::number(record.Punti) + QStringLiteral(" punti");
  if ((record.Stile & TFontRecord::kGrassetto) != 0) t += QStringLiteral(", grassetto");
  if ((record.Stile & TFontRecord::kCorsivo) != 0) t += QStringLiteral(", corsivo");
  if ((record.Stile & TFontRecord::kSottolineato) != 0) t += QStringLiteral(", sottolineato");
  if ((record.Stile & TFontRecord::kBarrato) != 0) t += QStringLiteral(", barrato");
  return t;
}

std::optional<QFont> ScegliFont(QWidget* parent, const QFont& attuale, const QString& titolo) {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, attuale, parent, titolo);
  // A cancelled dialog returns no value, so the caller keeps its current font.
  if (!ok) return std::nullopt;
  return f;
}

TFormImpostaTabulato::TFormImpostaTabulato(TContestoProgramma& contesto,
                                           const stampa::TStampaSchedine& schedine, QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      schedine_(schedine),
      font_(contesto.Configurazione.ImpTabulato.Font) {
  setObjectName(QStringLiteral("FormImpostaTabulato"));
  setWindowTitle(QStringLiteral("Impostazioni del Tabulato"));
  const TImpTabulato& imp = contesto.Configurazione.ImpTabulato;

  oriz_ = new QSpinBox(this);
  oriz_->setObjectName(QStringLiteral("SpinOriz"));
  vert_ = new QSpinBox(this);
  vert_->setObjectName(QStringLiteral("SpinVert"));
  for (QSpinBox* s : {oriz_, vert_}) {
    s->setRange(0, 100);
    s->setSuffix(QStringLiteral(" mm"));
  }
  oriz_->setValue(imp.SpazioOriz);
  vert_->setValue(imp.SpazioVert);

  etichettaFont_ = new QLabel(DescrizioneFont(font_), this);
  etichettaFont_->setObjectName(QStringLiteral("EtichettaFont"));
  etichettaFont_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  cambia_ = new QPushButton(QStringLiteral("&Cambia..."), this);
  cambia_->setObjectName(QStringLiteral("Cambia"));
  cambia_->setAutoDefault(false);
  auto* riga = new QHBoxLayout();
  riga->addWidget(etichettaFont_, 1);
  riga->addWidget(cambia_);

  auto* campi = new QFormLayout();
  campi->addRow(QStringLiteral("Spazio &orizzontale tra le schedine"), oriz_);
  campi->addRow(QStringLiteral("Spazio &verticale tra le schedine"), vert_);
  campi->addRow(QStringLiteral("Carattere"), riga);

  anteprima_ = new QPushButton(QStringLiteral("&Anteprima"), this);
  anteprima_->setObjectName(QStringLiteral("Anteprima"));
  anteprima_->setAutoDefault(false);
  // The preview needs columns to print; with none, the button stays disabled.
  anteprima_->setEnabled(!schedine.Colonne().empty());
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* annulla = new QPushButton(QStringLiteral("Annulla"), this);
  annulla->setObjectName(QStringLiteral("Annulla"));
  annulla->setAutoDefault(false);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(anteprima_);
  pulsanti->addStretch();
  pulsanti->addWidget(ok);
  pulsanti->addWidget(annulla);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(campi);
  layout->addStretch();
  layout->addLayout(pulsanti);

  connect(cambia_, &QPushButton::clicked, this, &TFormImpostaTabulato::CambiaFont);
  connect(anteprima_, &QPushButton::clicked, this, &TFormImpostaTabulato::Anteprima);
  connect(ok, &QPushButton::clicked, this, &TFormImpostaTabulato::accept);
  connect(annulla, &QPushButton::clicked, this, &TFormImpostaTabulato::reject);
}

TImpTabulato TFormImpostaTabulato::Impostazioni() const {
  TImpTabulato imp;
  imp.SpazioOriz = oriz_->value();
  imp.SpazioVert = vert_->value();
  imp.Font = font_;
  return imp;
}

void TFormImpostaTabulato::CambiaFont() {
  const QFont attuale = FontDaRecord(font_);
  // SceltaFont, when it is set, is used instead of the standard font dialog.
  const std::optional<QFont> scelto =
      SceltaFont ? SceltaFont(this, attuale)
                 : ScegliFont(this, attuale, QStringLiteral("Carattere del Tabulato"));
  // On cancel, font_ and the label stay unchanged.
  if (!scelto) return;
  // The current record is passed so that the point size survives a pixel-sized choice.
  font_ = RecordDaFont(*scelto, font_);
  etichettaFont_->setText(DescrizioneFont(font_));
}

void TFormImpostaTabulato::Anteprima() {
  // The settings on screen, on a copy: nothing is kept.
  TConfigurazione configurazione = contesto_.Configurazione;
  configurazione.ImpTabulato = Impostazioni();
  // The model gets the caller's columns, type and system name; Tutte makes it print every slip.
  stampa::TStampaSchedine modello(configurazione, &contesto_.Cartelle);
  modello.ImpostaColonne(schedine_.Colonne());
  modello.CurrTipo = schedine_.CurrTipo;
  modello.NomeDelSistema = schedine_.NomeDelSistema;
  modello.Tutte = true;

  QPrinter stampante(QPrinter::HighResolution);
  ConfiguraStampante(stampante, StampanteCorrente(), true);
  QPrintPreviewDialog dialogo(&stampante, this);
  dialogo.setObjectName(QStringLiteral("AnteprimaTabulato"));
  dialogo.setWindowTitle(QStringLiteral("Anteprima del Tabulato"));
  bool errore = false;
  // paintRequested can be emitted more than once while the preview is open. errore keeps any
  // failure from an earlier paint, and pagineAnteprima_ holds the page count of the last paint.
  connect(&dialogo, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* p) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stampa::TmmPrinter prn(*p);
    // Every paint resets the parser to all MaxSchedine slips, so each repaint starts from the same
    // selection.
    modello.ParserStampa.SetTutte(modello.MaxSchedine());
    const bool ok = modello.StampaSuTabulato(prn, true, 1);
    pagineAnteprima_ = prn.CurrentPage;
    // EndDoc is evaluated before ok, so the document is closed even when printing failed.
    errore = !(prn.EndDoc() && ok) || errore;
    QApplication::restoreOverrideCursor();
  });
  dialogo.exec();
  // The error is reported once, after the preview has closed.
  if (errore) {
    MessaggioProgramma(this, TipoMessaggio::Errore, QString::fromUtf8(stampa::kMsgErroreTabulato));
  }
}

// This stores the settings and saves the configuration at once. Annulla changes nothing, and the
// preview never touched the context.
void TFormImpostaTabulato::accept() {
  contesto_.Configurazione.ImpTabulato = Impostazioni();
  SalvaConfigurazione(this, contesto_);
  QDialog::accept();
}

}  // namespace calvendo::ui
