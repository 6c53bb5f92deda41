#pragma once

#include "forms/class_registry.h"

namespace forms {

// Registers TImage (on TControl, which must be registered first) and
// TCustomImageList (a base only: the ribbon layer adds the creatable list).
void registerPictureClasses(ClassRegistry& registry);

}  // namespace forms
