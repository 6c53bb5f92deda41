#pragma once
// The window system's keyboard, read where the platform lets the program: what each layout of the
// keymap puts on a key, and how long a key is held before it repeats.

#include <QList>

namespace ribbon {

// The character of the key's first level in every layout of the keymap now in use, in the keymap's
// order (0 where a layout has none); empty where the platform does not let the program read its keymap.
QList<char32_t> keymapGroups(quint32 keycode);

// Whether the window system, not the client, makes a held key's repeats (X11).
bool serverRepeatsKeys();

// Takes back an Alt that sticky keys latched as it was tapped, so that it starts the key tips and is not
// added to the key after it as well (the window manager would take Alt+Esc, not Esc, for itself).
void releaseLatchedAlt();

// The server's delay before a held key repeats, in its milliseconds; the X server's default when unknown.
int keyRepeatDelayMs();

}  // namespace ribbon
