/*
 * The manager owns bars and large buttons as its direct Qt children and tells views, through
 * signals, what to recalculate and repaint. BeginUpdate and EndUpdate nest by a counter. While an
 * update is open, BarChanged only marks bars and a child removal only sets a flag; the outermost
 * EndUpdate then emits the deferred recalculations, followed by a repaint of all bar areas. The
 * font is either the stored font or the application's QMenu font, and it is applied again when the
 * application font changes. revision_ goes up on every change to a bar, a child or the font.
 */
#include "bar_manager.h"

#include "bar.h"
#include "forms/image_list.h"
#include "large_button.h"

#include <QApplication>
#include <QChildEvent>

#include <algorithm>
#include <utility>

namespace ribbon {

TdxBarManager::TdxBarManager(QObject* owner) : TNonVisualComponent(owner), font_(storedFont_.ToQFont()) {
    // A change of the application font is announced to the application object only.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// Set first, so ChildRemoved events that arrive during teardown start no recalculation.
TdxBarManager::~TdxBarManager() { destroying_ = true; }

QFont TdxBarManager::WantedFont() const {
    return useSystemFont_ ? QApplication::font("QMenu") : storedFont_.ToQFont();
}

void TdxBarManager::SetFont(const QFont& font) {
    // Pixel and point sizes are compared separately, so a change in either one alone still counts
    // and emits FontChanged.
    if (font == font_ && font.pixelSize() == font_.pixelSize() && font.pointSizeF() == font_.pointSizeF()) return;
    font_ = font;
    ++revision_;
    emit FontChanged();
}

void TdxBarManager::StoredFontChanged() {
    // The stored font applies only while the system font is off; during loading, Loaded applies
    // whichever font is wanted.
    if (!IsLoading() && !useSystemFont_) SetFont(WantedFont());
}

void TdxBarManager::SetUseSystemFont(bool use) {
    if (use == useSystemFont_) return;
    useSystemFont_ = use;
    if (!IsLoading()) SetFont(WantedFont());
}

void TdxBarManager::RefreshFont() {
    if (!IsLoading()) SetFont(WantedFont());
}

void TdxBarManager::SetImages(forms::TCustomImageList* images) {
    if (images == images_) return;
    images_ = images;
    ImagesChanged();
}

void TdxBarManager::SetLargeImages(forms::TCustomImageList* images) {
    if (images == largeImages_) return;
    largeImages_ = images;
    ImagesChanged();
}

// Inside its own bracket each bar is only marked, so all of them are recalculated together at the
// outermost EndUpdate, or later if an outer bracket is still open.
void TdxBarManager::ImagesChanged() {
    if (IsLoading()) return;
    BeginUpdate();
    for (TdxBar* bar : Bars()) BarChanged(bar);
    EndUpdate();
}

QList<TdxBar*> TdxBarManager::Bars() const { return findChildren<TdxBar*>(Qt::FindDirectChildrenOnly); }

QList<TdxBarLargeButton*> TdxBarManager::Items() const {
    return findChildren<TdxBarLargeButton*>(Qt::FindDirectChildrenOnly);
}

TdxBar* TdxBarManager::BarByName(const QString& name) const {
    for (TdxBar* bar : Bars())
        if (bar->objectName() == name) return bar;
    return nullptr;
}

TdxBarLargeButton* TdxBarManager::ItemByName(const QString& name) const {
    // Matching ignores case, so when two items differ only in case, the first child in order wins.
    if (name.isEmpty()) return nullptr;
    for (TdxBarLargeButton* item : Items())
        if (item->objectName().compare(name, Qt::CaseInsensitive) == 0) return item;
    return nullptr;
}

void TdxBarManager::BeginUpdate() { ++updateCount_; }

void TdxBarManager::EndUpdate(bool recalculate) {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0) return;
    // The pending state is taken before any signal is emitted, so a slot that opens another
    // bracket or changes a bar starts from a fresh set. The QPointer entries skip bars deleted
    // during the bracket. Example: Begin, Begin, changes to A, A and B, End (count 1, nothing
    // emitted), End, which emits A, then B, then the repaint. With recalculate false, the pending
    // work is dropped but the repaint is still emitted.
    const QList<QPointer<TdxBar>> marked = std::exchange(marked_, {});
    const bool removed = std::exchange(childRemoved_, false);
    if (recalculate) {
        for (const QPointer<TdxBar>& bar : marked)
            if (bar) emit BarRecalculated(bar);
        if (removed) emit BarRecalculated(nullptr);
    }
    emit BarAreasRepaintRequested();
}

// True while the manager itself or any direct child bar is still loading.
bool TdxBarManager::ContentLoading() const {
    if (IsLoading()) return true;
    const QList<TdxBar*> bars = Bars();
    return std::any_of(bars.begin(), bars.end(), [](const TdxBar* bar) { return bar->IsLoading(); });
}

void TdxBarManager::BarChanged(TdxBar* bar) {
    ++revision_;
    if (IsUpdating()) {
        if (!marked_.contains(bar)) marked_.append(bar);
        return;
    }
    emit BarRecalculated(bar);
}

void TdxBarManager::ItemSizeChanged(TdxBarLargeButton* item) {
    // Only the bars that link to the resized item are recalculated.
    for (TdxBar* bar : Bars())
        if (bar->LinksTo(item)) BarChanged(bar);
}

void TdxBarManager::ItemAppearanceChanged(TdxBarLargeButton* item) {
    // Inside a bracket the closing repaint of every area covers it.
    if (!IsUpdating()) emit ItemRepaintRequested(item);
}

void TdxBarManager::NotifyItemClicked(TdxBarLargeButton* item) { emit ItemClicked(item); }

void TdxBarManager::addBarArea(TdxRibbon* ribbon) { barAreas_.append(ribbon); }

void TdxBarManager::removeBarArea(TdxRibbon* ribbon) { barAreas_.removeOne(ribbon); }

void TdxBarManager::Loaded() {
    TNonVisualComponent::Loaded();
    // Applied here because StoredFontChanged and SetUseSystemFont skip the font while loading.
    SetFont(WantedFont());
    emit LoadingFinished();
}

bool TdxBarManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationFontChange && watched == QCoreApplication::instance()) RefreshFont();
    return TNonVisualComponent::eventFilter(watched, event);
}

void TdxBarManager::childEvent(QChildEvent* event) {
    // A bar or item deleted at run time: links and groups pointing at it are now empty.
    if (event->type() == QEvent::ChildRemoved && !destroying_ && !IsLoading()) {
        ++revision_;
        if (IsUpdating())
            childRemoved_ = true;
        else
            emit BarRecalculated(nullptr);
    }
    TNonVisualComponent::childEvent(event);
}

}  // namespace ribbon
