/*
 * A singleton that watches X11 client messages and turns each WM_TAKE_FOCUS request into
 * requested(window). Only an X11 build running on an X11 connection installs the filter; it
 * interns both atoms once, at construction. It never consumes an event, so Qt still handles the
 * message as it normally would. Without RIBBON_XCB or an X11 connection, nothing is installed and
 * the signal is never emitted.
 */
#include "ribbon/frame_focus.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef RIBBON_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace ribbon {

namespace {

#ifdef RIBBON_XCB
quint32 atom(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 1, so an atom that no client has interned yet comes back as 0 instead of
    // being created; a failed request also gives 0, and the reply is freed with free as XCB
    // requires.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const quint32 found = reply ? reply->atom : 0;
    std::free(reply);
    return found;
}
#endif

}  // namespace

FrameFocus& FrameFocus::instance() {
    static FrameFocus watch;
    return watch;
}

FrameFocus::FrameFocus() {
#ifdef RIBBON_XCB
    // A null qGuiApp, or a platform other than X11 such as offscreen, leaves the atoms at 0 and
    // the filter uninstalled.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        protocols_ = atom(connection, "WM_PROTOCOLS");
        takeFocus_ = atom(connection, "WM_TAKE_FOCUS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
#endif
}

FrameFocus::~FrameFocus() {
    // Removal is harmless if the filter was never installed; the guard covers a destructor that
    // runs after the application object is gone.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    Q_UNUSED(result);
#ifdef RIBBON_XCB
    // While protocols_ is 0, every event is ignored.
    if (eventType != "xcb_generic_event_t" || !protocols_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event delivered by SendEvent, which is how the window manager sends
    // this message: 0xA1 masks to 0x21, which is XCB_CLIENT_MESSAGE.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // In format 32 the data is five 32-bit values, and for WM_PROTOCOLS the first of them names
    // the protocol.
    if (client->format == 32 && client->type == protocols_ && client->data.data32[0] == takeFocus_)
        emit requested(WId(client->window));
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // Returning false lets Qt go on processing the message.
    return false;
}

}  // namespace ribbon
