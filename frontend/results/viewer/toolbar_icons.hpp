#pragma once
// The viewer's small picture buttons' pictures, drawn here so that they do
// not depend on the desktop's icon theme.
#include <QIcon>

namespace kestro::frontend::toolbar_icon {

QIcon openFile();
QIcon print();
// The copy pictures carry a strip of the map's colours: red-to-blue for the
// prediction (index 0), grey for its standard error (index 1).
QIcon copy(int index);
QIcon rescale();

}  // namespace kestro::frontend::toolbar_icon
