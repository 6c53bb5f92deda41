#include "ribbon_form.h"

#include "page_control.h"

namespace ribbon {

void RegisterRibbonFormClasses(forms::ClassRegistry& registry) {
    registry.Register<TdxCustomRibbonForm>(QStringLiteral("TdxCustomRibbonForm"), QStringLiteral("TForm"));
    RegisterPageControlClasses(registry);
}

}  // namespace ribbon
