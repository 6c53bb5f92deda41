#pragma once

#include "forms/form.h"

namespace ribbon {

// The window class a ribbon lives in. The ribbon here never draws into the
// window's frame, so the window keeps the system's own caption and frame and
// this class adds nothing to a form but its name.
class TdxCustomRibbonForm : public forms::TForm {
    Q_OBJECT
public:
    explicit TdxCustomRibbonForm(QWidget* parent = nullptr) : forms::TForm(parent) {}
};

}  // namespace ribbon
