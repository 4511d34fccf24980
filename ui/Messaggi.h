// The program's message box: modal, centred, with the captions and button
// texts of the program ("Attenzione", "&Si", "Annulla", ...).
#pragma once

#include <QMessageBox>
#include <QString>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "model/Progresso.h"

namespace calvendo::ui {

enum class TipoMessaggio { Attenzione, Errore, Informazione, Conferma };

// Shows the box and returns the button pressed. Questions use Yes|No or
// Yes|No|Cancel; plain notices use one text and "OK". predefinito: the
// button that Enter presses (Qt's choice when NoButton).
QMessageBox::StandardButton MessaggioProgramma(
    QWidget* parent, TipoMessaggio tipo, const QString& testo,
    QMessageBox::StandardButtons pulsanti = QMessageBox::Ok,
    QMessageBox::StandardButton predefinito = QMessageBox::NoButton);

// The caption of a message box of that kind.
QString TitoloMessaggio(TipoMessaggio tipo);

// Model messages shown as message boxes.
class TAvvisiFinestra final : public IAvvisi {
 public:
  explicit TAvvisiFinestra(QWidget* parent = nullptr) : parent_(parent) {}
  void Mostra(TipoAvviso tipo, std::string_view testo) override;
  // A "Conferma" box with Yes and No.
  bool Chiedi(std::string_view domanda) override;

 private:
  QWidget* parent_;
};

// Messages of the model raised on a worker thread, which may not open a
// message box: kept in order and handed on once the work is over.
class TAvvisiDifferiti final : public IAvvisi {
 public:
  // domande: who answers the questions of the work (on the window thread,
  // while the worker waits); null answers Yes.
  explicit TAvvisiDifferiti(IAvvisi* domande = nullptr) : domande_(domande) {}
  void Mostra(TipoAvviso tipo, std::string_view testo) override;
  bool Chiedi(std::string_view domanda) override;
  // Hands every kept message to destinazione (none when it is null) and
  // forgets them.
  void Consegna(IAvvisi* destinazione);

 private:
  IAvvisi* domande_;
  std::mutex mutex_;
  std::vector<std::pair<TipoAvviso, std::string>> avvisi_;
};

}  // namespace calvendo::ui
