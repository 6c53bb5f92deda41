#include "forms/pictures/graphic.h"

namespace forms {

// Out of line so the vtable has one home.
TGraphic::~TGraphic() = default;

}  // namespace forms
