#pragma once
// The ribbon layer's classes for the layout reader, after the forms layer's:
// TdxRibbon, TdxRibbonTab, TdxRibbonStatusBar, TdxBarManager, TdxBar,
// TdxBarLargeButton, TcxImageList, TdxCustomRibbonForm and the page control;
// registering them installs what assistive technology sees of them too.

namespace forms {
class ClassRegistry;
}

namespace ribbon {

void registerRibbonClasses(forms::ClassRegistry& registry);

}  // namespace ribbon
