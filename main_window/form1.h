#pragma once
// The main window: one field per component of its declared layout (in
// declaration order) and the two handlers that are all of the program's own logic.
//
// The window is built entirely from form1.layout; the handlers only react:
// FormShow brings the window from the layout's state into the design view
// before it is first drawn, and dxBarLargeButton6Click applies the view that the
// "Design" button's pressed state selects. Assistive technology asks the
// window what its two pictures are called (accessibleNameOf).

#include "forms/pictures/image_list.h"
#include "forms/pictures/picture_control.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/page_control.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_form.h"
#include "ribbon/status_bar.h"

namespace main_window {

class TForm1 : public ribbon::TdxCustomRibbonForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    ribbon::TdxRibbonTab* tdxrTab1 = nullptr;
    ribbon::TdxRibbon* tdxr = nullptr;
    ribbon::TdxBarManager* dxBarManager1 = nullptr;
    forms::TCustomImageList* cxImageList1 = nullptr;
    ribbon::TdxBar* dxBarManager1Bar1 = nullptr;
    ribbon::TdxBar* dxBarManager1Bar2 = nullptr;
    ribbon::TdxRibbonTab* tdxrTab2 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton1 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton2 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton3 = nullptr;
    ribbon::TdxBar* dxBarManager1Bar3 = nullptr;
    ribbon::TdxBar* dxBarManager1Bar4 = nullptr;
    ribbon::TdxBar* dxBarManager1Bar5 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton4 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton5 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton6 = nullptr;
    ribbon::TcxPageControl* cxPageControl1 = nullptr;
    ribbon::TcxTabSheet* cxTabSheet1 = nullptr;
    ribbon::TcxTabSheet* cxTabSheet2 = nullptr;
    ribbon::TdxRibbonStatusBar* dxRibbonStatusBar1 = nullptr;
    forms::TImage* Image1 = nullptr;
    forms::TImage* Image2 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton7 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton8 = nullptr;
    ribbon::TdxBar* dxBarManager1Bar6 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton9 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton10 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton11 = nullptr;
    ribbon::TdxBarLargeButton* dxBarLargeButton12 = nullptr;

    void dxBarLargeButton6Click(QObject* Sender);
    void FormShow(QObject* Sender);

    // The layout text the window is built from (embedded in the executable).
    static QString layoutText();

    // Each picture is named for the view it shows.
    QString accessibleNameOf(const QWidget* control) const override;

protected:
    // Test seam: builds a TForm1 from another layout text.
    TForm1(const QString& layout, QWidget* parent);

private:
    void bindFields();
};

// The one instance, stored before it is constructed.
extern TForm1* Form1;

}  // namespace main_window
