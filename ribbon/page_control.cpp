/*
 * Provides a page control that draws its own tab row and shows one child page at a time. Each
 * TcxTabSheet registers with its parent control when built and unregisters when destroyed; pages_
 * keeps that order, which is also the order of the tabs. Selection runs through SetActivePage,
 * which while loading only records the page and otherwise raises OnPageChanging, hides the other
 * pages, repaints the tab row, emits pageShown and raises OnChange; loaded() then shows the
 * recorded page. Tab positions are recomputed on each call from the captions' text widths in the
 * current font.
 */
#include "ribbon/page_control.h"

#include "forms/raise_event.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ribbon {

TcxTabSheet::TcxTabSheet(TcxPageControl* pageControl) : forms::TControl(pageControl) {
    setAutoFillBackground(true);
    pageControl->addPage(this);
}

TcxTabSheet::~TcxTabSheet() {
    // While the page control itself is being destroyed this finds no page control, as it should.
    if (TcxPageControl* control = pageControl()) control->removePage(this);
}

void TcxTabSheet::SetCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    // The whole control repaints, since a caption's width moves every tab after it.
    if (TcxPageControl* control = pageControl()) control->update();
}

TcxPageControl* TcxTabSheet::pageControl() const { return qobject_cast<TcxPageControl*>(parentWidget()); }

TcxPageControl::TcxPageControl(QWidget* parent) : forms::TControl(parent) {
    setFocusPolicy(Qt::TabFocus);
    measureTabRow();
}

// Recomputed on FontChange; pages start this far down unless tabs are hidden.
void TcxPageControl::measureTabRow() { tabRowHeight_ = QFontMetrics(font()).height() + kTabRowPadding; }

TcxTabSheet* TcxPageControl::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[index] : nullptr;
}

void TcxPageControl::addPage(TcxTabSheet* page) {
    pages_ << page;
    layOutPages();
}

void TcxPageControl::removePage(TcxTabSheet* page) {
    pages_.removeOne(page);
    // Removing the selected page leaves no page selected; no other page is chosen or shown.
    if (active_ == page) active_ = nullptr;
}

int TcxPageControl::activePageIndex() const { return active_ ? static_cast<int>(pages_.indexOf(active_)) : -1; }

void TcxPageControl::SetActivePage(TcxTabSheet* page) {
    // A page that belongs to another control is treated as null, which deselects.
    if (page && !pages_.contains(page)) page = nullptr;
    if (page == active_) return;
    // While loading no events fire and nothing is shown; loaded() calls showOnly.
    if (isLoading()) {
        active_ = page;
        return;
    }
    // OnPageChanging still sees the old active page; OnChange sees the new one.
    forms::raiseEvent(onPageChanging_, this);
    active_ = page;
    showOnly(page);
    // tabRect(-1) is the whole tab row, as both the old and the new tab change their look.
    update(tabRect(-1));
    emit pageShown(page);
    forms::raiseEvent(onChange_, this);
}

void TcxPageControl::setActivePageIndex(int index) { SetActivePage(page(index)); }

void TcxPageControl::showOnly(TcxTabSheet* page) {
    // With a null page every page is hidden and the page area is left empty.
    for (TcxTabSheet* other : std::as_const(pages_))
        if (other != page) other->hide();
    if (page) {
        page->setGeometry(pageRect());
        page->raise();
        page->show();
        page->update();
    }
}

void TcxPageControl::SetHideTabs(bool hide) {
    if (hideTabs_ == hide) return;
    hideTabs_ = hide;
    // Hidden tabs cannot be switched from the keyboard, so the control stops taking focus.
    setFocusPolicy(hide ? Qt::NoFocus : Qt::TabFocus);
    layOutPages();
    update();
}

// With tabs hidden the page fills the control; otherwise it starts below the tab row.
QRect TcxPageControl::pageRect() const { return hideTabs_ ? rect() : rect().adjusted(0, tabRowHeight_, 0, 0); }

QRect TcxPageControl::tabRect(int index) const {
    if (hideTabs_) return {};
    // A negative index asks for the whole tab row.
    if (index < 0) return QRect(0, 0, width(), tabRowHeight_);
    const QFontMetrics metrics(font());
    int left = kTabRowInset;
    // Tab i starts at kTabRowInset plus the widths of tabs 0 to i-1, each width being its
    // caption's advance plus kTabCaptionPadding; the second tab starts at kTabRowInset + first
    // caption width + kTabCaptionPadding.
    for (int i = 0; i < pageCount(); ++i) {
        const int w = metrics.horizontalAdvance(pages_[i]->Caption()) + kTabCaptionPadding;
        if (i == index) return QRect(left, kTabRowInset, w, tabRowHeight_ - kTabRowInset);
        left += w;
    }
    // An index past the last page gives an empty rect.
    return {};
}

void TcxPageControl::layOutPages() {
    const QRect area = pageRect();
    for (TcxTabSheet* page : std::as_const(pages_)) page->setGeometry(area);
}

void TcxPageControl::loaded() {
    forms::TControl::loaded();
    showOnly(active_);
}

void TcxPageControl::resizeEvent(QResizeEvent* event) {
    forms::TControl::resizeEvent(event);
    layOutPages();
}

void TcxPageControl::paintEvent(QPaintEvent*) {
    if (hideTabs_) return;
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(0, tabRowHeight_ - 1, width(), tabRowHeight_ - 1);
    for (int i = 0; i < pageCount(); ++i) {
        const QRect tab = tabRect(i);
        const bool selected = pages_[i] == active_;
        // The selected tab is filled 2 pixels higher and 1 pixel lower, so it covers the separator
        // line beneath it and joins the page.
        painter.fillRect(tab.adjusted(0, selected ? -2 : 0, 0, selected ? 1 : 0),
                         selected ? pal.color(QPalette::Window) : pal.color(QPalette::Button).darker(104));
        painter.setPen(pal.color(QPalette::Mid));
        // Qt strokes a rect one pixel beyond its width and height, so -1 keeps unselected tabs
        // inside their rect; the selected one keeps its height, moving its bottom edge off the
        // separator it covers.
        painter.drawRect(tab.adjusted(0, selected ? -2 : 0, -1, selected ? 0 : -1));
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(tab, Qt::AlignCenter, pages_[i]->Caption());
    }
}

void TcxPageControl::mousePressEvent(QMouseEvent* event) {
    // While tabs are hidden every tabRect is empty, so no click selects a page.
    for (int i = 0; i < pageCount(); ++i)
        if (tabRect(i).contains(event->position().toPoint())) {
            setActivePageIndex(i);
            return;
        }
    forms::TControl::mousePressEvent(event);
}

bool TcxPageControl::event(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        measureTabRow();
        // The tab row height follows the font and the pages move with it; the event still goes on
        // to the base class.
        layOutPages();
    }
    // Ctrl+Tab is a focus key to Qt, so it is caught before keyPressEvent would see it.
    if (event->type() == QEvent::KeyPress && !hideTabs_ && pageCount() > 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const int step = key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier ? -1 : 1;
            // Wraps around: with 3 pages and page 2 active, Ctrl+Tab gives (2+1+3)%3 = 0; with
            // none active qMax starts from 0, so Ctrl+Shift+Tab gives (0-1+3)%3 = 2.
            setActivePageIndex((qMax(0, activePageIndex()) + step + pageCount()) % pageCount());
            return true;
        }
    }
    return forms::TControl::event(event);
}

}  // namespace ribbon
