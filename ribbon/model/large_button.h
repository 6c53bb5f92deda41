#pragma once
// A large bar button: the only kind of bar item this program has. It belongs to
// a bar manager (its QObject parent) and is shown wherever a bar links it.

#include "forms/component.h"
#include "forms/layout_context.h"

#include <QString>

namespace ribbon {

class TdxBarManager;

enum class TdxBarItemVisible { ivNever = 0, ivInCustomizing = 1, ivAlways = 2 };
enum class TdxBarButtonStyle { bsDefault, bsChecked };

class TdxBarLargeButton : public forms::TNonVisualComponent {
    Q_OBJECT
public:
    explicit TdxBarLargeButton(TdxBarManager* manager);

    TdxBarManager* BarManager() const;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }
    int Category() const { return category_; }
    void SetCategory(int category) { category_ = category; }

    TdxBarButtonStyle ButtonStyle() const { return style_; }
    void SetButtonStyle(TdxBarButtonStyle style);
    // 0: not grouped; buttons of one non-zero index form a radio group.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    // Only a checked button can be down; a stored Down waits for the style, whatever order they come in.
    bool Down() const { return down_ && style_ == TdxBarButtonStyle::bsChecked; }
    void SetDown(bool down);

    int LargeImageIndex() const { return largeImageIndex_; }
    // Also sets ImageIndex while SyncImageIndex is on.
    void SetLargeImageIndex(int index);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    bool SyncImageIndex() const { return syncImageIndex_; }
    void SetSyncImageIndex(bool sync) { syncImageIndex_ = sync; }

    TdxBarItemVisible Visible() const { return visible_; }
    void SetVisible(TdxBarItemVisible visible);
    // Whether links to it are shown; customising never happens in this program.
    bool isShown() const { return visible_ == TdxBarItemVisible::ivAlways; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const forms::NotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(forms::NotifyEvent handler) { onClick_ = std::move(handler); }

    // What a click does: toggles Down for a checked button, tells the manager, runs OnClick.
    void click();

private:
    TdxBarLargeButton* downGroupMate() const;
    void repaint();

    QString caption_;
    QString hint_;
    int category_ = 0;
    TdxBarButtonStyle style_ = TdxBarButtonStyle::bsDefault;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
    int largeImageIndex_ = -1;
    int imageIndex_ = -1;
    bool syncImageIndex_ = true;
    TdxBarItemVisible visible_ = TdxBarItemVisible::ivAlways;
    bool enabled_ = true;
    forms::NotifyEvent onClick_;
};

}  // namespace ribbon
