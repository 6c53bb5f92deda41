#pragma once
// The ribbon layer's classes for the layout reader: TdxRibbon, TdxRibbonTab,
// TdxRibbonStatusBar, TdxBarManager, TdxBar, TdxBarLargeButton and
// TcxImageList. Needs TControl and TCustomImageList registered first.

namespace forms {
class ClassRegistry;
}

namespace ribbon {

void RegisterRibbonClasses(forms::ClassRegistry& registry);

}  // namespace ribbon
