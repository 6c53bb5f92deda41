#pragma once
// Which letter a key stands for in key tips, whatever the keyboard layout: the tips are Latin, so a
// Cyrillic, Greek or Hebrew key matches by the Latin letter of the same key, as shortcuts do.

#include <QChar>
#include <QList>
#include <QString>

class QKeyEvent;

namespace ribbon {

// One key as the keymap describes it.
struct KeyCap {
    QString typed;  // the character the key types in the active layout
    QList<char32_t> groups;  // the character of its first level in each of the keymap's layouts, in order
    quint32 keycode = 0;  // the XKB keycode, the evdev code plus 8; 0 when unknown
};

// For a key that types a letter or digit: that character when it is Latin; else the first Latin letter
// the key carries in another layout of the keymap; else the letter of its place on a US keyboard; else
// the character typed. Upper-case; null for a key that types no letter or digit.
QChar keyTipLetter(const KeyCap& key);

// The key of a press, with the keymap's layouts where the window system lets the program read them.
KeyCap keyCapOf(const QKeyEvent& event);

}  // namespace ribbon
