#include "forms/screen_fit.h"

#include <gtest/gtest.h>

namespace {

using forms::kLeastUsableClient;
using forms::WindowFrame;

// `client` as it opens on a screen with those areas.
QSize fitClient(const QSize& client, const forms::ScreenArea& screen, const WindowFrame& frame) {
    return client.boundedTo(forms::largestClient(screen, frame));
}

constexpr QSize kLaidOut(1022, 813);
// A frame as X11 window managers and Qt's own Wayland decoration report it.
constexpr QMargins kReported(4, 30, 4, 4);

TEST(ScreenFit, KeepsTheLaidOutSizeWhereItFitsAndTheFrameOnTheAvailableArea) {
    struct Case {
        const char* name;
        QSize available;
        WindowFrame frame;
        QSize client;
    };
    const Case cases[] = {
        {"reported_fits", {1280, 1024}, {kReported}, kLaidOut},
        {"reported_too_small", {1024, 600}, {kReported}, {1016, 566}},
        // Rounded to logical pixels at 1.5, the frame may be a pixel larger than it says on each side.
        {"reported_fractional", {1024, 600}, {kReported, false, 0, 1.5}, {1014, 564}},
        {"whole_ratio_no_extra", {1024, 600}, {kReported, false, 0, 2.0}, {1016, 566}},
        // X11 before the window manager has framed the window: the frame follows once it is known.
        {"not_framed_yet", {1280, 800}, {{}, false, 17}, {1022, 800}},
        // A compositor's own frame around a 17-pixel title font: 6 around, a title bar of 51.
        {"unseen_too_high", {1280, 800}, {{}, true, 17}, {1022, 737}},
        {"unseen_too_small", {1024, 600}, {{}, true, 17}, {1012, 537}},
        {"unseen_fits", {1920, 1200}, {{}, true, 17}, kLaidOut},
        {"unseen_fractional", {1280, 800}, {{}, true, 17, 1.5}, {1022, 735}},
        // A frame that is reported is trusted, even where the compositor might draw one.
        {"unseen_but_reported", {1024, 600}, {kReported, true, 17}, {1016, 566}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitClient(kLaidOut, {c.available, c.available}, c.frame), c.client);
    }
}

// A work area no window manager means (openbox's under a strut larger than the screen, a root
// property set to nothing or to one pixel) gives way to the screen; none ever gives a window too
// small to use.
TEST(ScreenFit, AWorkAreaTooSmallToUseGivesWayToTheScreen) {
    struct Case {
        const char* name;
        QSize available, whole;
        QSize client;
    };
    const Case cases[] = {
        {"empty", {0, 0}, {1280, 800}, {1022, 766}},
        {"one_pixel", {1, 1}, {1280, 800}, {1022, 766}},
        {"negative", {-10, -10}, {1280, 800}, {1022, 766}},
        {"too_narrow_to_use", {200, 800}, {1280, 800}, {1022, 766}},
        {"small_but_usable", {400, 300}, {1280, 800}, {392, 266}},
        // A screen itself too small: the window is larger than it, but usable.
        {"tiny_screen", {100, 80}, {100, 80}, kLeastUsableClient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitClient(kLaidOut, {c.available, c.whole}, {kReported}), c.client);
    }
    // What asks for less than the least usable size keeps it.
    EXPECT_EQ(fitClient({200, 100}, {{0, 0}, {100, 80}}, {kReported}), QSize(200, 100));
}

// Title bars grow with their font, as window managers draw them; the room kept must too.
TEST(ScreenFit, RoomForAnUnseenFrameFollowsTheTitleFont) {
    const WindowFrame small{{}, true, 13};
    const WindowFrame large{{}, true, 26};
    EXPECT_EQ(forms::frameRoom(small), QMargins(5, 44, 5, 5));
    EXPECT_EQ(forms::frameRoom(large), QMargins(9, 87, 9, 9));
}

}  // namespace
