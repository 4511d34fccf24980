// "Seleziona la schedina": the ready-made tickets of the maker's list, one a
// row ("Concorso", "Data", file); "OK" or a double click takes the selected
// one, "Annulla" none.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "online/Aggiornamenti.h"

class QPushButton;
class QTableWidget;

namespace calvendo::ui {

class TFormSelezionaSchedina : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSelezionaSchedina(const std::vector<TSchedinaInternet>& schedine,
                                  QWidget* parent = nullptr);

  QTableWidget* Tabella() const { return tabella_; }
  QPushButton* Ok() const { return ok_; }
  // The file name of the ticket chosen (empty before "OK").
  const std::string& Scelta() const { return scelta_; }

  void accept() override;

 private:
  std::vector<TSchedinaInternet> schedine_;
  QTableWidget* tabella_;
  QPushButton* ok_;
  std::string scelta_;
};

}  // namespace calvendo::ui
