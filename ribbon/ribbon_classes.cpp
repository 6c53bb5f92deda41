/*
 * Teaches the forms layout reader the ribbon's classes: for each class name a layout may declare,
 * it gives a factory that builds the object under its parent and a table of property setters.
 * registerRibbonClasses is the only entry point; the register functions in the anonymous namespace
 * each fill part of the registry. Every factory checks its parent's type and throws LayoutError at
 * the node's position when it is wrong. Bar item links are stored by name at once but resolved
 * only through LoadContext::defer. Collections the program never fills must be empty, so a layout
 * that fills one fails instead of being partly read.
 */
#include "ribbon/ribbon_classes.h"

#include "forms/class_registry.h"
#include "forms/font.h"
#include "forms/layout_reader.h"
#include "forms/pictures/image_list.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/page_control.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_accessibility.h"
#include "ribbon/ribbon_form.h"
#include "ribbon/status_bar.h"

namespace ribbon {

namespace {

using forms::LayoutError;
using forms::LoadContext;
using forms::ObjectNode;
using forms::Value;

// qobject_cast returns null for a null parent as well as a wrong one, so both throw; `where`
// completes the message, e.g. "a TdxRibbonTab can only be declared inside a TdxRibbon".
template <class Parent>
Parent* parentAs(QObject* parent, const ObjectNode& node, const char* where) {
    if (auto* typed = qobject_cast<Parent*>(parent)) return typed;
    throw LayoutError(node.pos,
                      QStringLiteral("a %1 can only be declared inside %2").arg(node.className, QLatin1String(where)));
}

// isWidgetType has already been checked, so the plain static_cast cannot land on a non-widget; a
// null parent throws like a non-widget one.
QWidget* widgetParent(QObject* parent, const ObjectNode& node) {
    if (parent && parent->isWidgetType()) return static_cast<QWidget*>(parent);
    throw LayoutError(node.pos,
                      QStringLiteral("a %1 can only be declared inside a form or control").arg(node.className));
}

// The returned reference points into `value`, so it is valid only while that Value lives; a scalar
// or any other kind throws at the value's own position.
const QList<Value>& toList(const Value& value) {
    if (value.kind != Value::Kind::List) throw LayoutError(value.pos, QStringLiteral("expected a list in ( )"));
    return value.list;
}

// Calls `apply(property)` for each property of a collection item, rejecting names not in `known`.
template <class Apply>
void forEachItemProperty(const forms::CollectionItem& item, std::initializer_list<const char*> known, Apply apply) {
    // Each property is checked before it is applied, so an unknown name throws after the earlier
    // properties of the same item have already been applied; a repeated name is applied once per
    // occurrence.
    for (const forms::PropertyNode& property : item.properties) {
        bool found = false;
        for (const char* name : known)
            found = found || property.path.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        if (!found)
            throw LayoutError(property.pos, QStringLiteral("'%1' is not a property of this item").arg(property.path));
        apply(property);
    }
}

bool is(const forms::PropertyNode& property, const char* name) {
    return property.path.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Collections this program never fills: accepted empty, so a layout that does fill one is not silently misread.
template <class T>
void emptyCollection(forms::ClassBuilder<T>& builder, const QString& path) {
    // `path` is captured by value because the lambda runs during loading, long after
    // emptyCollection has returned.
    builder.property(path, [path](T&, const Value& v, LoadContext&) {
        if (!forms::toCollection(v).isEmpty())
            throw LayoutError(v.pos, QStringLiteral("%1 must be empty here").arg(path));
    });
}

// Each chained call binds one layout property name to a TdxRibbon setter, and Align is read only
// to validate its name.
void registerRibbon(forms::ClassRegistry& registry) {
    auto ribbon = registry.registerClass<TdxRibbon>(
        QStringLiteral("TdxRibbon"), QStringLiteral("TControl"),
        [](QObject* parent, const ObjectNode& node) -> QObject* { return new TdxRibbon(widgetParent(parent, node)); });
    ribbon.reference<TdxBarManager>(QStringLiteral("BarManager"), &TdxRibbon::SetBarManager)
        .string(QStringLiteral("ColorSchemeName"), &TdxRibbon::SetColorSchemeName)
        .boolean(QStringLiteral("TabStop"), &TdxRibbon::SetTabStop)
        .boolean(QStringLiteral("ShowTabHeaders"), &TdxRibbon::SetShowTabHeaders)
        .boolean(QStringLiteral("ShowTabGroups"), &TdxRibbon::SetShowTabGroups)
        .boolean(QStringLiteral("SupportNonClientDrawing"), &TdxRibbon::SetSupportNonClientDrawing)
        // A ribbon is always at the top, whatever the layout says.
        .enumeration<forms::TAlign>(QStringLiteral("Align"), [](TdxRibbon&, forms::TAlign) {},
                                    {{"alNone", forms::TAlign::alNone},
                                     {"alTop", forms::TAlign::alTop},
                                     {"alBottom", forms::TAlign::alBottom},
                                     {"alLeft", forms::TAlign::alLeft},
                                     {"alRight", forms::TAlign::alRight},
                                     {"alClient", forms::TAlign::alClient}});

    auto tab = registry.registerClass<TdxRibbonTab>(
        QStringLiteral("TdxRibbonTab"), QString(), [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxRibbonTab(parentAs<TdxRibbon>(parent, node, "a TdxRibbon"));
        });
    // Each Groups item appends a new group in layout order, and only ToolbarName may be set on it;
    // an item with no properties still adds a group.
    tab.string(QStringLiteral("Caption"), &TdxRibbonTab::SetCaption)
        .boolean(QStringLiteral("Active"), &TdxRibbonTab::SetActive)
        .property(QStringLiteral("Groups"), [](TdxRibbonTab& t, const Value& v, LoadContext&) {
            for (const forms::CollectionItem& item : forms::toCollection(v)) {
                TdxRibbonTabGroup* group = t.Groups()->add();
                forEachItemProperty(item, {"ToolbarName"}, [group](const forms::PropertyNode& p) {
                    group->SetToolbarName(forms::toString(p.value));
                });
            }
        });

    auto status =
        registry.registerClass<TdxRibbonStatusBar>(QStringLiteral("TdxRibbonStatusBar"), QStringLiteral("TControl"),
                                                   [](QObject* parent, const ObjectNode& node) -> QObject* {
                                                       return new TdxRibbonStatusBar(widgetParent(parent, node));
                                                   });
    // The Ribbon reference names an object elsewhere in the layout, passed to SetRibbon as a
    // TdxRibbon.
    status.reference<TdxRibbon>(QStringLiteral("Ribbon"), &TdxRibbonStatusBar::SetRibbon);
    emptyCollection(status, QStringLiteral("Panels"));
    // The first lambda hands the reader the bar's stored font to fill in, and the second is the
    // hook that tells the bar the stored font changed.
    forms::addFontProperties(
        status, QStringLiteral("Font"), [](TdxRibbonStatusBar& s) -> forms::TFont& { return s.storedFont(); },
        [](TdxRibbonStatusBar& s) { s.storedFontChanged(); });
}

void registerBars(forms::ClassRegistry& registry) {
    auto manager = registry.registerClass<TdxBarManager>(
        QStringLiteral("TdxBarManager"), QString(),
        [](QObject* parent, const ObjectNode&) -> QObject* { return new TdxBarManager(parent); });
    forms::addFontProperties(
        manager, QStringLiteral("Font"), [](TdxBarManager& m) -> forms::TFont& { return m.storedFont(); },
        [](TdxBarManager& m) { m.storedFontChanged(); });
    // Each Categories list is collected whole in layout order and handed to the manager in a
    // single call.
    manager
        .property(QStringLiteral("Categories.Strings"),
                  [](TdxBarManager& m, const Value& v, LoadContext&) {
                      QStringList names;
                      for (const Value& item : toList(v)) names << forms::toString(item);
                      m.setCategoryNames(names);
                  })
        .property(QStringLiteral("Categories.ItemsVisibles"),
                  [](TdxBarManager& m, const Value& v, LoadContext&) {
                      QList<int> values;
                      for (const Value& item : toList(v)) values << forms::toInt(item);
                      m.setCategoryItemsVisibles(values);
                  })
        .property(QStringLiteral("Categories.Visibles"),
                  [](TdxBarManager& m, const Value& v, LoadContext&) {
                      QList<bool> values;
                      for (const Value& item : toList(v)) values << forms::toBool(item);
                      m.setCategoryVisibles(values);
                  })
        .reference<forms::TCustomImageList>(QStringLiteral("ImageOptions.Images"), &TdxBarManager::SetImages)
        .reference<forms::TCustomImageList>(QStringLiteral("ImageOptions.LargeImages"), &TdxBarManager::SetLargeImages)
        .boolean(QStringLiteral("UseSystemFont"), &TdxBarManager::SetUseSystemFont)
        .boolean(QStringLiteral("ShowHint"), &TdxBarManager::SetShowHint)
        .boolean(QStringLiteral("StoreInRegistry"), &TdxBarManager::SetStoreInRegistry)
        .boolean(QStringLiteral("StoreInIniFile"), &TdxBarManager::SetStoreInIniFile)
        // No docking areas exist: the four heights are read and have nothing to size.
        .property(QStringLiteral("DockControlHeights"), [](TdxBarManager&, const Value& v, LoadContext&) {
            // Each height goes through forms::toInt only for the conversion, and the result is
            // dropped.
            for (const Value& item : toList(v)) forms::toInt(item);
        });
    emptyCollection(manager, QStringLiteral("PopupMenuLinks"));

    auto bar = registry.registerClass<TdxBar>(
        QStringLiteral("TdxBar"), QString(), [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxBar(parentAs<TdxBarManager>(parent, node, "a TdxBarManager"));
        });
    bar.string(QStringLiteral("Caption"), &TdxBar::SetCaption)
        .boolean(QStringLiteral("Visible"), &TdxBar::SetVisible)
        .boolean(QStringLiteral("UseOwnFont"), &TdxBar::SetUseOwnFont)
        .property(QStringLiteral("ItemLinks"), [](TdxBar& b, const Value& v, LoadContext& context) {
            // Each ItemLinks item becomes one link on the bar, in layout order; BeginGroup
            // defaults to false and Visible to true when the item omits them.
            for (const forms::CollectionItem& item : forms::toCollection(v)) {
                QString name;
                bool beginGroup = false;
                bool visible = true;
                // Starts at the item's position so an error still has a place when no ItemName is
                // given, and moves to the name's value when one is.
                forms::SourcePos namePos = item.pos;
                forEachItemProperty(item, {"ItemName", "BeginGroup", "Visible"}, [&](const forms::PropertyNode& p) {
                    if (is(p, "ItemName")) {
                        name = forms::toString(p.value);
                        namePos = p.value.pos;
                    } else if (is(p, "BeginGroup")) {
                        beginGroup = forms::toBool(p.value);
                    } else {
                        visible = forms::toBool(p.value);
                    }
                });
                b.addLink(name, beginGroup, visible);
                // The link just added is the last one, so its index is the size minus one: the
                // third link gives size 3 and index 2.
                const int index = int(b.ItemLinks().size()) - 1;
                TdxBar* target = &b;
                // Resolution is deferred because the named button may be declared after the bar in
                // the layout; the bar pointer and index are captured so the same link is resolved
                // later.
                context.defer([target, index, name, namePos] {
                    if (!target->resolveLink(index))
                        throw LayoutError(namePos, QStringLiteral("the bar manager has no item named '%1'").arg(name));
                });
            }
        });
    emptyCollection(bar, QStringLiteral("CaptionButtons"));
    // The docking positions are registered through ignored, so layouts carrying them are accepted.
    for (const char* docking : {"Row", "DockedLeft", "DockedTop", "OneOnRow", "WholeRow", "FloatLeft", "FloatTop",
                                "FloatClientWidth", "FloatClientHeight"})
        bar.ignored(QLatin1String(docking));

    // Large buttons are built under the bar manager, and bars reach them only through the names
    // their ItemLinks resolve.
    auto button = registry.registerClass<TdxBarLargeButton>(
        QStringLiteral("TdxBarLargeButton"), QString(), [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxBarLargeButton(parentAs<TdxBarManager>(parent, node, "a TdxBarManager"));
        });
    button.string(QStringLiteral("Caption"), &TdxBarLargeButton::SetCaption)
        .string(QStringLiteral("Hint"), &TdxBarLargeButton::SetHint)
        .integer(QStringLiteral("Category"), &TdxBarLargeButton::SetCategory)
        .enumeration<TdxBarButtonStyle>(
            QStringLiteral("ButtonStyle"), &TdxBarLargeButton::SetButtonStyle,
            {{"bsDefault", TdxBarButtonStyle::bsDefault}, {"bsChecked", TdxBarButtonStyle::bsChecked}})
        .integer(QStringLiteral("GroupIndex"), &TdxBarLargeButton::SetGroupIndex)
        .boolean(QStringLiteral("Down"), &TdxBarLargeButton::SetDown)
        .boolean(QStringLiteral("AllowAllUp"), &TdxBarLargeButton::SetAllowAllUp)
        .integer(QStringLiteral("LargeImageIndex"), &TdxBarLargeButton::SetLargeImageIndex)
        .integer(QStringLiteral("ImageIndex"), &TdxBarLargeButton::SetImageIndex)
        .boolean(QStringLiteral("SyncImageIndex"), &TdxBarLargeButton::SetSyncImageIndex)
        .enumeration<TdxBarItemVisible>(QStringLiteral("Visible"), &TdxBarLargeButton::SetVisible,
                                        {{"ivNever", TdxBarItemVisible::ivNever},
                                         {"ivInCustomizing", TdxBarItemVisible::ivInCustomizing},
                                         {"ivAlways", TdxBarItemVisible::ivAlways}})
        .boolean(QStringLiteral("Enabled"), &TdxBarLargeButton::SetEnabled)
        .event(QStringLiteral("OnClick"), &TdxBarLargeButton::SetOnClick);

    // The image list of the layout is the forms layer's, under the name the layout uses.
    registry.registerClass<forms::TCustomImageList>(
        QStringLiteral("TcxImageList"), QStringLiteral("TCustomImageList"),
        [](QObject* parent, const ObjectNode&) -> QObject* { return new forms::TCustomImageList(parent); });
}

void registerViewClasses(forms::ClassRegistry& registry) {
    // A base for declared windows; it adds nothing to a form but its name.
    registry.registerClass<TdxCustomRibbonForm>(QStringLiteral("TdxCustomRibbonForm"), QStringLiteral("TForm"));
    // Any widget parent is accepted for a page control, and a null or non-widget parent throws.
    registry
        .registerClass<TcxPageControl>(
            QStringLiteral("TcxPageControl"), QStringLiteral("TControl"),
            [](QObject* parent, const forms::ObjectNode& node) -> QObject* {
                auto* widget = qobject_cast<QWidget*>(parent);
                if (!widget) throw LayoutError(node.pos, QStringLiteral("a TcxPageControl needs a window to live in"));
                return new TcxPageControl(widget);
            })
        .reference<TcxTabSheet>(QStringLiteral("ActivePage"), &TcxPageControl::SetActivePage)
        .boolean(QStringLiteral("HideTabs"), &TcxPageControl::SetHideTabs)
        .event(QStringLiteral("OnPageChanging"), &TcxPageControl::SetOnPageChanging)
        .event(QStringLiteral("OnChange"), &TcxPageControl::SetOnChange);
    registry
        .registerClass<TcxTabSheet>(
            QStringLiteral("TcxTabSheet"), QStringLiteral("TControl"),
            [](QObject* parent, const forms::ObjectNode& node) -> QObject* {
                // A tab sheet is built only under a page control, which becomes its parent.
                auto* control = qobject_cast<TcxPageControl*>(parent);
                if (!control)
                    throw LayoutError(node.pos, QStringLiteral("a TcxTabSheet belongs inside a TcxPageControl"));
                return new TcxTabSheet(control);
            })
        .string(QStringLiteral("Caption"), &TcxTabSheet::SetCaption)
        .integer(QStringLiteral("ImageIndex"), &TcxTabSheet::SetImageIndex);
}

}  // namespace

// The forms layer's classes are registered first, ahead of the classes here that name TControl,
// TForm and TCustomImageList as bases; accessibility is installed once per call, before the ribbon
// classes are added.
void registerRibbonClasses(forms::ClassRegistry& registry) {
    forms::registerFormsClasses(registry);
    installRibbonAccessibility();
    registerRibbon(registry);
    registerBars(registry);
    registerViewClasses(registry);
}

}  // namespace ribbon
