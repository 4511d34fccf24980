// "Alias Nomi Squadre": the user's own aliases of the teams of one nation.
#pragma once

class QWidget;

namespace calvendo {
class TGestoreCampionati;
}

namespace calvendo::ui {

// Shows the window modally for the nation of `gestore`; the user's aliases
// edited there are stored in the manager's team names and written to the
// nation's user alias file when the window closes. A failed write is
// reported and the manager keeps the edits.
void ApriAliasSquadre(TGestoreCampionati& gestore, QWidget* parent);

}  // namespace calvendo::ui
