// The column file (.Bcl) seen from the windows: choosing a file to load into a
// column list, loading it merged before a window shows the columns, and saving
// the system's columns ("Salva su Disco").
//
// The file dialogs are Qt's own dialogs (not the desktop's), named by object
// name, so that they look the same everywhere and can be driven in tests:
//   "SelezionaFileColonnare"  open dialog "Seleziona il File Colonnare"
//   "SalvaColonne"            save dialog "Salva le Colonne"
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "model/Cartelle.h"
#include "model/ListaColonne.h"

class QDialog;
class QWidget;

namespace calvendo::ui {

// Asks for an existing column file, starting in the Colonne folder. The chosen
// path, or empty when the user cancels.
QString ScegliFileColonnare(QWidget* parent, const TCartelle& cartelle);

// Asks for a column file and loads it into lista as it is (no merging). The
// chosen path; empty when the user cancels (the list is untouched) or when the
// file cannot be loaded ("Impossibile Caricare Il File Colonnare" is shown,
// the list is left empty or with the columns read before a read error). A
// trailing partial record is no error: the whole records are loaded.
QString CaricaDaFileConNome(QWidget* parent, T_GestoreListaColonne& lista,
                            const TCartelle& cartelle);

// What a loader put into a window's list, told just before the window shows:
// a merged list holds fewer columns than were read, and the window says both.
struct TColonneImpostate {
  // The chosen file's name without folder and extension (the slip printing
  // window prints it as the system's name); empty for columns from memory.
  QString NomeSistema;
  std::int64_t Lette = 0;      // columns read from the file or copied
  std::int64_t Accorpate = 0;  // columns after merging (Lette when none merged)
};

// The columns of a window as the user should read them: "19.024 colonne", or
// "19.024 colonne, 800 dopo l'accorpamento" when merging folded some.
QString TestoColonneAccorpate(std::int64_t lette, std::int64_t accorpate);

// Asks for a column file, loads it into lista, merges it and shows form
// modally (when form is not null). primaDiMostrare, when given, runs once the
// columns are ready, before form is shown. An empty file loads an empty list
// and shows nothing (true). False when the user cancels the file dialog, when
// the file cannot be opened ("Impossibile Caricare Il File Colonnare") and
// when the user stops the merge ("Annulla" of its progress window): the
// command is then over and nothing is shown.
bool ImpostaDaFile(QWidget* parent, T_GestoreListaColonne& lista, const TCartelle& cartelle,
                   QDialog* form,
                   const std::function<void(const TColonneImpostate&)>& primaDiMostrare = {});

// Copies the chain that starts at sorgente into lista, merges it and shows
// form modally (when not null), with primaDiMostrare as above. False, with
// nothing shown, when the user stops the merge.
bool ImpostaDaMemoria(T_GestoreListaColonne& lista, T_ListaColonne sorgente, QDialog* form,
                      const std::function<void(const TColonneImpostate&)>& primaDiMostrare = {});

// "Salva su Disco": asks for a file name ("Salva le Colonne", in the Colonne
// folder); when the file exists asks "Il File è già Presente su Disco. Vuoi
// Sovrascriverlo ?" and goes on only on Yes; writes the columns of lista. A
// failed write shows "Errore Durante la Scrittura del File Colonnare" and
// leaves any previous file as it was. True when the file was written.
bool SalvaColonneSuDisco(QWidget* parent, const T_GestoreListaColonne& lista,
                         const TCartelle& cartelle);

}  // namespace calvendo::ui
