/*
 * Keeps the manager's font, image lists and update bracket, and turns changes from bars and items
 * into signals that bar areas act on. Bars and items are its direct QObject children; bars are
 * matched by exact name, items without regard to case. Inside a beginUpdate/endUpdate bracket a
 * changed bar is only added to marked_ and a removed child only sets childRemoved_; the outermost
 * endUpdate emits one barRecalculated per surviving marked bar, one with null for removals, then
 * one repaint request. revision_ rises on each bar change, font change and child removal.
 */
#include "ribbon/model/bar_manager.h"

#include "forms/pictures/image_list.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/large_button.h"

#include <QApplication>
#include <QChildEvent>

#include <algorithm>
#include <utility>

namespace ribbon {

// font_ is built from storedFont_, which is declared before it, so the stored font is already
// constructed here.
TdxBarManager::TdxBarManager(QObject* owner) : TNonVisualComponent(owner), font_(storedFont_.toQFont()) {
    // A change of the application font is announced to the application object only.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// Set first so that childEvent reports nothing while the manager is being torn down.
TdxBarManager::~TdxBarManager() { destroying_ = true; }

// With UseSystemFont the application's font for the QMenu class is used, otherwise the stored
// font.
QFont TdxBarManager::wantedFont() const { return useSystemFont_ ? QApplication::font("QMenu") : storedFont_.toQFont(); }

void TdxBarManager::SetFont(const QFont& font) {
    // A font counts as unchanged only if it equals font_ and has the same pixel and point sizes;
    // anything else raises revision_ and emits fontChanged.
    if (font == font_ && font.pixelSize() == font_.pixelSize() && font.pointSizeF() == font_.pointSizeF()) return;
    font_ = font;
    ++revision_;
    emit fontChanged();
}

void TdxBarManager::storedFontChanged() {
    // While UseSystemFont the stored font is not the one shown, so its changes are applied only
    // when it is in use.
    if (!isLoading() && !useSystemFont_) SetFont(wantedFont());
}

void TdxBarManager::SetUseSystemFont(bool use) {
    if (use == useSystemFont_) return;
    useSystemFont_ = use;
    if (!isLoading()) SetFont(wantedFont());
}

void TdxBarManager::refreshFont() {
    if (!isLoading()) SetFont(wantedFont());
}

void TdxBarManager::SetImages(forms::TCustomImageList* images) {
    if (images == images_) return;
    images_ = images;
    imagesChanged();
}

void TdxBarManager::SetLargeImages(forms::TCustomImageList* images) {
    if (images == largeImages_) return;
    largeImages_ = images;
    imagesChanged();
}

void TdxBarManager::imagesChanged() {
    if (isLoading()) return;
    // One bracket around all bars, so each is recalculated once at endUpdate and the areas repaint
    // once.
    beginUpdate();
    for (TdxBar* bar : bars()) barChanged(bar);
    endUpdate();
}

QList<TdxBar*> TdxBarManager::bars() const { return findChildren<TdxBar*>(Qt::FindDirectChildrenOnly); }

QList<TdxBarLargeButton*> TdxBarManager::items() const {
    return findChildren<TdxBarLargeButton*>(Qt::FindDirectChildrenOnly);
}

TdxBar* TdxBarManager::barByName(const QString& name) const {
    for (TdxBar* bar : bars())
        if (bar->objectName() == name) return bar;
    return nullptr;
}

TdxBarLargeButton* TdxBarManager::itemByName(const QString& name) const {
    // An empty name never matches, not even an item without an objectName.
    if (name.isEmpty()) return nullptr;
    for (TdxBarLargeButton* item : items())
        if (item->objectName().compare(name, Qt::CaseInsensitive) == 0) return item;
    return nullptr;
}

void TdxBarManager::beginUpdate() { ++updateCount_; }

void TdxBarManager::endUpdate(bool recalculate) {
    // An endUpdate without a matching beginUpdate is ignored, so the count never goes negative.
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0) return;
    // marked_ and childRemoved_ are taken and cleared before any signal goes out, so a handler
    // that opens a new bracket starts from an empty state.
    const QList<QPointer<TdxBar>> marked = std::exchange(marked_, {});
    const bool removed = std::exchange(childRemoved_, false);
    if (recalculate) {
        // Bars deleted inside the bracket have null QPointers and are skipped; their removal is
        // covered by the null signal.
        for (const QPointer<TdxBar>& bar : marked)
            if (bar) emit barRecalculated(bar);
        if (removed) emit barRecalculated(nullptr);
    }
    // The repaint request goes out even when recalculate is false.
    emit barAreasRepaintRequested();
}

bool TdxBarManager::contentLoading() const {
    if (isLoading()) return true;
    const QList<TdxBar*> bars = this->bars();
    return std::any_of(bars.begin(), bars.end(), [](const TdxBar* bar) { return bar->isLoading(); });
}

void TdxBarManager::barChanged(TdxBar* bar) {
    ++revision_;
    if (isUpdating()) {
        // A bar changed several times in one bracket is marked once.
        if (!marked_.contains(bar)) marked_.append(bar);
        return;
    }
    emit barRecalculated(bar);
}

void TdxBarManager::itemSizeChanged(TdxBarLargeButton* item) {
    // Only bars that link the item are recalculated; with three bars of which one links it, one
    // barRecalculated is emitted.
    for (TdxBar* bar : bars())
        if (bar->linksTo(item)) barChanged(bar);
}

void TdxBarManager::itemAppearanceChanged(TdxBarLargeButton* item) {
    // Inside a bracket the closing repaint of every area covers it.
    if (!isUpdating()) emit itemRepaintRequested(item);
}

void TdxBarManager::notifyItemClicked(TdxBarLargeButton* item) { emit itemClicked(item); }

void TdxBarManager::addBarArea(TdxRibbon* ribbon) { barAreas_.append(ribbon); }

void TdxBarManager::removeBarArea(TdxRibbon* ribbon) { barAreas_.removeOne(ribbon); }

void TdxBarManager::loaded() {
    TNonVisualComponent::loaded();
    SetFont(wantedFont());
    emit loadingFinished();
}

bool TdxBarManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationFontChange && watched == QCoreApplication::instance()) refreshFont();
    return TNonVisualComponent::eventFilter(watched, event);
}

void TdxBarManager::childEvent(QChildEvent* event) {
    // A bar or item deleted at run time: links and groups pointing at it are now empty.
    if (event->type() == QEvent::ChildRemoved && !destroying_ && !isLoading()) {
        ++revision_;
        if (isUpdating())
            childRemoved_ = true;
        else
            emit barRecalculated(nullptr);
    }
    TNonVisualComponent::childEvent(event);
}

}  // namespace ribbon
