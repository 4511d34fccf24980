// "Analisi storica dei Segni": the per-box frequencies and delays of the
// archive, signs of matches 1-12 on one page, exact scores of 13-15 on the other.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <QToolButton>

#include "archive/ArchivioColonne.h"
#include "archive/FreqRitSegni.h"
#include "archive/RicercaConcorso.h"

class QTabWidget;

namespace calvendo::ui {

class TFormAnalisiStorica : public QDialog {
  Q_OBJECT
 public:
  // Computes the table over the contests the window accepts.
  TFormAnalisiStorica(const T_ArchivioColonne& archivio, const T_RicercaConcorso& classe,
                      QWidget* parent = nullptr);

  QTableWidget* GrigliaSegni() const { return grigliaSegni_; }
  QTableWidget* GrigliaRisultati() const { return grigliaRisultati_; }
  QToolButton* PulsanteSegno(int i) const { return segni_[i]; }      // "1", "X", "2"
  QToolButton* PulsantePartita(int i) const { return partite_[i]; }  // "13", "14", "15"
  QTabWidget* Pagine() const { return pagine_; }
  int ConcorsiUtili() const { return concorsiUtili_; }

 private:
  void MostraSegno(unsigned segno);
  void MostraPartita(int partita);
  void RigaValori(QTableWidget* g, int riga, const TBloccoValore& v);

  T_FreqRitSegni tabella_;
  int concorsiUtili_ = 0;
  QTabWidget* pagine_;
  QTableWidget* grigliaSegni_;
  QTableWidget* grigliaRisultati_;
  QToolButton* segni_[3];
  QToolButton* partite_[3];
};

// The buttons of a grid page that print or export it: "Stampa tabella"
// opens the "Stampa Tabella" window on the grid (the printed title is titolo,
// or the window's title when titolo is empty); "Esporta in excel" saves the
// grid as a spreadsheet.
QWidget* PulsantiStampaEsporta(QTableWidget* griglia, QWidget* parent,
                               const QString& titolo = QString());

}  // namespace calvendo::ui
