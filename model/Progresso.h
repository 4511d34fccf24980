// The small interface through which long computations of the model report
// progress and learn that the user wants them to stop. The windows implement
// it; the command-line tool and the tests use the do-nothing default or their
// own.
#pragma once

#include <string_view>

namespace calvendo {

class IProgresso {
 public:
  virtual ~IProgresso() = default;

  // A long operation begins; the caption names it ("Accorpamento in corso...").
  virtual void Inizia(std::string_view /*titolo*/) {}
  // Step (pass) number and percentage of the step done.
  virtual void Riporta(int /*passo*/, double /*percentuale*/) {}
  // Lets the interface handle what is pending (repaint, the stop button).
  // Called at regular points of the work, never once per column.
  virtual void ElaboraMessaggi() {}
  // True once the user asked to stop (closed the progress window, pressed
  // "Annulla").
  virtual bool Annullato() const { return false; }
  // The operation ended, however it ended.
  virtual void Termina() {}
};

// How the model shows a message to the user; the windows show a message box,
// the command-line tool writes to stderr.
enum class TipoAvviso { Attenzione, Errore, Informazione };

class IAvvisi {
 public:
  virtual ~IAvvisi() = default;
  virtual void Mostra(TipoAvviso tipo, std::string_view testo) = 0;
  // A Yes/No question; true for Yes. Without a user to ask (the command-line
  // tool) the answer is Yes.
  virtual bool Chiedi(std::string_view /*domanda*/) { return true; }
};

}  // namespace calvendo
