// "Esportazione Archivio": a range of contests, from a first to a last one
// (each a year and a contest number), written as a text file, a column file,
// an Excel workbook or a CSV file.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "archive/EsportaArchivio.h"
#include "ui/DialogoFile.h"

class QLabel;
class QRadioButton;
class QSpinBox;

namespace calvendo {
class T_ArchivioColonne;
}

namespace calvendo::ui {

class TFormEsportazioneArchivio : public QDialog {
  Q_OBJECT
 public:
  // cartella: the folder the file dialog opens in (the column-files folder).
  TFormEsportazioneArchivio(const T_ArchivioColonne& archivio, QString cartella,
                            QWidget* parent = nullptr);

  QSpinBox* Anno1() const { return anno1_; }
  QSpinBox* Numero1() const { return numero1_; }
  QSpinBox* Anno2() const { return anno2_; }
  QSpinBox* Numero2() const { return numero2_; }
  QRadioButton* Formato(TFormatoEsportazione f) const;
  TIntervalloConcorsi Intervallo() const;

  // Asks for the file and writes it; true when written.
  bool Esporta();

  // The file chosen by the user, empty when the dialog was cancelled. Tests
  // replace it to answer the dialog.
  std::function<QString(QWidget*, const TDialogoFile&)> SceltaFile;

 private:
  void AggiornaConteggio();

  const T_ArchivioColonne& archivio_;
  QString cartella_;
  QSpinBox* anno1_;
  QSpinBox* numero1_;
  QSpinBox* anno2_;
  QSpinBox* numero2_;
  QRadioButton* formati_[4];
  QLabel* conteggio_;
};

}  // namespace calvendo::ui
