#pragma once
// The main window's own layout (main_window/form1.layout, embedded here as in the
// program) read into a window of the ribbon layer's class, which stands in for
// TForm1 under its name and publishes handlers of its own: a recorder for the view
// pair's OnClick and a show handler that changes nothing.

#include "ribbon/look/ribbon_layout.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_form.h"
#include "ribbon/ribbon_surface.h"
#include "ribbon/status_bar.h"

#include <QStringList>

#include <memory>

namespace ribbon_test {

// The text of main_window/form1.layout.
QString mainWindowLayout();

// `text` with its one occurrence of `from` replaced by `to`; throws std::logic_error when
// `from` is not there exactly once, so an edit cannot miss a changed layout unnoticed.
QString replacedOnce(QString text, const QString& from, const QString& to);

struct TestRibbon {
    std::unique_ptr<ribbon::TdxCustomRibbonForm> form;
    ribbon::TdxRibbon* ribbon = nullptr;
    ribbon::TdxBarManager* manager = nullptr;
    ribbon::TdxRibbonStatusBar* statusBar = nullptr;
    // One line per OnClick of the view pair: "<sender> design=<0|1> msi=<0|1>", Down as seen by the handler.
    QStringList clicks;

    ribbon::TdxBarLargeButton* button(const QString& caption) const;
    ribbon::TdxBar* bar(const QString& caption) const;
    ribbon::TdxRibbonTab* tab(const QString& caption) const;
};

// Reads `text`, whose root must be a TForm1, into a new window; throws what the reader throws.
std::unique_ptr<TestRibbon> loadTestRibbon(const QString& text = mainWindowLayout());

// What the last layout pass shows.
QStringList groupCaptions(const ribbon::RibbonLayout& layout);
QStringList buttonCaptions(const ribbon::GroupBox& group);
const ribbon::GroupBox& groupNamed(const ribbon::RibbonLayout& layout, const QString& caption);
QRect buttonRect(const ribbon::TdxRibbon& ribbon, const ribbon::TdxBarLargeButton* button);

// The end of the hint's delay on `surface`, brought forward: when the delay runs, at its full length,
// it is fired now and true returned; otherwise nothing happens and false is returned.
bool fireHintDelay(ribbon::RibbonSurface& surface);

}  // namespace ribbon_test
