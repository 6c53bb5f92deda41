#include "form1.h"

#include "forms/exception.h"
#include "forms/layout_reader.h"
#include "ribbon/ribbon_classes.h"

#include <QFile>

namespace main_window {

TForm1* Form1 = nullptr;

namespace {

const forms::ClassRegistry& Registry() {
    static const forms::ClassRegistry* registry = [] {
        auto* r = new forms::ClassRegistry;
        ribbon::RegisterRibbonClasses(*r);
        r->Register<TForm1>(QStringLiteral("TForm1"), QStringLiteral("TdxCustomRibbonForm"));
        return r;
    }();
    return *registry;
}

// Closes an update bracket however the handler leaves, so that a failing step
// cannot leave the ribbon frozen.
template <class T>
class UpdateBracket {
public:
    explicit UpdateBracket(T* target) : target_(target) { target_->BeginUpdate(); }
    ~UpdateBracket() { target_->EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    T* target_;
};

// The bar a group of the tab shows. A group whose name matched no bar shows none; that is
// reported as an error rather than followed into a crash.
ribbon::TdxBar* BarOfGroup(const ribbon::TdxRibbonTab* tab, int position) {
    ribbon::TdxBar* bar = tab->Groups()->Item(position)->ToolBar();
    if (!bar)
        throw forms::Exception(QStringLiteral("Group %1 of the tab '%2' shows no bar.").arg(position).arg(tab->Caption()));
    return bar;
}

template <class T>
void Bind(QObject* form, T*& field, const char* name) {
    field = form->findChild<T*>(QLatin1String(name));
    if (!field) throw forms::Exception(QStringLiteral("The layout has no component '%1' of the declared class.").arg(QLatin1String(name)));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(LayoutText(), parent) {}

TForm1::TForm1(const QString& layout, QWidget* parent) : ribbon::TdxCustomRibbonForm(parent) {
    forms::PublishedMethods methods;
    methods.Add(QStringLiteral("dxBarLargeButton6Click"), [this](QObject* sender) { dxBarLargeButton6Click(sender); });
    methods.Add(QStringLiteral("FormShow"), [this](QObject* sender) { FormShow(sender); });
    forms::ReadLayout(this, {layout, &Registry(), QStringLiteral("TForm1"), &methods});
    BindFields();
    // Assistive technology names each picture for the view it shows.
    Image1->setAccessibleName(QStringLiteral("Design view"));
    Image2->setAccessibleName(QStringLiteral("MSI view"));
}

QString TForm1::LayoutText() {
    QFile file(QStringLiteral(":/layout/form1.layout"));
    if (!file.open(QIODevice::ReadOnly)) throw forms::Exception(QStringLiteral("The window's layout is missing from the program."));
    return QString::fromUtf8(file.readAll());
}

void TForm1::BindFields() {
    Bind(this, tdxrTab1, "tdxrTab1");
    Bind(this, tdxr, "tdxr");
    Bind(this, dxBarManager1, "dxBarManager1");
    Bind(this, cxImageList1, "cxImageList1");
    Bind(this, dxBarManager1Bar1, "dxBarManager1Bar1");
    Bind(this, dxBarManager1Bar2, "dxBarManager1Bar2");
    Bind(this, tdxrTab2, "tdxrTab2");
    Bind(this, dxBarLargeButton1, "dxBarLargeButton1");
    Bind(this, dxBarLargeButton2, "dxBarLargeButton2");
    Bind(this, dxBarLargeButton3, "dxBarLargeButton3");
    Bind(this, dxBarManager1Bar3, "dxBarManager1Bar3");
    Bind(this, dxBarManager1Bar4, "dxBarManager1Bar4");
    Bind(this, dxBarManager1Bar5, "dxBarManager1Bar5");
    Bind(this, dxBarLargeButton4, "dxBarLargeButton4");
    Bind(this, dxBarLargeButton5, "dxBarLargeButton5");
    Bind(this, dxBarLargeButton6, "dxBarLargeButton6");
    Bind(this, cxPageControl1, "cxPageControl1");
    Bind(this, cxTabSheet1, "cxTabSheet1");
    Bind(this, cxTabSheet2, "cxTabSheet2");
    Bind(this, dxRibbonStatusBar1, "dxRibbonStatusBar1");
    Bind(this, Image1, "Image1");
    Bind(this, Image2, "Image2");
    Bind(this, dxBarLargeButton7, "dxBarLargeButton7");
    Bind(this, dxBarLargeButton8, "dxBarLargeButton8");
    Bind(this, dxBarManager1Bar6, "dxBarManager1Bar6");
    Bind(this, dxBarLargeButton9, "dxBarLargeButton9");
    Bind(this, dxBarLargeButton10, "dxBarLargeButton10");
    Bind(this, dxBarLargeButton11, "dxBarLargeButton11");
    Bind(this, dxBarLargeButton12, "dxBarLargeButton12");
}

void TForm1::dxBarLargeButton6Click(QObject* /*Sender*/) {
    using ribbon::TdxBarItemVisible;
    const UpdateBracket managerUpdate(dxBarManager1);  // recalculates the bars when it closes
    const UpdateBracket ribbonUpdate(tdxr);
    BarOfGroup(tdxrTab2, 1)->SetVisible(dxBarLargeButton6->Down());
    BarOfGroup(tdxrTab2, 2)->SetVisible(!dxBarLargeButton6->Down());
    if (dxBarLargeButton6->Down()) {
        dxBarLargeButton10->SetVisible(TdxBarItemVisible::ivNever);
        dxBarLargeButton8->SetVisible(TdxBarItemVisible::ivNever);
    } else {
        dxBarLargeButton10->SetVisible(TdxBarItemVisible::ivAlways);
        dxBarLargeButton8->SetVisible(TdxBarItemVisible::ivAlways);
    }
    cxPageControl1->SetActivePageIndex(dxBarLargeButton6->Down() ? 0 : 1);
}

void TForm1::FormShow(QObject* /*Sender*/) {
    cxPageControl1->SetHideTabs(true);
    dxBarLargeButton6Click(nullptr);
}

}  // namespace main_window
