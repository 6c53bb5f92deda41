#pragma once
// The bar manager: owns the bars and the items (its QObject children, in
// creation order), the font they are shown in and the image lists. Bar areas —
// here the ribbons linked to it — follow it through its signals.
//
// Update bracket: between beginUpdate() and the matching endUpdate(), a bar that
// needs recalculating is only marked and bar areas hold their repaints; the
// outermost endUpdate() recalculates the marked bars once and asks every bar area
// to repaint once. revision() grows with every change a bar area must lay out
// again, so an area that already laid out the current state can skip the
// recalculation that follows. Each linked ribbon enters itself in barAreas(),
// so what shows a bar or an item is found from the bar or the item.

#include "forms/component.h"
#include "forms/font.h"
#include "forms/pictures/image_list.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/large_button.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace ribbon {

class TdxRibbon;

class TdxBarManager : public forms::TNonVisualComponent {
    Q_OBJECT
public:
    explicit TdxBarManager(QObject* owner);
    ~TdxBarManager() override;

    // The font bars and items are shown in: the system's menu font while UseSystemFont.
    QFont Font() const { return font_; }
    forms::TFont& storedFont() { return storedFont_; }
    void storedFontChanged();
    bool UseSystemFont() const { return useSystemFont_; }
    void SetUseSystemFont(bool use);
    // Re-reads the system font after the platform reported a change; a no-op when it is the same.
    void refreshFont();

    forms::TCustomImageList* Images() const { return images_; }
    void SetImages(forms::TCustomImageList* images);
    forms::TCustomImageList* LargeImages() const { return largeImages_; }
    void SetLargeImages(forms::TCustomImageList* images);

    QStringList categoryNames() const { return categories_; }
    void setCategoryNames(const QStringList& names) { categories_ = names; }
    QList<int> categoryItemsVisibles() const { return categoryItemsVisibles_; }
    void setCategoryItemsVisibles(const QList<int>& values) { categoryItemsVisibles_ = values; }
    QList<bool> categoryVisibles() const { return categoryVisibles_; }
    void setCategoryVisibles(const QList<bool>& values) { categoryVisibles_ = values; }

    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }
    // Nothing is ever saved; the settings are kept only so the layout reads back as written.
    bool StoreInRegistry() const { return storeInRegistry_; }
    void SetStoreInRegistry(bool store) { storeInRegistry_ = store; }
    bool StoreInIniFile() const { return storeInIniFile_; }
    void SetStoreInIniFile(bool store) { storeInIniFile_ = store; }

    QList<TdxBar*> bars() const;
    // The manager or one of its bars is still being read from the layout.
    bool contentLoading() const;
    QList<TdxBarLargeButton*> items() const;
    // Bars are found by exact name (as ribbon groups name them), items without regard to case.
    TdxBar* barByName(const QString& name) const;
    TdxBarLargeButton* itemByName(const QString& name) const;

    void beginUpdate();
    void endUpdate(bool recalculate = true);
    bool isUpdating() const { return updateCount_ > 0; }
    quint64 revision() const { return revision_; }
    // The ribbons linked to it, in the order they linked.
    const QList<TdxRibbon*>& barAreas() const { return barAreas_; }

    // Called by bars and items.
    void barChanged(TdxBar* bar);
    void itemSizeChanged(TdxBarLargeButton* item);
    void itemAppearanceChanged(TdxBarLargeButton* item);
    void notifyItemClicked(TdxBarLargeButton* item);
    // Called by a ribbon as it links to the manager and as it unlinks or goes.
    void addBarArea(TdxRibbon* ribbon);
    void removeBarArea(TdxRibbon* ribbon);

    void loaded() override;

signals:
    void itemClicked(ribbon::TdxBarLargeButton* item);
    // A bar's content or visibility changed and its area must lay it out again;
    // null when a bar or item was deleted.
    void barRecalculated(ribbon::TdxBar* bar);
    // One item's look changed (down, enabled); its area repaints just that item.
    void itemRepaintRequested(ribbon::TdxBarLargeButton* item);
    // The outermost endUpdate(): every bar area repaints once.
    void barAreasRepaintRequested();
    void fontChanged();
    // The manager has been read from the layout: its font is final.
    void loadingFinished();

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetFont(const QFont& font);
    QFont wantedFont() const;
    void imagesChanged();

    forms::TFont storedFont_;
    QFont font_;
    bool useSystemFont_ = false;
    QPointer<forms::TCustomImageList> images_;
    QPointer<forms::TCustomImageList> largeImages_;
    QStringList categories_;
    QList<int> categoryItemsVisibles_;
    QList<bool> categoryVisibles_;
    bool showHint_ = true;
    bool storeInRegistry_ = false;
    bool storeInIniFile_ = false;

    int updateCount_ = 0;
    quint64 revision_ = 0;
    QList<TdxRibbon*> barAreas_;
    QList<QPointer<TdxBar>> marked_;
    bool childRemoved_ = false;
    bool destroying_ = false;
};

}  // namespace ribbon
