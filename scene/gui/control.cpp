// Control: registration of the GUI base class.
#include "scene/gui/control.h"

void Control::_bind_methods() {
}
