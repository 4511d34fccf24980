// The library editor "Editor di Condizioni Preset" and its entry editor.
// The editor works on its own copy of the library, read again from the
// library file; "OK" writes the copy to the file (the previous file stays
// whole when the writing fails) and only then hands it to the system's
// preset condition. "Annulla" leaves both as they were.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "conditions/CondizioniPreset.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace calvendo {
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

// "Aggiungi una condizione" / "Modifica la condizione": the kind of the entry,
// its label and its settings (the condition's own dialog).
class TFormVocePreset : public QDialog {
  Q_OBJECT
 public:
  // voce: the entry edited, null for a new one. etichettaLibera: whether a
  // label may be used (no other entry bears it).
  TFormVocePreset(TContestoProgramma& contesto, T_GestoreCondizionamenti& gestore,
                  const T_Preset_Elem* voce, std::function<bool(const QString&)> etichettaLibera,
                  QWidget* parent = nullptr);
  ~TFormVocePreset() override;

  // The working condition: its kind and settings as the user left them.
  T_Cond_Common& Condizione() const { return *lavoro_; }
  std::unique_ptr<T_Cond_Common> PrendiCondizione() { return std::move(lavoro_); }
  // The label, at most 50 characters.
  QString Etichetta() const;

  QComboBox* Tipo() const { return tipo_; }
  QLineEdit* Nome() const { return nome_; }
  QPushButton* PulsanteModifica() const { return modifica_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 public slots:
  // Refuses an empty label and a label another entry bears.
  void accept() override;

 private:
  void CambiaTipo(int indice);
  void Modifica();

  TContestoProgramma& contesto_;
  T_GestoreCondizionamenti& gestore_;
  std::function<bool(const QString&)> etichettaLibera_;
  std::vector<TTipoVocePreset> tipi_;
  std::unique_ptr<T_Cond_Common> lavoro_;
  QComboBox* tipo_ = nullptr;
  QLineEdit* nome_ = nullptr;
  QPushButton* modifica_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

class TFormListaPreset : public QDialog {
  Q_OBJECT
 public:
  TFormListaPreset(TContestoProgramma& contesto, T_CondizioniPreset_Common& preset,
                   QWidget* parent = nullptr);
  ~TFormListaPreset() override;

  // The library being edited.
  T_CondizioniPreset_Common& Libreria() const { return *lavoro_; }
  // The row chosen, -1 for none.
  int RigaScelta() const;
  void ScegliRiga(int riga);
  // "OK" wrote the library.
  bool Salvato() const { return salvato_; }
  // Redraws the grid from the library (after changing it from outside).
  void Aggiorna(int riga);

  QTableWidget* Griglia() const { return griglia_; }
  QPushButton* PulsanteAggiungi() const { return aggiungi_; }
  QPushButton* PulsanteModifica() const { return modifica_; }
  QPushButton* PulsanteElimina() const { return elimina_; }
  QToolButton* PulsanteSu() const { return su_; }
  QToolButton* PulsanteGiu() const { return giu_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 public slots:
  // "OK": writes the library to its file; a failure is shown and the window
  // stays open.
  void accept() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Aggiungi();
  void Modifica();
  void Elimina();
  void Sposta(int verso);
  void AggiornaPulsanti();
  bool EtichettaLibera(const QString& etichetta, int esclusa) const;

  TContestoProgramma& contesto_;
  T_CondizioniPreset_Common& preset_;
  std::unique_ptr<T_CondizioniPreset_Common> lavoro_;
  bool salvato_ = false;
  QTableWidget* griglia_ = nullptr;
  QPushButton* aggiungi_ = nullptr;
  QPushButton* modifica_ = nullptr;
  QPushButton* elimina_ = nullptr;
  QToolButton* su_ = nullptr;
  QToolButton* giu_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

}  // namespace calvendo::ui
