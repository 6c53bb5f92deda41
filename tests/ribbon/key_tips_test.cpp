// Key tips and the keyboard: letters from captions, the levels Alt and F10 lead
// through, the frame, and the focus that is given back.

#include "ribbon_test_form.h"

#include "ribbon/hint_window.h"
#include "ribbon/key_letter.h"
#include "ribbon/key_tips.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace ribbon;
using namespace ribbon_test;

namespace {

// One row of the derivation table: the captions in their order and the tips expected at the same
// positions, with name giving each instance its test name.
struct DeriveCase {
    const char* name;
    QStringList captions;
    QStringList tips;
};

// No setup is needed, as deriveKeyTips works on the caption strings alone.
class Derive : public testing::TestWithParam<DeriveCase> {};

// Beyond the exact table, this checks the properties that make tips typable: each tip is
// non-empty, none is the start of another, a one-letter tip comes from its own caption, and the
// result does not change between calls.
TEST_P(Derive, GivesEachCaptionATipOfItsOwnThatNoOtherStartsWith) {
    const DeriveCase& c = GetParam();
    // The tips come back index for index with the captions, so tips[i] belongs to captions[i].
    const QStringList tips = deriveKeyTips(c.captions);
    EXPECT_EQ(tips, c.tips);
    for (qsizetype i = 0; i < tips.size(); ++i) {
        // An empty tip must stop the test here: every string starts with the empty one, so without
        // the stop every other pair would also fail.
        ASSERT_FALSE(tips[i].isEmpty()) << i;
        for (qsizetype j = 0; j < tips.size(); ++j)
            if (i != j) {
                // The loops visit every ordered pair, so a prefix is caught in either direction;
                // "M" beside "ZM" passes, but a tip "Z" beside "ZM" would fail.
                EXPECT_FALSE(tips[j].startsWith(tips[i]))
                    << tips[j].toStdString() << " after " << tips[i].toStdString();
            }
        // Only one-character tips are checked against the caption, because the two-character ones
        // such as "ZM" or "Z1" need not occur in it (the caption "--" gets "Z1"); the caption is
        // upper-cased before the search, so "Project" contains "P".
        if (tips[i].size() == 1) {
            EXPECT_TRUE(c.captions[i].toUpper().contains(tips[i])) << tips[i].toStdString();
        }
    }
    // A second call must give the same list as the first.
    EXPECT_EQ(deriveKeyTips(c.captions), tips) << "the same captions always give the same tips";
}

// Traced examples: Design, Deploy and Debug all start with D, so Design keeps D, Deploy passes
// over the taken D to its E, and Debug passes over D and E to its B; in the initials case "Setup"
// finds S taken and takes E. The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    captions, Derive,
    testing::Values(DeriveCase{"Tabs", {"Project", "General"}, {"P", "G"}},
                    DeriveCase{"InitialsBeforeOtherLetters",
                               {"Start", "Quick Start", "Basic Setup", "Setup"},
                               {"S", "Q", "B", "E"}},
                    DeriveCase{"ClashesTakeTheNextLetterOfTheCaption", {"Design", "Deploy", "Debug"}, {"D", "E", "B"}},
                    DeriveCase{"TwoLettersWhenTheCaptionHasNoneLeft",
                               {"MSI", "Options", "Find", "Run", "Debug", "Reset", "Design", "Is", "Mis"},
                               {"M", "O", "F", "R", "D", "E", "S", "I", "ZM"}},
                    DeriveCase{"SameCaptions", {"Save", "Save", "Save"}, {"S", "A", "V"}},
                    DeriveCase{"SameOneLetterCaptions", {"A", "A", "A"}, {"A", "ZA", "Z1"}},
                    DeriveCase{"NoLetterAtAll", {"--", "x"}, {"Z1", "X"}},
                    DeriveCase{"DigitsCount", {"Step 1", "Step 2", "Step"}, {"S", "2", "T"}}),
    [](const testing::TestParamInfo<DeriveCase>& p) { return std::string(p.param.name); });

// XKB keycodes of the keys that carry G, M and 1 on a US keyboard.
constexpr quint32 kKeyG = 42, kKeyM = 58, kKey1 = 10, kKeyQ = 24;

// One key as the keyboard reports it, written in the cases as its typed text, the characters it
// carries, and its keycode, and the letter keyTipLetter should give for it.
struct LetterCase {
    const char* name;
    KeyCap key;
    QChar letter;
};

// No setup is needed: keyTipLetter works on the KeyCap value alone.
class Letter : public testing::TestWithParam<LetterCase> {};

// A null QChar expected means the key gives no tip letter at all.
TEST_P(Letter, IsTheLatinLetterOfTheKey) { EXPECT_EQ(keyTipLetter(GetParam().key), GetParam().letter); }

// The cases that expect QChar() are the ones whose names say the key types no letter or nothing;
// the case with keycode 0 expects a letter from the typed character alone.
INSTANTIATE_TEST_SUITE_P(
    keymaps, Letter,
    testing::Values(LetterCase{"Us", {"g", {U'g'}, kKeyG}, 'G'},
                    LetterCase{"DvorakFollowsTheKeyCap", {"i", {U'i'}, kKeyG}, 'I'},
                    LetterCase{"AzertyFollowsTheKeyCap", {"a", {U'a'}, kKeyQ}, 'A'},
                    LetterCase{"GermanLetterOfItsOwn", {QString(QChar(0xfc)), {0xfc}, 34}, QChar(0xdc)},
                    LetterCase{"RussianAloneByTheUsPlace", {QString(QChar(0x43f)), {0x43f}, kKeyG}, 'G'},
                    LetterCase{"RussianAfterUs", {QString(QChar(0x44c)), {U'm', 0x44c}, kKeyM}, 'M'},
                    LetterCase{"RussianBeforeFrench", {QString(QChar(0x439)), {0x439, U'a'}, kKeyQ}, 'A'},
                    LetterCase{"GreekWithoutTheKeymap", {QString(QChar(0x3b3)), {}, kKeyG}, 'G'},
                    LetterCase{
                        "HebrewSkipsALayoutWithoutALetter", {QString(QChar(0x5e2)), {0x5e2, U'1', U'g'}, kKeyG}, 'G'},
                    LetterCase{"DigitRowUnderCyrillic", {"1", {U'1'}, kKey1}, '1'},
                    LetterCase{"UkrainianKeyOffTheLetterRows", {QString(QChar(0x491)), {0x491}, 51}, QChar(0x490)},
                    LetterCase{"NoKeycodeKeepsTheCharacter", {QString(QChar(0x43f)), {}, 0}, QChar(0x41f)},
                    LetterCase{"EscTypesNoLetter", {QString(QChar(0x1b)), {}, 9}, QChar()},
                    LetterCase{"ShiftTypesNothing", {QString(), {}, 50}, QChar()}),
    [](const testing::TestParamInfo<LetterCase>& p) { return std::string(p.param.name); });

// The test window shown and active, with a text field holding the focus as a person's work would.
class Keys : public testing::Test {
protected:
    // The order matters: the form is shown and must be active before the field takes the focus,
    // and the events are run so that hasFocus reports the settled state; an ASSERT failing here
    // skips the test body.
    void SetUp() override {
        t = loadTestRibbon();
        // The field is a child of the form, so it is deleted with the form that t owns.
        edit = new QLineEdit(t->form.get());
        edit->setGeometry(20, 200, 120, 22);
        t->form->show();
        t->form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
        edit->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    }

    // Where the keyboard's keys go: an open drop-down, else the focused widget, else the window.
    QWidget* receiver() const {
        // An open popup comes first because it takes the keyboard while it is shown, whatever
        // widget holds the focus.
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        if (QWidget* focus = QApplication::focusWidget()) return focus;
        return t->form.get();
    }

    // Steps: "alt", "f10", "esc", "left", "right", "up", "down", "tab", "backtab", "enter",
    // "space", "alt+down" or "alt+g" (chords), or a letter.
    void press(const QString& step) {
        // Any step not named here and not starting with "alt" falls through to the letter branch,
        // which uses only its first character.
        static const QHash<QString, Qt::Key> named{
            {"f10", Qt::Key_F10},      {"esc", Qt::Key_Escape},  {"left", Qt::Key_Left}, {"right", Qt::Key_Right},
            {"up", Qt::Key_Up},        {"down", Qt::Key_Down},   {"tab", Qt::Key_Tab},   {"backtab", Qt::Key_Backtab},
            {"enter", Qt::Key_Return}, {"space", Qt::Key_Space}, {"home", Qt::Key_Home}, {"end", Qt::Key_End}};
        // A bare Alt: the press carries AltModifier and the release none, and no other key lies
        // between them; receiver() is asked again for each event because the press can move the
        // focus or open a popup.
        if (step == "alt") {
            QTest::keyPress(receiver(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(receiver(), Qt::Key_Alt, Qt::NoModifier);
        } else if (step.startsWith("alt+")) {
            // "alt+g" leaves "g" and "alt+down" leaves "down".
            const QString key = step.mid(4);
            // A chord keeps Alt down around the other key, so Alt is released only after a
            // different key was pressed with it.
            QTest::keyPress(receiver(), Qt::Key_Alt, Qt::AltModifier);
            if (key == "down")
                QTest::keyClick(receiver(), Qt::Key_Down, Qt::AltModifier);
            else
                QTest::keyClick(receiver(), key.at(0).toLatin1(), Qt::AltModifier);
            QTest::keyRelease(receiver(), Qt::Key_Alt, Qt::NoModifier);
        } else if (named.contains(step)) {
            QTest::keyClick(receiver(), named.value(step));
        } else {
            // The letter is sent lower-case, as an unshifted key types it.
            QTest::keyClick(receiver(), step.at(0).toLower().toLatin1());
        }
        // Anything the handlers queued runs before the next step or check.
        QCoreApplication::processEvents();
    }

    // The controller under test belongs to the loaded ribbon.
    KeyTipController* tips() const { return t->ribbon->keyTips(); }

    // Turns the framed object into the caption the cases compare with: a tab or a button by its
    // caption, a bar as "group " plus its caption, and anything else, including no frame, as "".
    QString framed() const {
        const QObject* framed = tips()->framed();
        if (const auto* tab = qobject_cast<const TdxRibbonTab*>(framed)) return tab->Caption();
        if (const auto* button = qobject_cast<const TdxBarLargeButton*>(framed)) return button->Caption();
        if (const auto* bar = qobject_cast<const TdxBar*>(framed)) return "group " + bar->Caption();
        return {};
    }

    // Owns the loaded form, ribbon and manager for the whole test; SetUp fills it.
    std::unique_ptr<TestRibbon> t;
    QLineEdit* edit = nullptr;
};

using Level = KeyTipController::Level;

// The steps are passed one by one to press(); the remaining fields are the state expected after
// the last step.
struct MachineCase {
    const char* name;
    QStringList steps;
    Level level;
    const char* activeTab;
    const char* framed;  // caption, "" for no frame
    QStringList clicks;  // of the view pair, as the fixture records them
};

// Each instance gets the Keys window, field and focus before its steps run.
class Machine : public Keys, public testing::WithParamInterface<MachineCase> {};

TEST_P(Machine, EndsInItsStateWithTheFocusBackWhenOff) {
    const MachineCase& c = GetParam();
    for (const QString& step : c.steps) {
        press(step);
        // The ribbon must not take the focus at any step, not only at the end, since holding it
        // even once would take the focus away from the field.
        EXPECT_FALSE(t->ribbon->hasFocus()) << "after " << step.toStdString();
    }
    EXPECT_EQ(tips()->currentLevel(), c.level);
    // The tab selected after the steps; General is active when the layout loads.
    EXPECT_EQ(t->ribbon->activeTab()->Caption(), QLatin1String(c.activeTab));
    EXPECT_EQ(framed(), QLatin1String(c.framed));
    EXPECT_EQ(t->clicks, c.clicks);
    // While on, the text field gets no keys; once off it has the focus again.
    EXPECT_EQ(edit->hasFocus(), c.level == Level::Off);
    // The field stays empty, so no key used by the mode also reached it as text; for example, "m"
    // clicking MSI and ending the mode must not type an m.
    EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();
    // The badges show until an arrow moves the frame.
    if (c.level == Level::Tabs) {
        // Project's tip is "P" while no arrow has moved the frame; once a frame is shown, value()
        // finds no badge and returns "".
        EXPECT_EQ(tips()->tips().value(t->tab("Project")), *c.framed ? "" : "P");
    }
}

// The fixture's record of a click on MSI, with the Down state of the Design and MSI pair after it.
const QString kMsiClick = "dxBarLargeButton4 design=0 msi=1";

// Traced: the tabs run Project then General, and General starts active, so Right from General
// wraps to Project, and in ArrowsGoRoundBothWays the frame goes Project, General, Project,
// General, Project. In AChordStartsFromTheTabs, alt+g opens General's buttons, alt+p starts again
// from the tabs and opens Project's, and q then clicks Quick Start and ends the mode; nothing is
// recorded because only the view pair's clicks are kept. alt+m in AChordOfNoTabKeepsTheLevel names
// no tab, so the level stays.
INSTANTIATE_TEST_SUITE_P(
    Steps, Machine,
    testing::Values(
        MachineCase{"AltEnters", {"alt"}, Level::Tabs, "General", "", {}},
        MachineCase{"F10Enters", {"f10"}, Level::Tabs, "General", "", {}},
        MachineCase{"AltChordDoesNot", {"alt+down"}, Level::Off, "General", "", {}},
        MachineCase{"AltAgainLeaves", {"alt", "alt"}, Level::Off, "General", "", {}},
        MachineCase{"F10AgainLeaves", {"f10", "f10"}, Level::Off, "General", "", {}},
        MachineCase{"EscFromTabsLeaves", {"alt", "esc"}, Level::Off, "General", "", {}},
        MachineCase{"TabLetterSelectsIt", {"alt", "p"}, Level::Items, "Project", "", {}},
        MachineCase{"EscFromButtonsBackToTabs", {"alt", "p", "esc"}, Level::Tabs, "Project", "", {}},
        MachineCase{"EscTwiceFromButtonsLeaves", {"alt", "g", "esc", "esc"}, Level::Off, "General", "", {}},
        MachineCase{"UnknownLetterIsIgnored", {"alt", "g", "q", "x"}, Level::Items, "General", "", {}},
        MachineCase{"ButtonLetterClicksAndLeaves", {"alt", "g", "m"}, Level::Off, "General", "", {kMsiClick}},
        MachineCase{"F10ThenLettersToo", {"f10", "g", "m"}, Level::Off, "General", "", {kMsiClick}},
        MachineCase{"AltLetterChordIsAltThenTheLetter", {"alt+g"}, Level::Items, "General", "", {}},
        MachineCase{"AChordStartsFromTheTabs", {"alt+g", "alt+p", "q"}, Level::Off, "Project", "", {}},
        MachineCase{"AChordFromTheTabLevel", {"alt", "alt+p"}, Level::Items, "Project", "", {}},
        MachineCase{"AChordOfNoTabKeepsTheLevel", {"alt+g", "alt+m"}, Level::Items, "General", "", {}},
        MachineCase{"LeftSelectsAndShowsTheTabBefore", {"alt", "left"}, Level::Tabs, "Project", "Project", {}},
        MachineCase{"RightGoesRoundFromTheLastTab", {"alt", "right"}, Level::Tabs, "Project", "Project", {}},
        MachineCase{"ArrowsGoRoundBothWays",
                    {"alt", "right", "right", "left", "left", "left"},
                    Level::Tabs,
                    "Project",
                    "Project",
                    {}},
        MachineCase{"DownGoesIntoTheShownTab", {"alt", "left", "down"}, Level::Items, "Project", "Quick Start", {}},
        MachineCase{
            "RightAcrossGroups", {"alt", "p", "right", "right", "right"}, Level::Items, "Project", "Project Setup", {}},
        MachineCase{"RightGoesRoundFromTheLastButton",
                    {"alt", "p", "right", "right", "right", "right"},
                    Level::Items,
                    "Project",
                    "Quick Start",
                    {}},
        MachineCase{"TabMovesOneButton", {"alt", "p", "tab", "tab"}, Level::Items, "Project", "Basic Setup", {}},
        MachineCase{"TabCrossesIntoTheNextGroup",
                    {"alt", "p", "tab", "tab", "tab"},
                    Level::Items,
                    "Project",
                    "Project Setup",
                    {}},
        MachineCase{"BacktabMovesOneButtonBack",
                    {"alt", "g", "tab", "tab", "tab", "backtab"},
                    Level::Items,
                    "General",
                    "MSI",
                    {}},
        MachineCase{
            "BacktabGoesRoundToTheLastButton", {"alt", "g", "tab", "backtab"}, Level::Items, "General", "Reset", {}},
        MachineCase{"TabFromTheTabRowGoesIn", {"alt", "tab"}, Level::Items, "General", "Design", {}},
        MachineCase{"UpBackToTheTabRow", {"alt", "g", "right", "up"}, Level::Tabs, "General", "General", {}},
        MachineCase{"EscKeepsTheFrameOnTheTab", {"alt", "p", "right", "esc"}, Level::Tabs, "Project", "Project", {}},
        MachineCase{"EnterOnAFramedTab", {"alt", "left", "enter"}, Level::Items, "Project", "Quick Start", {}},
        MachineCase{"EnterClicksTheFramedButton",
                    {"alt", "g", "right", "right", "enter"},
                    Level::Off,
                    "General",
                    "",
                    {kMsiClick}},
        MachineCase{"SpaceToo", {"alt", "down", "right", "space"}, Level::Off, "General", "", {kMsiClick}},
        MachineCase{"EndFramesTheLastTab", {"alt", "end"}, Level::Tabs, "General", "General", {}},
        MachineCase{"HomeFramesTheFirstTab", {"alt", "home"}, Level::Tabs, "Project", "Project", {}},
        MachineCase{"EndFramesTheLastButton", {"alt", "g", "end"}, Level::Items, "General", "Reset", {}},
        MachineCase{"HomeFramesTheFirstButton", {"alt", "g", "end", "home"}, Level::Items, "General", "Design", {}},
        // The badges went with the first arrow: a letter has none to match.
        MachineCase{"LettersAreOffOnceTheFrameMoves", {"alt", "down", "m"}, Level::Items, "General", "Design", {}}),
    [](const testing::TestParamInfo<MachineCase>& p) { return std::string(p.param.name); });

// A key held down: the window system repeats its press until the release.
struct HeldCase {
    const char* name;
    // Steps pressed with press() before the key is held.
    QStringList before;
    Qt::Key key;
    // If Alt is among these, hold() holds the Alt key; any other non-empty set makes it hold
    // Control.
    Qt::KeyboardModifiers modifiers;
    Level level;
    // Whether the ribbon is expected to be minimized after the hold.
    bool minimized;
    const char* framed;
    QStringList clicks;
    // Qt marks a repeat only when it reads the repeat's press as it sees the release; a busy machine
    // can leave it unmarked, a release and a press of one time.
    bool markedByQt = true;
};

// Adds a held key, sent as raw events with timestamps, to the Keys fixture.
class Held : public Keys, public testing::WithParamInterface<HeldCase> {
protected:
    // All events share the one time value that the lambda captures by reference, and each is sent
    // at once to the current receiver(). Traced with 3 repeats: the press at 1010, repeat pairs at
    // 1670, 1710 and 1750, and the final release at 1790, so the first repeat comes 660 ms after
    // the press and the rest every 40 ms.
    void hold(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats, bool marked) {
        quint64 time = 1000;
        const auto send = [&](QEvent::Type type, int code, Qt::KeyboardModifiers held, bool repeat) {
            QKeyEvent event(type, code, held, QString(), repeat);
            event.setTimestamp(time);
            QApplication::sendEvent(receiver(), &event);
            QCoreApplication::processEvents();
        };
        // Only Alt and Control can be held here: any modifier set without Alt holds Control.
        const int modifier = modifiers & Qt::AltModifier ? Qt::Key_Alt : Qt::Key_Control;
        // The modifier goes down first, as a person presses it before the key.
        if (modifiers) send(QEvent::KeyPress, modifier, modifiers, false);
        time += 10;
        send(QEvent::KeyPress, key, modifiers, false);
        // The X server's first repeat after its 660 ms, the next 25 a second.
        time += 660 - 40;
        for (int i = 0; i < repeats; ++i) {
            time += 40;
            // Each repeat is a release followed at once by a press with the same timestamp and the
            // same flag; when marked is false, only the equal timestamps tie the pair together.
            send(QEvent::KeyRelease, key, modifiers, marked);
            send(QEvent::KeyPress, key, modifiers, marked);
        }
        time += 40;
        // The last release is never a repeat: it is the key really coming up.
        send(QEvent::KeyRelease, key, modifiers, false);
        // As in press(), the modifier's own release carries no modifier.
        if (modifiers) send(QEvent::KeyRelease, modifier, Qt::NoModifier, false);
    }
};

// With three repeats the key is pressed four times; everything except a move must act as if
// pressed once.
TEST_P(Held, ActsOnceExceptAMove) {
    const HeldCase& c = GetParam();
    for (const QString& step : c.before) press(step);
    // Three repeats give four presses in all, so a key that acted on every press would show it.
    hold(c.key, c.modifiers, 3, c.markedByQt);
    EXPECT_EQ(tips()->currentLevel(), c.level);
    EXPECT_EQ(t->ribbon->minimized(), c.minimized);
    EXPECT_EQ(framed(), QLatin1String(c.framed));
    EXPECT_EQ(t->clicks, c.clicks);
    // The repeats must not leak through as text when the mode ends during the hold.
    EXPECT_TRUE(edit->text().isEmpty()) << "the repeats went on to the text field: " << edit->text().toStdString();
}

// Traced: four F10 presses that each counted would enter, leave, enter and leave, ending Off, so
// F10Enters expecting Tabs shows that only the first press acted. In RightMovesOnEveryRepeat each
// of the four presses moves the frame, and the case expects it on Deploy.
INSTANTIATE_TEST_SUITE_P(
    Keys, Held,
    testing::Values(
        HeldCase{"F10Enters", {}, Qt::Key_F10, {}, Level::Tabs, false, "", {}},
        HeldCase{"F10Leaves", {"f10"}, Qt::Key_F10, {}, Level::Off, false, "", {}},
        HeldCase{"F10EntersWhenQtLeavesTheRepeatsUnmarked", {}, Qt::Key_F10, {}, Level::Tabs, false, "", {}, false},
        HeldCase{"CtrlF1MinimisesWhenQtLeavesTheRepeatsUnmarked",
                 {},
                 Qt::Key_F1,
                 Qt::ControlModifier,
                 Level::Off,
                 true,
                 "",
                 {},
                 false},
        HeldCase{"CtrlF1Minimises", {}, Qt::Key_F1, Qt::ControlModifier, Level::Off, true, "", {}},
        HeldCase{"EscStepsBackOneLevel", {"alt", "g"}, Qt::Key_Escape, {}, Level::Tabs, false, "", {}},
        HeldCase{"ChordSelectsTheTab", {}, Qt::Key_P, Qt::AltModifier, Level::Items, false, "", {}},
        HeldCase{"LetterClicksOnce", {"alt", "g"}, Qt::Key_M, {}, Level::Off, false, "", {kMsiClick}},
        HeldCase{"EnterClicksOnce", {"alt", "down", "right"}, Qt::Key_Return, {}, Level::Off, false, "", {kMsiClick}},
        HeldCase{"RightMovesOnEveryRepeat", {"alt", "g"}, Qt::Key_Right, {}, Level::Items, false, "Deploy", {}}),
    [](const testing::TestParamInfo<HeldCase>& p) { return std::string(p.param.name); });

TEST_F(Keys, TheFramedButtonShowsItsHintAfterThePauseUntilAKey) {
    // hintWindow() can be null before any hint has been shown, so it is checked first.
    const auto hint = [this] { return t->ribbon->hintWindow() && t->ribbon->hintWindow()->isVisible(); };
    press("alt");
    press("down");
    press("right");
    // Checked right after the key, before the pause has run.
    EXPECT_FALSE(hint()) << "not at once";
    // The wait allows four times the delay, so a slow machine still passes.
    ASSERT_TRUE(QTest::qWaitFor(hint, TdxRibbon::kHintDelayMs * 4));
    EXPECT_EQ(t->ribbon->hintWindow()->text(), t->button("MSI")->Hint());
    press("right");
    EXPECT_FALSE(hint()) << "the frame moved";
    ASSERT_TRUE(QTest::qWaitFor(hint, TdxRibbon::kHintDelayMs * 4));
    const auto* next = qobject_cast<const TdxBarLargeButton*>(tips()->framed());
    // The frame must have reached a different button, or the second hint would prove nothing.
    ASSERT_TRUE(next && next != t->button("MSI"));
    EXPECT_EQ(t->ribbon->hintWindow()->text(), next->Hint());
    press("esc");
    EXPECT_FALSE(hint()) << "a key takes it down";
    // Twice the delay is long enough for a pending hint to have appeared had one been started.
    QTest::qWait(TdxRibbon::kHintDelayMs * 2);
    EXPECT_FALSE(hint()) << "at the tab row there is no hint to show";
}

// Only the tab just chosen gives its buttons tips; Project Setup gets "P" even though the Project
// tab is also "P", since the button level is lettered on its own.
TEST_F(Keys, ButtonLettersFollowTheSelectedTab) {
    press("alt");
    press("p");
    const KeyTipMap tips = this->tips()->tips();
    EXPECT_EQ(tips.value(t->button("Quick Start")), "Q");
    EXPECT_EQ(tips.value(t->button("Basic Setup")), "B");
    EXPECT_EQ(tips.value(t->button("Project Setup")), "P");
    EXPECT_FALSE(tips.contains(t->button("MSI")));
}

TEST_F(Keys, TheMouseEndsTheModeAndItsPressStillCounts) {
    press("alt");
    press("g");
    // The click is aimed at the centre of MSI as the ribbon lays it out.
    const QRect msi = buttonRect(*t->ribbon, t->button("MSI"));
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, msi.center());
    EXPECT_EQ(tips()->currentLevel(), Level::Off);
    // The press that ended the mode is still delivered, as one click on MSI.
    EXPECT_EQ(t->clicks, QStringList{kMsiClick});
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(Keys, ADisabledButtonsLetterDoesNothing) {
    // Disabled before the mode starts, so the tips are computed with MSI already disabled.
    t->button("MSI")->SetEnabled(false);
    press("alt");
    press("g");
    press("m");
    // The letter is ignored rather than leaving the mode: the level stays at the buttons.
    EXPECT_EQ(tips()->currentLevel(), Level::Items);
    EXPECT_TRUE(t->clicks.isEmpty());
}

TEST_F(Keys, TheModeEndsWhenTheWindowIsNoLongerActiveAndTheFocusComesBack) {
    press("alt");
    // A plain top-level widget on the stack takes the activation away and is destroyed when the
    // test ends.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Losing activation ends the mode without any key.
    EXPECT_EQ(tips()->currentLevel(), Level::Off);
    t->form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
    // The field gets the focus back when the form is active again.
    EXPECT_TRUE(edit->hasFocus());
}

// One key pressed and released alone, as the window system sends it: the modifiers are only the state.
void tap(QWidget* receiver, int key, Qt::KeyboardModifiers modifiers, quint64 time = 0) {
    // Both events carry the same modifiers and timestamp, with no Alt press before them, unlike
    // press(); the time defaults to 0.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    press.setTimestamp(time);
    release.setTimestamp(time);
    // Sent synchronously, press before release, then the queued work is run.
    QApplication::sendEvent(receiver, &press);
    QApplication::sendEvent(receiver, &release);
    QCoreApplication::processEvents();
}

// Sticky keys: Alt tapped once stays latched onto the next key, tapped twice locked onto every key.
TEST_F(Keys, ALatchedOrLockedAltChangesNoKeyOfTheKeyTips) {
    // Enters the tab level before the latched keys arrive.
    press("alt");
    // Esc carries AltModifier as a latched Alt gives it, and must still leave the mode.
    tap(receiver(), Qt::Key_Escape, Qt::AltModifier);
    EXPECT_EQ(tips()->currentLevel(), Level::Off) << "Esc";
    EXPECT_TRUE(edit->hasFocus());
    press("alt");
    // Shift with Alt latched, then F10 with both, is Shift+F10: it must open the ribbon's context
    // menu.
    tap(receiver(), Qt::Key_Shift, Qt::AltModifier);
    tap(receiver(), Qt::Key_F10, Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(t->ribbon->contextMenu() && t->ribbon->contextMenu()->isVisible()) << "Shift+F10";
    // The menu is closed and its events run before the level is checked.
    t->ribbon->contextMenu()->close();
    QCoreApplication::processEvents();
    // Closing the context menu leaves the mode on.
    ASSERT_TRUE(tips()->isActive());
    // G and M with Alt still set act as plain letters: G selects General and M clicks MSI.
    tap(receiver(), Qt::Key_G, Qt::AltModifier);
    tap(receiver(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(t->clicks, QStringList{kMsiClick}) << "G M";
}

// Presses as a macro tool sends them: each released before the next, all in one millisecond. (Qt on
// X11 may mark such a pair as a repeat too; the end-to-end key sequences send those.)
TEST_F(Keys, PressesOfOneTimeAreNotRepeats) {
    // Every event has the timestamp 5000; Alt enters, G opens General's buttons, and the two Esc
    // keys step back to the tabs and then out, so equal times must not make them repeats.
    tap(receiver(), Qt::Key_Alt, Qt::AltModifier, 5000);
    tap(receiver(), Qt::Key_G, {}, 5000);
    tap(receiver(), Qt::Key_Escape, {}, 5000);
    tap(receiver(), Qt::Key_Escape, {}, 5000);
    EXPECT_EQ(tips()->currentLevel(), Level::Off);
    EXPECT_TRUE(edit->hasFocus());
}

// What the accessibility tree says has the focus: "tab General", "button MSI", "group Run",
// "drop-down Run", one entry per interface that says so. (The focus events themselves need a
// live bridge, which the offscreen platform has not: the end-to-end test reads them.)
void collectFocused(QAccessibleInterface* node, QStringList& said) {
    // Roles not in this table are listed as "?", so an unexpected focused object still shows up.
    static const QHash<QAccessible::Role, QString> kinds{{QAccessible::PageTab, "tab"},
                                                         {QAccessible::PushButton, "button"},
                                                         {QAccessible::RadioButton, "button"},
                                                         {QAccessible::ButtonMenu, "group"},
                                                         {QAccessible::PopupMenu, "drop-down"}};
    // Each focused node adds its entry, so two focused nodes give two entries.
    if (node->state().focused) said << kinds.value(node->role(), "?") + ' ' + node->text(QAccessible::Name);
    // Depth-first over all children, so the entries follow the accessibility tree's order.
    for (int i = 0; i < node->childCount(); ++i) collectFocused(node->child(i), said);
}

// Adds the accessibility reading to the Keys fixture.
class KeyboardFocus : public Keys {
protected:
    QString focused() const {
        QStringList said;
        // The search starts at the ribbon's own interface; with nothing focused the joined result
        // is "".
        collectFocused(QAccessible::queryAccessibleInterface(t->ribbon), said);
        return said.join(", ");
    }
};

// Traced: Alt focuses the active General tab, Right wraps to Project, Down enters Project at Quick
// Start, Tab goes to Basic Setup, and Esc returns to the Project tab and then leaves. Alt then
// finds Project still active. After G, Tab reaches Design, and Enter clicks it and ends the mode.
TEST_F(KeyboardFocus, IsWhereTheKeyTipsAndTheFrameAre) {
    const struct {
        const char* step;
        const char* focused;
    } steps[] = {
        {"alt", "tab General"},
        {"right", "tab Project"},
        {"down", "button Quick Start"},
        {"tab", "button Basic Setup"},
        {"esc", "tab Project"},
        {"esc", ""},  // off: the text field has it again
        {"alt", "tab Project"},
        {"g", "tab General"},  // its buttons' badges show; the keyboard is still on the tab row's choice
        {"tab", "button Design"},
        {"enter", ""},
    };
    // Each step is checked on its own, so a failure names the step after which the focus was
    // wrong.
    for (const auto& step : steps) {
        press(step.step);
        EXPECT_EQ(focused(), QLatin1String(step.focused)) << "after " << step.step;
    }
}

}  // namespace
