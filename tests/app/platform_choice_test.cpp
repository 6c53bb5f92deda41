#include "app/platform_choice.h"

#include <gtest/gtest.h>

#include <QList>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>

namespace {

constexpr const char* kVariables[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "DISPLAY"};

// The session's variables as a case gives them (unset where null), and the test's own back after.
class SessionVariables {
public:
    explicit SessionVariables(const std::array<const char*, 4>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            saved_[i] = qEnvironmentVariableIsSet(kVariables[i]) ? std::optional(qgetenv(kVariables[i])) : std::nullopt;
            set(kVariables[i], values[i] ? std::optional<QByteArray>(values[i]) : std::nullopt);
        }
    }
    ~SessionVariables() {
        for (std::size_t i = 0; i < saved_.size(); ++i) set(kVariables[i], saved_[i]);
    }

private:
    static void set(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    std::array<std::optional<QByteArray>, 4> saved_;
};

TEST(PlatformChoice, X11FirstOnAGnomeWaylandSessionWithAnXDisplayUnlessItsMonitorsScaleDifferently) {
    struct Case {
        const char* name;
        std::array<const char*, 4> variables;  // as kVariables
        QList<double> scales;  // as GNOME's compositor reports them
        QByteArray platform;
    };
    const Case cases[] = {
        {"gnome_wayland", {nullptr, "wayland", "GNOME", ":0"}, {1.0}, "xcb;wayland"},
        {"gnome_among_desktops", {nullptr, "wayland", "ubuntu:gnome", ":1"}, {2.0, 2.0}, "xcb;wayland"},
        // Xwayland's one scale would be wrong on one of them.
        {"mixed_scales", {nullptr, "wayland", "GNOME", ":0"}, {2.0, 1.0}, "wayland;xcb"},
        {"mixed_fractional", {nullptr, "wayland", "GNOME", ":0"}, {1.0, 1.0, 1.25}, "wayland;xcb"},
        // A compositor that does not answer leaves the choice as it was.
        {"no_answer", {nullptr, "wayland", "GNOME", ":0"}, {}, "xcb;wayland"},
        {"user_chose", {"wayland", "wayland", "GNOME", ":0"}, {2.0, 1.0}, {}},
        {"no_x_display", {nullptr, "wayland", "GNOME", nullptr}, {2.0, 1.0}, {}},
        {"gnome_on_x11", {nullptr, "x11", "GNOME", ":0"}, {2.0, 1.0}, {}},
        {"kde_wayland", {nullptr, "wayland", "KDE", ":0"}, {2.0, 1.0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionVariables session(c.variables);
        EXPECT_EQ(app::preferredPlatform([&] { return c.scales; }), c.platform);
    }
}

}  // namespace
