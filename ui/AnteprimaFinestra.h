// The preview of a window's pending settings with automatic recalculation:
// the system develops again with what the window shows, while the window
// stays alive (the recalculation runs on a worker behind an event loop).
//
// Nothing may store into the live objects the worker reads while it runs:
// a change made meanwhile is previewed once the running preview is over,
// and "OK" or "Annulla" pressed meanwhile are carried out afterwards.
#pragma once

#include <functional>
#include <utility>

namespace calvendo::ui {

class TAnteprimaFinestra {
 public:
  enum class Sospeso { Nulla, Ok, Annulla };

  bool InCorso() const { return inCorso_; }

  // Runs esegui now, again while changes arrived during the run; then the
  // "OK" or "Annulla" that waited for it, through chiudi.
  void Esegui(const std::function<void()>& esegui, const std::function<void(Sospeso)>& chiudi) {
    if (inCorso_) {
      daRifare_ = true;
      return;
    }
    do {
      daRifare_ = false;
      inCorso_ = true;
      struct TFine {
        bool& f;
        ~TFine() { f = false; }
      } fine{inCorso_};
      esegui();
    } while (daRifare_ && sospeso_ == Sospeso::Nulla);
    const Sospeso azione = std::exchange(sospeso_, Sospeso::Nulla);
    if (azione != Sospeso::Nulla) chiudi(azione);
  }

  // "OK" or "Annulla" while a preview runs: kept for its end (an "Annulla"
  // wins over an "OK"). True when it was kept.
  bool Rimanda(Sospeso azione) {
    if (!inCorso_) return false;
    if (sospeso_ != Sospeso::Annulla) sospeso_ = azione;
    return true;
  }

 private:
  bool inCorso_ = false;
  bool daRifare_ = false;
  Sospeso sospeso_ = Sospeso::Nulla;
};

}  // namespace calvendo::ui
