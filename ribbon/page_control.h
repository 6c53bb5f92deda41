#pragma once
// The view area: a page control whose pages cover its client area below an
// optional tab row. With HideTabs the row goes, every page covers the whole
// control and the control's own keyboard page switching (Ctrl+Tab) is off, so
// only the program changes the page. A page brought to the front in the active
// window is announced to a listening screen reader by what it shows.

#include "forms/class_registry.h"
#include "forms/control.h"
#include "forms/layout_context.h"

#include <QList>

namespace ribbon {

class TcxPageControl;

class TcxTabSheet : public forms::TControl {
    Q_OBJECT
public:
    explicit TcxTabSheet(TcxPageControl* pageControl);
    ~TcxTabSheet() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    TcxPageControl* pageControl() const;

private:
    QString caption_;
    int imageIndex_ = -1;
};

class TcxPageControl : public forms::TControl {
    Q_OBJECT
public:
    explicit TcxPageControl(QWidget* parent);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    TcxTabSheet* page(int index) const;

    TcxTabSheet* ActivePage() const { return active_; }
    void SetActivePage(TcxTabSheet* page);
    int activePageIndex() const;
    // 0 .. pageCount()-1 selects that page; any other index leaves no page shown.
    void setActivePageIndex(int index);

    bool HideTabs() const { return hideTabs_; }
    void SetHideTabs(bool hide);

    // The pages' area: the whole control when the tabs are hidden, else below the tab row.
    QRect pageRect() const;
    QRect tabRect(int index) const;
    int tabRowHeight() const { return tabRowHeight_; }

    // OnPageChanging runs before the shown page changes, OnChange after; neither runs while loading
    // or when the page asked for is the one shown.
    void SetOnPageChanging(forms::NotifyEvent handler) { onPageChanging_ = std::move(handler); }
    void SetOnChange(forms::NotifyEvent handler) { onChange_ = std::move(handler); }

    void loaded() override;

signals:
    // Another page is shown, by the user's doing or a handler's (not while loading).
    void pageShown(ribbon::TcxTabSheet* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TcxTabSheet;
    void addPage(TcxTabSheet* page);
    void removePage(TcxTabSheet* page);
    void layOutPages();
    void showOnly(TcxTabSheet* page);
    void measureTabRow();

    // The tab row's sizes beyond its caption text, at text height 13 a 24-pixel row.
    static constexpr int kTabRowPadding = 11;
    static constexpr int kTabCaptionPadding = 16;
    static constexpr int kTabRowInset = 2;

    QList<TcxTabSheet*> pages_;
    TcxTabSheet* active_ = nullptr;
    bool hideTabs_ = false;
    int tabRowHeight_ = 0;
    forms::NotifyEvent onPageChanging_;
    forms::NotifyEvent onChange_;
};

}  // namespace ribbon
