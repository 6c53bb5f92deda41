/*
 * Builds the main window from layout text and connects its two handlers. The constructor registers
 * the handlers by name and has the layout reader create every component through a class registry
 * that holds the ribbon classes plus TForm1. It then binds each declared field to the created
 * child of the same name and throws forms::Exception on the first one missing, so every field is
 * non-null once construction returns. The Design button's handler shows one of two bars on the
 * second tab, shows or hides two buttons and picks a page, all inside update brackets. FormShow
 * hides the page tabs and runs that handler once.
 */
#include "main_window/form1.h"

#include "forms/exception.h"
#include "forms/layout_reader.h"
#include "forms/milestone.h"
#include "ribbon/ribbon_classes.h"

#include <QFile>

namespace main_window {

TForm1* Form1 = nullptr;

namespace {

// Built on the first call and never freed, so the registry stays valid for every window built
// later, including test windows; the static initializer runs only once even if two threads call
// this together.
const forms::ClassRegistry& registry() {
    static const forms::ClassRegistry* registry = [] {
        auto* r = new forms::ClassRegistry;
        ribbon::registerRibbonClasses(*r);
        r->registerClass<TForm1>(QStringLiteral("TForm1"), QStringLiteral("TdxCustomRibbonForm"));
        return r;
    }();
    return *registry;
}

// Closes an update bracket however the handler leaves, so that a failing step
// cannot leave the ribbon frozen.
template <class T>
class UpdateBracket {
public:
    // The update begins here and ends in the destructor, so an exception thrown between them still
    // closes it; target must be non-null and outlive the bracket.
    explicit UpdateBracket(T* target) : target_(target) { target_->beginUpdate(); }
    ~UpdateBracket() { target_->endUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    T* target_;
};

// The bar a group of the tab shows. A group whose name matched no bar shows none; that is
// reported as an error rather than followed into a crash.
ribbon::TdxBar* barOfGroup(const ribbon::TdxRibbonTab* tab, int position) {
    // position is an index into the tab's groups, and ToolBar() is null for a group that shows no
    // bar.
    ribbon::TdxBar* bar = tab->Groups()->item(position)->ToolBar();
    if (!bar)
        throw forms::Exception(
            QStringLiteral("Group %1 of the tab '%2' shows no bar.").arg(position).arg(tab->Caption()));
    return bar;
}

template <class T>
void bind(QObject* form, T*& field, const char* name) {
    // findChild searches all descendants by object name and type T, so a component with the right
    // name but another class counts as absent.
    field = form->findChild<T*>(QLatin1String(name));
    if (!field)
        throw forms::Exception(
            QStringLiteral("The layout has no component '%1' of the declared class.").arg(QLatin1String(name)));
}

}  // namespace

// layoutText() runs before the delegated constructor, so a missing resource throws before any part
// of the window exists.
TForm1::TForm1(QWidget* parent) : TForm1(layoutText(), parent) {}

TForm1::TForm1(const QString& layout, QWidget* parent) : ribbon::TdxCustomRibbonForm(parent) {
    // Handlers are registered before reading because the layout names them as strings; each lambda
    // captures this, so it calls into this window only.
    forms::PublishedMethods methods;
    methods.add(QStringLiteral("dxBarLargeButton6Click"), [this](QObject* sender) { dxBarLargeButton6Click(sender); });
    methods.add(QStringLiteral("FormShow"), [this](QObject* sender) { FormShow(sender); });
    forms::readLayout(this, {layout, &registry(), QStringLiteral("TForm1"), &methods});
    // Binding has to follow reading, because the children exist only once the reader has created
    // them.
    bindFields();
    forms::milestone("window built");
}

QString TForm1::accessibleNameOf(const QWidget* control) const {
    // Matches by identity against the bound pictures; any other control gets an empty name.
    if (control == Image1) return QStringLiteral("Design view");
    if (control == Image2) return QStringLiteral("MSI view");
    return {};
}

QString TForm1::layoutText() {
    QFile file(QStringLiteral(":/layout/form1.layout"));
    if (!file.open(QIODevice::ReadOnly))
        throw forms::Exception(QStringLiteral("The window's layout is missing from the program."));
    // The resource is read as UTF-8, the same decoding the fuzzers use for their input.
    return QString::fromUtf8(file.readAll());
}

void TForm1::bindFields() {
    // The first missing component throws, and the fields after it stay null; the order follows the
    // declarations in form1.h.
    bind(this, tdxrTab1, "tdxrTab1");
    bind(this, tdxr, "tdxr");
    bind(this, dxBarManager1, "dxBarManager1");
    bind(this, cxImageList1, "cxImageList1");
    bind(this, dxBarManager1Bar1, "dxBarManager1Bar1");
    bind(this, dxBarManager1Bar2, "dxBarManager1Bar2");
    bind(this, tdxrTab2, "tdxrTab2");
    bind(this, dxBarLargeButton1, "dxBarLargeButton1");
    bind(this, dxBarLargeButton2, "dxBarLargeButton2");
    bind(this, dxBarLargeButton3, "dxBarLargeButton3");
    bind(this, dxBarManager1Bar3, "dxBarManager1Bar3");
    bind(this, dxBarManager1Bar4, "dxBarManager1Bar4");
    bind(this, dxBarManager1Bar5, "dxBarManager1Bar5");
    bind(this, dxBarLargeButton4, "dxBarLargeButton4");
    bind(this, dxBarLargeButton5, "dxBarLargeButton5");
    bind(this, dxBarLargeButton6, "dxBarLargeButton6");
    bind(this, cxPageControl1, "cxPageControl1");
    bind(this, cxTabSheet1, "cxTabSheet1");
    bind(this, cxTabSheet2, "cxTabSheet2");
    bind(this, dxRibbonStatusBar1, "dxRibbonStatusBar1");
    bind(this, Image1, "Image1");
    bind(this, Image2, "Image2");
    bind(this, dxBarLargeButton7, "dxBarLargeButton7");
    bind(this, dxBarLargeButton8, "dxBarLargeButton8");
    bind(this, dxBarManager1Bar6, "dxBarManager1Bar6");
    bind(this, dxBarLargeButton9, "dxBarLargeButton9");
    bind(this, dxBarLargeButton10, "dxBarLargeButton10");
    bind(this, dxBarLargeButton11, "dxBarLargeButton11");
    bind(this, dxBarLargeButton12, "dxBarLargeButton12");
}

// Sender is ignored, so FormShow can call this with nullptr. When Down() is true, the bar of group
// 1 shows, the bar of group 2 hides, buttons 10 and 8 are never shown and page 0 is selected; when
// false, each of these is reversed and page 1 is selected.
void TForm1::dxBarLargeButton6Click(QObject* /*Sender*/) {
    using ribbon::TdxBarItemVisible;
    const UpdateBracket managerUpdate(dxBarManager1);  // recalculates the bars when it closes
    // Locals are destroyed in reverse order, so the ribbon's update ends before the manager's,
    // whose closing then recalculates bars the ribbon has already taken back.
    const UpdateBracket ribbonUpdate(tdxr);
    barOfGroup(tdxrTab2, 1)->SetVisible(dxBarLargeButton6->Down());
    barOfGroup(tdxrTab2, 2)->SetVisible(!dxBarLargeButton6->Down());
    if (dxBarLargeButton6->Down()) {
        dxBarLargeButton10->SetVisible(TdxBarItemVisible::ivNever);
        dxBarLargeButton8->SetVisible(TdxBarItemVisible::ivNever);
    } else {
        dxBarLargeButton10->SetVisible(TdxBarItemVisible::ivAlways);
        dxBarLargeButton8->SetVisible(TdxBarItemVisible::ivAlways);
    }
    cxPageControl1->setActivePageIndex(dxBarLargeButton6->Down() ? 0 : 1);
}

// With the tabs hidden, the page can change only through the Design button; the call then applies
// the view for the button's state as it came from the layout.
void TForm1::FormShow(QObject* /*Sender*/) {
    cxPageControl1->SetHideTabs(true);
    dxBarLargeButton6Click(nullptr);
}

}  // namespace main_window
