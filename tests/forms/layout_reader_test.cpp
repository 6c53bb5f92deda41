/*
 * Checks readLayout, which builds components under an existing root from layout text, using a
 * ClassRegistry for classes and properties and PublishedMethods for event handlers. The test class
 * Thing logs each setter call and its loaded() call into g_log and counts live instances in
 * g_alive. These checks cover the order of property setting and the loaded pass, references
 * resolved across the whole layout, and that a failed read leaves no children or extra objects
 * behind. A second registry built from registerFormsClasses plus a TPanel class checks the allowed
 * ranges for window geometry and font values, and the position each rejection reports.
 */
#include "forms/layout_reader.h"
#include "forms/component.h"
#include "forms/form.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

using forms::LayoutError;

// Shared by every test. Read's constructor clears it, so each reading test sees only its own
// entries.
QStringList g_log;
// Counts Things alive, Root included, so the error test can check that components made before a
// failure are destroyed.
int g_alive = 0;

class Thing : public forms::TNonVisualComponent {
public:
    explicit Thing(QObject* owner) : TNonVisualComponent(owner) { ++g_alive; }
    ~Thing() override { --g_alive; }

    void log(const QString& what) {
        // An entry is "Name.What", with " (live)" added when the call happens outside loading.
        // None of the expected logs carry it, which shows every setter ran while loading.
        g_log << QStringLiteral("%1.%2%3").arg(objectName(), what, isLoading() ? QString() : QStringLiteral(" (live)"));
    }
    void SetCount(int v) {
        count = v;
        log(QStringLiteral("Count"));
    }
    void SetLabel(const QString& v) {
        label = v;
        log(QStringLiteral("Label"));
    }
    void SetPeer(Thing* v) {
        peer = v;
        log(QStringLiteral("Peer"));
    }
    void SetOnPing(forms::NotifyEvent v) {
        onPing = std::move(v);
        log(QStringLiteral("OnPing"));
    }
    // Calls the base first, so the logged entry follows whatever the base does when loading
    // finishes.
    void loaded() override {
        TNonVisualComponent::loaded();
        g_log << QStringLiteral("Loaded %1").arg(objectName());
    }

    int count = 0;
    QString label;
    Thing* peer = nullptr;
    forms::NotifyEvent onPing;
};

// Has no owner, so tests keep it on the stack as the reading root.
class Root : public Thing {
public:
    Root() : Thing(nullptr) {}
};

// The static lambda runs the registration once, on the first call. Thing is registered as TThing
// with its four properties. Docking.Row is accepted but calls no setter, as B's missing log entry
// shows. TRoot extends TThing without a factory, and the error table shows a child declared as
// TRoot is reported as an unknown class.
const forms::ClassRegistry& registry() {
    static forms::ClassRegistry registry;
    static const bool once = [] {
        registry
            .registerClass<Thing>(QStringLiteral("TThing"), {},
                                  [](QObject* parent, const forms::ObjectNode&) { return new Thing(parent); })
            .integer(QStringLiteral("Count"), &Thing::SetCount)
            .string(QStringLiteral("Label"), &Thing::SetLabel)
            .reference<Thing>(QStringLiteral("Peer"), &Thing::SetPeer)
            .event(QStringLiteral("OnPing"), &Thing::SetOnPing)
            .ignored(QStringLiteral("Docking.Row"));
        registry.registerClass<Root>(QStringLiteral("TRoot"), QStringLiteral("TThing"));
        return true;
    }();
    (void)once;
    return registry;
}

// The members are built before the constructor body runs. So the root and method table exist when
// the handler is added and readLayout is called.
struct Read {
    explicit Read(const QString& text) {
        g_log.clear();
        methods.add(QStringLiteral("RootPing"), [this](QObject* sender) { pinged = sender; });
        // Passes the text, the registry, the class the root must declare and the handlers. The
        // result lists the components created under the root.
        created = forms::readLayout(&root, {text, &registry(), QStringLiteral("TRoot"), &methods});
    }
    Root root;
    forms::PublishedMethods methods;
    QList<QObject*> created;
    QObject* pinged = nullptr;
};

TEST(LayoutReader, SetsPropertiesInStoredOrderAndRunsLoadedRootFirstThenInCreationOrder) {
    Read read(
        QStringLiteral("object R: TRoot\n"
                       "  Label = 'root'\n"
                       "  object A: TThing\n"
                       "    Label = 'a'\n"
                       "    Count = 1\n"
                       "    object A1: TThing\n"
                       "      Count = 2\n"
                       "    end\n"
                       "  end\n"
                       "  object B: TThing\n"
                       "    Count = 3\n"
                       "    Docking.Row = 7\n"
                       "  end\n"
                       "end\n"));
    // Properties are set depth-first in stored order, R's own before its children's. After all
    // properties are set, loaded() runs for the root first and then for each created component in
    // creation order. Docking.Row leaves no entry.
    EXPECT_EQ(g_log, (QStringList{"R.Label", "A.Label", "A.Count", "A1.Count", "B.Count", "Loaded R", "Loaded A",
                                  "Loaded A1", "Loaded B"}));
    ASSERT_EQ(read.created.size(), 3);
    EXPECT_EQ(read.created[0]->objectName(), "A");
    EXPECT_EQ(read.created[1]->objectName(), "A1");
    // A1 is declared inside A and ends up owned by A.
    EXPECT_EQ(read.created[1]->parent(), read.created[0]) << "nesting is ownership";
    // Loading is over once readLayout returns.
    EXPECT_FALSE(read.root.isLoading());
}

TEST(LayoutReader, ResolvesReferencesAfterTheWholeLayoutRegardlessOfCase) {
    // Names are matched regardless of case: "b" finds B, "r" finds the root, and "rootping" finds
    // the handler added as RootPing.
    Read read(
        QStringLiteral("object R: TRoot\n"
                       "  Peer = b\n"
                       "  OnPing = rootping\n"
                       "  object A: TThing\n"
                       "    Peer = B\n"
                       "  end\n"
                       "  object B: TThing\n"
                       "    Peer = r\n"
                       "  end\n"
                       "end\n"));
    auto* a = static_cast<Thing*>(read.created[0]);
    auto* b = static_cast<Thing*>(read.created[1]);
    // The root's Peer and A's Peer both name B, which is declared later, yet they resolve. The log
    // lists R.OnPing before R.Peer even though Peer comes first in the text.
    EXPECT_EQ(read.root.peer, b);
    EXPECT_EQ(a->peer, b);
    // References can name the root as well as created components.
    EXPECT_EQ(b->peer, &read.root);
    // Deferred fixups run in reading order, still while loading.
    EXPECT_EQ(g_log.mid(0, 4), (QStringList{"R.OnPing", "R.Peer", "A.Peer", "B.Peer"}));
    ASSERT_TRUE(read.root.onPing);
    // The handler set from the layout reaches the lambda in Read, which stores the sender.
    read.root.onPing(a);
    EXPECT_EQ(read.pinged, a);
}

struct BadLayout {
    const char* what;
    const char* text;
    int line;
    int column;
    const char* message;
};

class LayoutReaderErrors : public testing::TestWithParam<BadLayout> {};

// A fresh root, with only the RootPing handler, for each bad layout. After the exception the root
// must have no children and g_alive must be back to its count before the read. This holds even
// when earlier components, such as A in the unknown-class case, were already built.
TEST_P(LayoutReaderErrors, NameLineColumnAndLeaveNothingBehind) {
    const BadLayout& bad = GetParam();
    Root root;
    forms::PublishedMethods methods;
    methods.add(QStringLiteral("RootPing"), [](QObject*) {});
    // The root itself is already counted here.
    const int aliveBefore = g_alive;
    try {
        forms::readLayout(&root, {QString::fromUtf8(bad.text), &registry(), QStringLiteral("TRoot"), &methods});
        FAIL() << "accepted: " << bad.what;
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.pos().line, bad.line) << bad.what << ": " << e.what();
        EXPECT_EQ(e.pos().column, bad.column) << bad.what << ": " << e.what();
        EXPECT_TRUE(e.problem().contains(QLatin1String(bad.message))) << bad.what << ": " << e.what();
        // what() must carry the position as "line N, column M" as well as the problem.
        EXPECT_NE(QString::fromStdString(e.what()).indexOf(
                      QStringLiteral("line %1, column %2").arg(bad.line).arg(bad.column)),
                  -1);
    }
    EXPECT_TRUE(root.children().isEmpty()) << bad.what;
    EXPECT_EQ(g_alive, aliveBefore) << bad.what;
}

// Value errors are placed at the value. For example, "  Count = 99999999999" reports column 11,
// after the 10 characters before the value. Class and name errors are placed at the object
// keyword. Duplicate names are caught without regard to case, and that includes the root's own
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutReaderErrors,
    testing::Values(
        BadLayout{"unknown class", "object R: TRoot\n  object A: TThing\n  end\n  object X: TNope\n  end\nend\n", 4, 3,
                  "unknown class 'TNope'"},
        BadLayout{"unknown property", "object R: TRoot\n  object A: TThing\n    Colour = 1\n  end\nend\n", 3, 5,
                  "TThing has no property 'Colour'"},
        BadLayout{"wrong value type", "object R: TRoot\n  object A: TThing\n    Count = 'x'\n  end\nend\n", 3, 13,
                  "expected an integer, found a string"},
        BadLayout{"integer out of range", "object R: TRoot\n  Count = 99999999999\nend\n", 2, 11, "out of range"},
        BadLayout{"unknown handler", "object R: TRoot\n  object A: TThing\n    OnPing = Nobody\n  end\nend\n", 3, 14,
                  "no event handler named 'Nobody'"},
        BadLayout{"unknown component", "object R: TRoot\n  object A: TThing\n    Peer = Ghost\n  end\nend\n", 3, 12,
                  "no component named 'Ghost'"},
        BadLayout{"duplicate name, any case",
                  "object R: TRoot\n  object A: TThing\n  end\n  object a: TThing\n  end\nend\n", 4, 3,
                  "'a' exists already"},
        BadLayout{"child named like the root", "object R: TRoot\n  object r: TThing\n  end\nend\n", 2, 3,
                  "exists already"},
        BadLayout{"wrong root class", "object R: TThing\nend\n", 1, 1, "declares a TThing, expected TRoot"},
        BadLayout{"root-only class as a child", "object R: TRoot\n  object Q: TRoot\n  end\nend\n", 2, 3,
                  "unknown class 'TRoot'"},
        BadLayout{"syntax error", "object R: TRoot\n  Count 3\nend\n", 2, 9, "'='"}),
    [](const testing::TestParamInfo<BadLayout>& param) {
        // Characters other than letters and digits become '_', so descriptions with spaces and
        // commas turn into test names gtest accepts.
        std::string name = param.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// --- Numbers that place or size the window ---------------------------------

const forms::ClassRegistry& formsRegistry() {
    // Adds TPanel, built as a TControl whose parent is cast to QWidget, on top of the forms
    // classes. The first call registers everything once.
    static forms::ClassRegistry registry;
    static const bool once = [] {
        forms::registerFormsClasses(registry);
        registry.registerClass<forms::TControl>(QStringLiteral("TPanel"), QStringLiteral("TControl"),
                                                [](QObject* parent, const forms::ObjectNode&) {
                                                    return new forms::TControl(static_cast<QWidget*>(parent));
                                                });
        return true;
    }();
    (void)once;
    return registry;
}

// A form with `line` among its own properties, or its panel's when `onPanel`.
QString formWith(const QString& line, bool onPanel) {
    return onPanel ? QStringLiteral("object F: TForm\n  object P: TPanel\n    %1\n  end\nend\n").arg(line)
                   : QStringLiteral("object F: TForm\n  %1\nend\n").arg(line);
}

// Each value sits exactly at an edge of its allowed range: positions from -32768 to 32767, window
// size from 1, panel size from 0, text height 1000, 72 pixels per inch, and font height -1000.
TEST(LayoutReaderRanges, TakesEveryValueAtTheEdgesOfWhatAWindowCanHave) {
    forms::TForm form;
    const QString text = QStringLiteral(
        "object F: TForm\n  Left = -32768\n  Top = 32767\n  ClientWidth = 1\n  ClientHeight = 32767\n"
        "  TextHeight = 1000\n  PixelsPerInch = 72\n  Font.Height = -1000\n"
        "  object P: TPanel\n    Left = 32767\n    Top = -32768\n    Width = 0\n    Height = 32767\n  end\n"
        "end\n");
    // Passes no handler table, since these layouts name no events.
    EXPECT_NO_THROW(forms::readLayout(&form, {text, &formsRegistry(), QStringLiteral("TForm"), nullptr}));
    EXPECT_EQ(form.TextHeight(), 1000);
    EXPECT_EQ(form.Font().height, -1000);
}

struct OutOfRange {
    const char* name;
    const char* line;
    bool onPanel;
    const char* message;
};

class LayoutReaderRanges : public testing::TestWithParam<OutOfRange> {};

TEST_P(LayoutReaderRanges, RejectsAValueNoWindowCanHaveAtTheValue) {
    const OutOfRange& bad = GetParam();
    const QString line = QString::fromLatin1(bad.line);
    forms::TForm form;
    try {
        forms::readLayout(&form, {formWith(line, bad.onPanel), &formsRegistry(), QStringLiteral("TForm"), nullptr});
        FAIL() << "accepted: " << bad.line;
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.pos().line, bad.onPanel ? 3 : 2) << e.what();
        // The value column is the indent, plus the index of '=', plus 3. For "ClientWidth = -1022"
        // on the form that is 2 + 12 + 3 = 17.
        EXPECT_EQ(e.pos().column, (bad.onPanel ? 4 : 2) + line.indexOf(u'=') + 3) << e.what();
        // Unlike the other tables, this compares the whole problem text, so both the value and the
        // range are checked.
        EXPECT_EQ(e.problem(), QString::fromLatin1(bad.message)) << e.what();
    }
    // A rejected value must leave no control under the form.
    EXPECT_TRUE(form.findChildren<forms::TControl*>().isEmpty());
}

// The ranges differ by what the number sets. A window's size is 1 to 32767, while a panel's size
// may be 0. Font height excludes 0 and allows either sign. Values beyond 32 bits, such as
// 99999999999, are reported with the same range text as other out-of-range values.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutReaderRanges,
    testing::Values(
        OutOfRange{"NegativeClientWidth", "ClientWidth = -1022", false,
                   "-1022 is out of range for a window's size (1 to 32767)"},
        OutOfRange{"NoClientHeight", "ClientHeight = 0", false, "0 is out of range for a window's size (1 to 32767)"},
        OutOfRange{"FormWiderThanX", "Width = 32768", false, "32768 is out of range for a window's size (1 to 32767)"},
        OutOfRange{"HugeTextHeight", "TextHeight = 2147483647", false,
                   "2147483647 is out of range for a text height (1 to 1000)"},
        OutOfRange{"NoTextHeight", "TextHeight = 0", false, "0 is out of range for a text height (1 to 1000)"},
        OutOfRange{"NegativePixelsPerInch", "PixelsPerInch = -96", false,
                   "-96 is out of range for pixels per inch (72 to 960)"},
        OutOfRange{"FormFarOff", "Left = 99999", false, "99999 is out of range for a position (-32768 to 32767)"},
        OutOfRange{"NoFontHeight", "Font.Height = 0", false,
                   "0 is out of range for a font height (-1000 to -1, or 1 to 1000)"},
        OutOfRange{"HugeFontHeight", "Font.Height = -2147483647", false,
                   "-2147483647 is out of range for a font height (-1000 to -1, or 1 to 1000)"},
        OutOfRange{"FontBeyondInt", "Font.Height = 99999999999", false,
                   "99999999999 is out of range for a font height (-1000 to -1, or 1 to 1000)"},
        OutOfRange{"PanelFarOff", "Top = -32769", true, "-32769 is out of range for a position (-32768 to 32767)"},
        OutOfRange{"NegativePanelWidth", "Width = -1", true, "-1 is out of range for a size (0 to 32767)"},
        OutOfRange{"PanelBeyondInt", "Height = 4294967296", true,
                   "4294967296 is out of range for a size (0 to 32767)"}),
    [](const testing::TestParamInfo<OutOfRange>& param) { return std::string(param.param.name); });

}  // namespace
