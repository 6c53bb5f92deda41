#pragma once
// A window holding the main window's ribbon, bars and buttons, read through the
// layout reader from the same declarations, with an image list of plain
// coloured squares made here instead of the shipped artwork.

#include "forms/form.h"
#include "ribbon/bar.h"
#include "ribbon/bar_manager.h"
#include "ribbon/large_button.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_layout.h"
#include "ribbon/ribbon_tab.h"
#include "ribbon/status_bar.h"

#include <QStringList>

#include <memory>

namespace ribbon_test {

// A PNG sheet of `count` 32 x 32 squares, each a different colour.
QByteArray TestIconsPng(int count = 5);

// The declarations; `images` is the Bitmap value of the image list.
QString TestLayoutText(const QString& images = {});

struct TestRibbon {
    std::unique_ptr<forms::TForm> form;
    ribbon::TdxRibbon* ribbon = nullptr;
    ribbon::TdxBarManager* manager = nullptr;
    ribbon::TdxRibbonStatusBar* statusBar = nullptr;
    // One line per OnClick of the view pair: "<sender> design=<0|1> msi=<0|1>", Down as seen by the handler.
    QStringList clicks;

    ribbon::TdxBarLargeButton* Button(const QString& caption) const;
    ribbon::TdxBar* Bar(const QString& caption) const;
    ribbon::TdxRibbonTab* Tab(const QString& caption) const;
};

// Reads `text` into a new window 1022 pixels wide; throws what the reader throws.
std::unique_ptr<TestRibbon> LoadTestRibbon(const QString& text = TestLayoutText());

// What the last layout pass shows.
QStringList GroupCaptions(const ribbon::RibbonLayout& layout);
QStringList ButtonCaptions(const ribbon::GroupBox& group);
const ribbon::GroupBox& GroupNamed(const ribbon::RibbonLayout& layout, const QString& caption);
QRect ButtonRect(const ribbon::TdxRibbon& ribbon, const ribbon::TdxBarLargeButton* button);

}  // namespace ribbon_test
