// Placing and sizing the program's windows on the desktop: a window opened
// over the main window sits in its middle, and a window is never narrower
// than the title its title bar has to show.
#pragma once

#include <QString>

class QWidget;

namespace calvendo::ui {

// Moves the top-level window finestra so that its frame is centred on the
// frame of riferimento, kept inside the desktop area of riferimento's screen.
void CentraSullaFinestra(QWidget* finestra, const QWidget* riferimento);

// A width at which a window's title bar shows titolo whole beside the
// window manager's buttons.
int LarghezzaPerTitolo(const QString& titolo);

// Widens finestra (when it may be widened) to LarghezzaPerTitolo of its title.
void AllargaPerTitolo(QWidget* finestra);

}  // namespace calvendo::ui
