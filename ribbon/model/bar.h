#pragma once
// A bar: a named, ordered list of links to the manager's items. On a ribbon a
// bar is shown as a group; docking and floating do not exist here, so the
// settings for them are accepted by the layout and ignored.

#include "forms/component.h"
#include "ribbon/model/large_button.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace ribbon {

class TdxBarManager;

struct TdxBarItemLink {
    QString itemName;  // as stored; resolved against the manager's items without regard to case
    QPointer<TdxBarLargeButton> item;
    bool beginGroup = false;
    bool visible = true;

    bool isShown() const;
};

class TdxBar : public forms::TNonVisualComponent {
    Q_OBJECT
public:
    explicit TdxBar(TdxBarManager* manager);

    TdxBarManager* BarManager() const;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool UseOwnFont() const { return useOwnFont_; }
    void SetUseOwnFont(bool own) { useOwnFont_ = own; }

    const QList<TdxBarItemLink>& ItemLinks() const { return links_; }
    // Adds a link by item name; it is resolved by resolveLinks() (at the latest in loaded()).
    void addLink(const QString& itemName, bool beginGroup = false, bool visible = true);
    void addLink(TdxBarLargeButton* item, bool beginGroup = false, bool visible = true);
    void setLinkBeginGroup(int index, bool beginGroup);
    void setLinkVisible(int index, bool visible);
    // Resolves link `index` by name; false when the manager has no such item.
    bool resolveLink(int index);
    void resolveLinks();
    bool linksTo(const TdxBarLargeButton* item) const;

    void loaded() override;

private:
    void changed();
    const TdxBarItemLink& checkedLink(int index) const;

    QString caption_;
    bool visible_ = true;
    bool useOwnFont_ = false;
    QList<TdxBarItemLink> links_;
};

}  // namespace ribbon
