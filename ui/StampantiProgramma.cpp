/*
 * Keeps one lazily created high-resolution QPrinter for the whole program and ties it to the
 * printer lists, which show the installed printers followed by the PDF entry. StampanteProgramma
 * builds that printer on first use, and StampanteCorrente and ImpostaStampanteCorrente read and
 * switch it while keeping its page layout. For each job, ConfiguraStampante copies that layout
 * into the job's own QPrinter, and ChiediStampa then asks for a PDF file name or shows the print
 * dialog. ImpostaStampante edits the program printer's paper, using its own dialog when the output
 * is PDF.
 */
#include "ui/StampantiProgramma.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "document/Contesto.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Null until StampanteProgramma first runs, and null again once LiberaStampanteProgramma has run.
QPrinter* stampanteProgramma = nullptr;

// The papers a PDF file can be written on.
constexpr QPageSize::PageSizeId kFormatiPdf[] = {QPageSize::A4,     QPageSize::A3,
                                                 QPageSize::A5,     QPageSize::B5,
                                                 QPageSize::Letter, QPageSize::Legal};

// The program's printer goes with the application, before Qt's printing
// support is unloaded.
void LiberaStampanteProgramma() {
  delete stampanteProgramma;
  // Resetting to null keeps StampanteProgramma from returning a dangling reference if it is called
  // again.
  stampanteProgramma = nullptr;
}

}  // namespace

QPrinter& StampanteProgramma() {
  if (stampanteProgramma == nullptr) {
    stampanteProgramma = new QPrinter(QPrinter::HighResolution);
    // Registered only once, because it sits inside the null check; Qt runs post routines when the
    // QCoreApplication is destroyed.
    qAddPostRoutine(LiberaStampanteProgramma);
    // Without printers Qt writes PDF; the program's lists call that "PDF".
    if (stampanteProgramma->printerName().isEmpty()) {
      stampanteProgramma->setOutputFormat(QPrinter::PdfFormat);
    }
  }
  return *stampanteProgramma;
}

QStringList ElencoStampanti() {
  QStringList nomi = QPrinterInfo::availablePrinterNames();
  // PDF is always last, and RiempiStampanti relies on this when it uses row count() - 1 as the PDF
  // entry.
  nomi << QString::fromLatin1(kStampantePdf);
  return nomi;
}

bool EPdf(const QString& nome) {
  return nome == QLatin1String(kStampantePdf);
}

QString StampanteCorrente() {
  const QPrinter& p = StampanteProgramma();
  // The name alone is not enough: a printer set to PDF output, or one removed from the system
  // after it was chosen, reports "PDF". For example, if "Ufficio" is uninstalled, the result
  // becomes "PDF".
  if (p.outputFormat() == QPrinter::NativeFormat && !p.printerName().isEmpty() &&
      QPrinterInfo::availablePrinterNames().contains(p.printerName())) {
    return p.printerName();
  }
  return QString::fromLatin1(kStampantePdf);
}

void ImpostaStampanteCorrente(const QString& nome) {
  QPrinter& p = StampanteProgramma();
  // The paper the user set up stays with the new printer.
  const QPageLayout pagina = p.pageLayout();
  if (EPdf(nome)) {
    p.setOutputFormat(QPrinter::PdfFormat);
  } else {
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(nome);
  }
  p.setPageLayout(pagina);
}

void RiempiStampanti(QComboBox& combo) {
  // Blocks signals such as currentIndexChanged while the combo is cleared and refilled, so
  // connected handlers never see the empty or temporary states; signals resume when blocco goes
  // out of scope.
  const QSignalBlocker blocco(&combo);
  combo.clear();
  combo.addItems(ElencoStampanti());
  const int i = combo.findText(StampanteCorrente());
  // findText returns -1 when the current printer is not listed, and the fallback is the last row,
  // which is the PDF entry.
  combo.setCurrentIndex(i < 0 ? combo.count() - 1 : i);
  combo.setItemData(combo.count() - 1, QStringLiteral("Stampa su file PDF"), Qt::ToolTipRole);
}

void AggiornaTarature(T_TaraturaSchedine& taratura) {
  std::vector<std::string> nomi;
  // The calibration takes std::string names, so each listed name, PDF included, is converted.
  for (const QString& n : ElencoStampanti()) nomi.push_back(n.toStdString());
  taratura.AggiornaElenco(nomi);
}

void ConfiguraStampante(QPrinter& stampante, const QString& nome, bool paginaIntera) {
  // The paper comes from the program printer rather than from stampante, so what ImpostaStampante
  // set up applies to every job's separate QPrinter.
  const QPageLayout pagina = StampanteProgramma().pageLayout();
  if (EPdf(nome)) {
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setResolution(600);
  } else {
    stampante.setOutputFormat(QPrinter::NativeFormat);
    stampante.setPrinterName(nome);
  }
  stampante.setPageLayout(pagina);
  stampante.setFullPage(paginaIntera);
}

bool ChiediStampa(QWidget* parent, QPrinter& stampante, const QString& nome,
                  const QString& cartellaDocumenti, const TSceltaFile& scelta) {
  if (EPdf(nome)) {
    TDialogoFile d;
    d.Salvataggio = true;
    d.Titolo = QStringLiteral("Salva la Stampa in PDF");
    d.Filtro = QStringLiteral("Documenti PDF (*.pdf)");
    d.Estensione = QStringLiteral("pdf");
    d.Cartella = cartellaDocumenti;
    d.NomeOggetto = QStringLiteral("SalvaPdf");
    d.SoloQt = true;
    // Without a scelta function, the program's own file dialog asks for the name.
    QString file = scelta ? scelta(parent, d) : ScegliFile(parent, d);
    // An empty answer means the user cancelled, and nothing is configured.
    if (file.isEmpty()) return false;
    // The suffix test ignores case: "conti" becomes "conti.pdf", "conti.PDF" stays as it is, and
    // "conti.txt" becomes "conti.txt.pdf".
    if (QFileInfo(file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
      file += QStringLiteral(".pdf");
    }
    // Existence is checked after the suffix is added, so the question concerns the file that will
    // actually be written; any answer but Yes cancels.
    if (QFileInfo::exists(file) &&
        MessaggioProgramma(parent, TipoMessaggio::Conferma,
                           QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? "),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
      return false;
    }
    // Set again here because stampante may have been configured for a native printer.
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(file);
    return true;
  }
  // QPrintDialog edits stampante in place, so the user's choices reach the job directly.
  QPrintDialog dialogo(&stampante, parent);
  dialogo.setObjectName(QStringLiteral("DialogoStampa"));
  if (dialogo.exec() != QDialog::Accepted) return false;
  // Only a native printer choice is copied back to the program printer; if the dialog switched the
  // output to a file, the program printer stays as it was.
  if (stampante.outputFormat() == QPrinter::NativeFormat) {
    ImpostaStampanteCorrente(stampante.printerName());
  }
  return true;
}

QString FilePdfSuccessivo(const QString& primo, int n) {
  const QFileInfo f(primo);
  // completeBaseName drops only the last suffix, so "/doc/stampa.pdf" with n = 2 gives
  // "/doc/stampa (2).pdf" in the same folder.
  return f.dir().filePath(f.completeBaseName() + QStringLiteral(" (%1).").arg(n) + f.suffix());
}

bool SalvaConfigurazione(QWidget* parent, TContestoProgramma& contesto) {
  std::string errore;
  if (contesto.Configurazione.Salva(TConfigurazione::NomeFile(contesto.Cartelle.Configurazione),
                                    contesto.Archivio, &errore)) {
    return true;
  }
  MessaggioProgramma(parent, TipoMessaggio::Errore,
                     QStringLiteral("Impossibile Salvare la Configurazione"));
  return false;
}

void ImpostaStampante(QWidget* parent) {
  QPrinter& stampante = StampanteProgramma();
  // For a real printer, Qt's page set-up dialog edits stampante itself and applies the changes
  // only when accepted, so the result of exec needs no check.
  if (stampante.outputFormat() == QPrinter::NativeFormat) {
    QPageSetupDialog dialogo(&stampante, parent);
    dialogo.setObjectName(QStringLiteral("ImpostaStampante"));
    dialogo.setWindowTitle(QStringLiteral("Imposta Stampante"));
    dialogo.exec();
    return;
  }
  // Qt's page set-up serves printers only: the paper of a PDF file is
  // chosen here.
  QDialog dialogo(parent);
  dialogo.setObjectName(QStringLiteral("ImpostaStampante"));
  dialogo.setWindowTitle(QStringLiteral("Imposta Stampante"));
  auto* formato = new QComboBox(&dialogo);
  formato->setObjectName(QStringLiteral("ComboFormato"));
  const QPageLayout attuale = stampante.pageLayout();
  for (QPageSize::PageSizeId id : kFormatiPdf) {
    // The size id is stored as item data so that it can be read back after OK.
    formato->addItem(QPageSize::name(id), static_cast<int>(id));
    // If the current size is not one of kFormatiPdf, the combo keeps its first item, A4.
    if (attuale.pageSize().id() == id) formato->setCurrentIndex(formato->count() - 1);
  }
  auto* verticale = new QRadioButton(QStringLiteral("&Verticale"), &dialogo);
  verticale->setObjectName(QStringLiteral("RadioVerticale"));
  auto* orizzontale = new QRadioButton(QStringLiteral("&Orizzontale"), &dialogo);
  orizzontale->setObjectName(QStringLiteral("RadioOrizzontale"));
  (attuale.orientation() == QPageLayout::Landscape ? orizzontale : verticale)->setChecked(true);
  auto* orientamento = new QHBoxLayout();
  orientamento->addWidget(verticale);
  orientamento->addWidget(orizzontale);
  auto* campi = new QFormLayout();
  campi->addRow(QStringLiteral("&Formato della carta"), formato);
  campi->addRow(QStringLiteral("Orientamento"), orientamento);
  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  // Giving dialogo to the layout installs it as the dialog's layout, so every widget and
  // sub-layout is owned by dialogo and freed when the function returns.
  auto* layout = new QVBoxLayout(&dialogo);
  layout->addWidget(new QLabel(QStringLiteral("Stampa su file PDF"), &dialogo));
  layout->addLayout(campi);
  layout->addWidget(pulsanti);
  // Cancelling leaves the printer untouched; size and orientation are applied only after OK.
  if (dialogo.exec() != QDialog::Accepted) return;
  stampante.setPageSize(
      QPageSize(static_cast<QPageSize::PageSizeId>(formato->currentData().toInt())));
  stampante.setPageOrientation(orizzontale->isChecked() ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
}

QString TestoNonDisponibile() {
  return QStringLiteral("Non ancora disponibile in questa versione");
}

}  // namespace calvendo::ui
