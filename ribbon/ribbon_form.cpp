/*
 * Registers TdxCustomRibbonForm as a class named "TdxCustomRibbonForm" deriving from "TForm", then
 * the page control's classes.
 */
#include "ribbon_form.h"

#include "page_control.h"

namespace ribbon {

void registerRibbonFormClasses(forms::ClassRegistry& registry) {
    registry.registerClass<TdxCustomRibbonForm>(QStringLiteral("TdxCustomRibbonForm"), QStringLiteral("TForm"));
    registerPageControlClasses(registry);
}

}  // namespace ribbon
