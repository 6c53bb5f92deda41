#include "ribbon/window_keyboard.h"

#include <QGuiApplication>

#ifdef RIBBON_XKB_X11
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>
// xcb's XKB header names a field with a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

namespace ribbon {

namespace {

constexpr int kXServerDefaultRepeatDelayMs = 660;

#ifdef RIBBON_XKB_X11
// Qt's own connection, with the XKB extension set up for this client.
xcb_connection_t* xkbConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection ||
        !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    return connection;
}
#endif

}  // namespace

bool serverRepeatsKeys() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

#ifdef RIBBON_XKB_X11

QList<char32_t> keymapGroups(quint32 keycode) {
    xcb_connection_t* connection = keycode ? xkbConnection() : nullptr;
    const int32_t device = connection ? xkb_x11_get_core_keyboard_device_id(connection) : -1;
    if (device < 0) return {};
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)),
        &xkb_context_unref);
    if (!context) return {};
    // Read afresh for each key asked about: setxkbmap or the desktop's layout settings may have replaced it.
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    if (!keymap) return {};
    QList<char32_t> groups;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap.get(), keycode);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), keycode, layout, 0, &syms);
        groups << (count == 1 ? xkb_keysym_to_utf32(syms[0]) : 0);
    }
    return groups;
}

void releaseLatchedAlt() {
    xcb_connection_t* connection = serverRepeatsKeys() ? xkbConnection() : nullptr;
    if (!connection) return;
    // Only Mod1's latch, which is Alt's: a lock the user made, or another modifier's latch, stays.
    xcb_xkb_latch_lock_state(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, XCB_MOD_MASK_1, 0, 0);
    xcb_flush(connection);
}

int keyRepeatDelayMs() {
    xcb_connection_t* connection = serverRepeatsKeys() ? xkbConnection() : nullptr;
    if (!connection) return kXServerDefaultRepeatDelayMs;
    // Asked each time: `xset r rate` may have changed it since.
    xcb_xkb_get_controls_reply_t* reply =
        xcb_xkb_get_controls_reply(connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    const int delay = reply ? reply->repeatDelay : kXServerDefaultRepeatDelayMs;
    free(reply);
    return delay;
}

#else

QList<char32_t> keymapGroups(quint32) { return {}; }

void releaseLatchedAlt() {}

int keyRepeatDelayMs() { return kXServerDefaultRepeatDelayMs; }

#endif

}  // namespace ribbon
