#include "ribbon_classes.h"

#include "bar.h"
#include "bar_manager.h"
#include "forms/class_registry.h"
#include "forms/font.h"
#include "forms/image_list.h"
#include "forms/layout_reader.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_form.h"
#include "ribbon_tab.h"
#include "status_bar.h"
#include "status_bar_accessibility.h"

namespace ribbon {

namespace {

using forms::LayoutError;
using forms::LoadContext;
using forms::ObjectNode;
using forms::Value;

template <class Parent>
Parent* ParentAs(QObject* parent, const ObjectNode& node, const char* where) {
    if (auto* typed = qobject_cast<Parent*>(parent)) return typed;
    throw LayoutError(node.pos, QStringLiteral("a %1 can only be declared inside %2")
                                    .arg(node.className, QLatin1String(where)));
}

QWidget* WidgetParent(QObject* parent, const ObjectNode& node) {
    if (parent && parent->isWidgetType()) return static_cast<QWidget*>(parent);
    throw LayoutError(node.pos, QStringLiteral("a %1 can only be declared inside a form or control").arg(node.className));
}

const QList<Value>& ToList(const Value& value) {
    if (value.kind != Value::Kind::List) throw LayoutError(value.pos, QStringLiteral("expected a list in ( )"));
    return value.list;
}

// Calls `apply(property)` for each property of a collection item, rejecting names not in `known`.
template <class Apply>
void ForEachItemProperty(const forms::CollectionItem& item, std::initializer_list<const char*> known, Apply apply) {
    for (const forms::PropertyNode& property : item.properties) {
        bool found = false;
        for (const char* name : known) found = found || property.path.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        if (!found) throw LayoutError(property.pos, QStringLiteral("'%1' is not a property of this item").arg(property.path));
        apply(property);
    }
}

bool Is(const forms::PropertyNode& property, const char* name) {
    return property.path.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Collections this program never fills: accepted empty, so a layout that does fill one is not silently misread.
template <class T>
void EmptyCollection(forms::ClassBuilder<T>& builder, const QString& path) {
    builder.Property(path, [path](T&, const Value& v, LoadContext&) {
        if (!forms::ToCollection(v).isEmpty())
            throw LayoutError(v.pos, QStringLiteral("%1 must be empty here").arg(path));
    });
}

void RegisterRibbon(forms::ClassRegistry& registry) {
    auto ribbon = registry.Register<TdxRibbon>(
        QStringLiteral("TdxRibbon"), QStringLiteral("TControl"),
        [](QObject* parent, const ObjectNode& node) -> QObject* { return new TdxRibbon(WidgetParent(parent, node)); });
    ribbon.Reference<TdxBarManager>(QStringLiteral("BarManager"), &TdxRibbon::SetBarManager)
        .String(QStringLiteral("ColorSchemeName"), &TdxRibbon::SetColorSchemeName)
        .Boolean(QStringLiteral("TabStop"), &TdxRibbon::SetTabStop)
        .Boolean(QStringLiteral("ShowTabHeaders"), &TdxRibbon::SetShowTabHeaders)
        .Boolean(QStringLiteral("ShowTabGroups"), &TdxRibbon::SetShowTabGroups)
        .Boolean(QStringLiteral("SupportNonClientDrawing"), &TdxRibbon::SetSupportNonClientDrawing)
        // A ribbon is always at the top, whatever the layout says.
        .Enum<forms::TAlign>(QStringLiteral("Align"), [](TdxRibbon&, forms::TAlign) {},
                             {{"alNone", forms::TAlign::alNone},
                              {"alTop", forms::TAlign::alTop},
                              {"alBottom", forms::TAlign::alBottom},
                              {"alLeft", forms::TAlign::alLeft},
                              {"alRight", forms::TAlign::alRight},
                              {"alClient", forms::TAlign::alClient}});

    auto tab = registry.Register<TdxRibbonTab>(
        QStringLiteral("TdxRibbonTab"), QString(), [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxRibbonTab(ParentAs<TdxRibbon>(parent, node, "a TdxRibbon"));
        });
    tab.String(QStringLiteral("Caption"), &TdxRibbonTab::SetCaption)
        .Boolean(QStringLiteral("Active"), &TdxRibbonTab::SetActive)
        .Property(QStringLiteral("Groups"), [](TdxRibbonTab& t, const Value& v, LoadContext&) {
            for (const forms::CollectionItem& item : forms::ToCollection(v)) {
                TdxRibbonTabGroup* group = t.Groups()->Add();
                ForEachItemProperty(item, {"ToolbarName"}, [group](const forms::PropertyNode& p) {
                    group->SetToolbarName(forms::ToString(p.value));
                });
            }
        });

    auto status = registry.Register<TdxRibbonStatusBar>(
        QStringLiteral("TdxRibbonStatusBar"), QStringLiteral("TControl"),
        [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxRibbonStatusBar(WidgetParent(parent, node));
        });
    status.Reference<TdxRibbon>(QStringLiteral("Ribbon"), &TdxRibbonStatusBar::SetRibbon);
    EmptyCollection(status, QStringLiteral("Panels"));
    forms::AddFontProperties(
        status, QStringLiteral("Font"), [](TdxRibbonStatusBar& s) -> forms::TFont& { return s.StoredFont(); },
        [](TdxRibbonStatusBar& s) { s.StoredFontChanged(); });
}

void RegisterBars(forms::ClassRegistry& registry) {
    auto manager = registry.Register<TdxBarManager>(
        QStringLiteral("TdxBarManager"), QString(),
        [](QObject* parent, const ObjectNode&) -> QObject* { return new TdxBarManager(parent); });
    forms::AddFontProperties(
        manager, QStringLiteral("Font"), [](TdxBarManager& m) -> forms::TFont& { return m.StoredFont(); },
        [](TdxBarManager& m) { m.StoredFontChanged(); });
    manager
        .Property(QStringLiteral("Categories.Strings"),
                  [](TdxBarManager& m, const Value& v, LoadContext&) {
                      QStringList names;
                      for (const Value& item : ToList(v)) names << forms::ToString(item);
                      m.SetCategoryNames(names);
                  })
        .Property(QStringLiteral("Categories.ItemsVisibles"),
                  [](TdxBarManager& m, const Value& v, LoadContext&) {
                      QList<int> values;
                      for (const Value& item : ToList(v)) values << forms::ToInt(item);
                      m.SetCategoryItemsVisibles(values);
                  })
        .Property(QStringLiteral("Categories.Visibles"),
                  [](TdxBarManager& m, const Value& v, LoadContext&) {
                      QList<bool> values;
                      for (const Value& item : ToList(v)) values << forms::ToBool(item);
                      m.SetCategoryVisibles(values);
                  })
        .Reference<forms::TCustomImageList>(QStringLiteral("ImageOptions.Images"), &TdxBarManager::SetImages)
        .Reference<forms::TCustomImageList>(QStringLiteral("ImageOptions.LargeImages"), &TdxBarManager::SetLargeImages)
        .Boolean(QStringLiteral("UseSystemFont"), &TdxBarManager::SetUseSystemFont)
        .Boolean(QStringLiteral("ShowHint"), &TdxBarManager::SetShowHint)
        .Boolean(QStringLiteral("StoreInRegistry"), &TdxBarManager::SetStoreInRegistry)
        .Boolean(QStringLiteral("StoreInIniFile"), &TdxBarManager::SetStoreInIniFile)
        // No docking areas exist: the four heights are read and have nothing to size.
        .Property(QStringLiteral("DockControlHeights"), [](TdxBarManager&, const Value& v, LoadContext&) {
            for (const Value& item : ToList(v)) forms::ToInt(item);
        });
    EmptyCollection(manager, QStringLiteral("PopupMenuLinks"));

    auto bar = registry.Register<TdxBar>(
        QStringLiteral("TdxBar"), QString(), [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxBar(ParentAs<TdxBarManager>(parent, node, "a TdxBarManager"));
        });
    bar.String(QStringLiteral("Caption"), &TdxBar::SetCaption)
        .Boolean(QStringLiteral("Visible"), &TdxBar::SetVisible)
        .Boolean(QStringLiteral("UseOwnFont"), &TdxBar::SetUseOwnFont)
        .Property(QStringLiteral("ItemLinks"), [](TdxBar& b, const Value& v, LoadContext& context) {
            for (const forms::CollectionItem& item : forms::ToCollection(v)) {
                QString name;
                bool beginGroup = false;
                bool visible = true;
                forms::SourcePos namePos = item.pos;
                ForEachItemProperty(item, {"ItemName", "BeginGroup", "Visible"}, [&](const forms::PropertyNode& p) {
                    if (Is(p, "ItemName")) {
                        name = forms::ToString(p.value);
                        namePos = p.value.pos;
                    } else if (Is(p, "BeginGroup")) {
                        beginGroup = forms::ToBool(p.value);
                    } else {
                        visible = forms::ToBool(p.value);
                    }
                });
                b.AddLink(name, beginGroup, visible);
                const int index = int(b.ItemLinks().size()) - 1;
                TdxBar* target = &b;
                context.Defer([target, index, name, namePos] {
                    if (!target->ResolveLink(index))
                        throw LayoutError(namePos, QStringLiteral("the bar manager has no item named '%1'").arg(name));
                });
            }
        });
    EmptyCollection(bar, QStringLiteral("CaptionButtons"));
    for (const char* docking : {"Row", "DockedLeft", "DockedTop", "OneOnRow", "WholeRow", "FloatLeft", "FloatTop",
                                "FloatClientWidth", "FloatClientHeight"})
        bar.Ignored(QLatin1String(docking));

    auto button = registry.Register<TdxBarLargeButton>(
        QStringLiteral("TdxBarLargeButton"), QString(), [](QObject* parent, const ObjectNode& node) -> QObject* {
            return new TdxBarLargeButton(ParentAs<TdxBarManager>(parent, node, "a TdxBarManager"));
        });
    button.String(QStringLiteral("Caption"), &TdxBarLargeButton::SetCaption)
        .String(QStringLiteral("Hint"), &TdxBarLargeButton::SetHint)
        .Integer(QStringLiteral("Category"), &TdxBarLargeButton::SetCategory)
        .Enum<TdxBarButtonStyle>(QStringLiteral("ButtonStyle"), &TdxBarLargeButton::SetButtonStyle,
                                 {{"bsDefault", TdxBarButtonStyle::bsDefault},
                                  {"bsChecked", TdxBarButtonStyle::bsChecked}})
        .Integer(QStringLiteral("GroupIndex"), &TdxBarLargeButton::SetGroupIndex)
        .Boolean(QStringLiteral("Down"), &TdxBarLargeButton::SetDown)
        .Boolean(QStringLiteral("AllowAllUp"), &TdxBarLargeButton::SetAllowAllUp)
        .Integer(QStringLiteral("LargeImageIndex"), &TdxBarLargeButton::SetLargeImageIndex)
        .Integer(QStringLiteral("ImageIndex"), &TdxBarLargeButton::SetImageIndex)
        .Boolean(QStringLiteral("SyncImageIndex"), &TdxBarLargeButton::SetSyncImageIndex)
        .Enum<TdxBarItemVisible>(QStringLiteral("Visible"), &TdxBarLargeButton::SetVisible,
                                 {{"ivNever", TdxBarItemVisible::ivNever},
                                  {"ivInCustomizing", TdxBarItemVisible::ivInCustomizing},
                                  {"ivAlways", TdxBarItemVisible::ivAlways}})
        .Boolean(QStringLiteral("Enabled"), &TdxBarLargeButton::SetEnabled)
        .Event(QStringLiteral("OnClick"), &TdxBarLargeButton::SetOnClick);

    // The image list of the layout is the forms layer's, under the name the layout uses.
    registry.Register<forms::TCustomImageList>(
        QStringLiteral("TcxImageList"), QStringLiteral("TCustomImageList"),
        [](QObject* parent, const ObjectNode&) -> QObject* { return new forms::TCustomImageList(parent); });
}

}  // namespace

void RegisterRibbonClasses(forms::ClassRegistry& registry) {
    forms::RegisterFormsClasses(registry);
    RegisterRibbon(registry);
    RegisterBars(registry);
    RegisterRibbonFormClasses(registry);
    InstallStatusBarAccessibility();
}

}  // namespace ribbon
