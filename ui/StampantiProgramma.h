// The printers as the print windows see them.
//
// Every print window lists the printers of the system and, last, "PDF": a
// file written where the user says, which also works on a computer with no
// printer at all. The program keeps one printer of its own (the one "Imposta
// Stampante" sets up); the windows start from it and make the printer the
// user chooses the current one.
//
// Each listed printer has its own slip calibration, "PDF" included, so that
// slips written to a file come out where the calibrated printer would put
// them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/DialogoFile.h"

class QComboBox;
class QPrinter;
class QWidget;

namespace calvendo {
class T_TaraturaSchedine;
class TConfigurazione;
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

// The entry of the printer lists that writes a PDF file.
inline constexpr const char* kStampantePdf = "PDF";

// How a window asks for a file name: the program's file dialog unless a test
// answers (an empty answer cancels).
using TSceltaFile = std::function<QString(QWidget*, const TDialogoFile&)>;

// The program's printer.
QPrinter& StampanteProgramma();

// The installed printers, then "PDF".
QStringList ElencoStampanti();
bool EPdf(const QString& nome);

// The printer the program prints on now: the program printer's name when it
// is an installed printer, "PDF" otherwise.
QString StampanteCorrente();
// Makes nome the program's printer ("PDF": output to a file).
void ImpostaStampanteCorrente(const QString& nome);

// Fills a list with ElencoStampanti and selects the current printer.
void RiempiStampanti(QComboBox& combo);

// A calibration record for every listed printer that has none yet.
void AggiornaTarature(T_TaraturaSchedine& taratura);

// Sets up stampante for the printer nome, with the program printer's paper:
// an installed printer, or PDF output at 600 dots per inch (the dot of the
// slips' ink patterns). paginaIntera: positions count from the paper's
// corner, not from the printable area (slips, summary sheet).
void ConfiguraStampante(QPrinter& stampante, const QString& nome, bool paginaIntera);

// Before a print job: for "PDF" the save dialog "Salva la Stampa in PDF" (the
// file goes to the documents folder unless the user chooses otherwise), for a
// printer the print dialog. False when the user cancelled. A printer chosen
// in the print dialog becomes the current printer.
bool ChiediStampa(QWidget* parent, QPrinter& stampante, const QString& nome,
                  const QString& cartellaDocumenti, const TSceltaFile& scelta);

// The next file of a job written as several PDF documents: "nome (n).pdf"
// beside the first.
QString FilePdfSuccessivo(const QString& primo, int n);

// Writes the configuration file; a failure says "Impossibile Salvare la
// Configurazione". True when written.
bool SalvaConfigurazione(QWidget* parent, TContestoProgramma& contesto);

// The "Imposta Stampante" command: the page set-up of the program's printer.
void ImpostaStampante(QWidget* parent);

// The text of a command that has no window yet.
QString TestoNonDisponibile();

}  // namespace calvendo::ui
