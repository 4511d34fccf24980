// Enter on a list or grid of a dialog opens its current item, as a double
// click does, and goes no further: the dialog's default button is not
// pressed as well.
#pragma once

class QAbstractItemView;

namespace calvendo::ui {

void AttivaConInvio(QAbstractItemView* vista);

}  // namespace calvendo::ui
