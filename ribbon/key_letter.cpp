#include "ribbon/key_letter.h"

#include "ribbon/window_keyboard.h"

#include <QKeyEvent>

namespace ribbon {

namespace {

bool isLatin(char32_t c) {
    return (c >= '0' && c <= '9') || (QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin);
}

// The US layout's letters and digits by XKB keycode: the rows from Q, A and Z, and the digits from 1.
QChar usLetter(quint32 keycode) {
    static constexpr struct {
        quint32 first;
        const char* keys;
    } kRows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto& row : kRows)
        if (keycode >= row.first && keycode < row.first + qstrlen(row.keys))
            return QChar(row.keys[keycode - row.first]);
    return {};
}

QChar upper(char32_t c) { return QChar(static_cast<char16_t>(QChar::toUpper(c))); }

}  // namespace

QChar keyTipLetter(const KeyCap& key) {
    const QList<uint> typed = key.typed.toUcs4();
    // A key that types no letter or digit (Esc, Shift, a dead key) is no key tip's.
    if (typed.size() != 1 || !QChar::isLetterOrNumber(typed[0])) return {};
    const char32_t c = typed[0];
    if (isLatin(c)) return upper(c);
    for (const char32_t group : key.groups)
        if (isLatin(group) && QChar::isLetter(group)) return upper(group);
    if (const QChar us = usLetter(key.keycode); !us.isNull()) return us;
    return QChar::requiresSurrogates(c) ? QChar() : upper(c);
}

KeyCap keyCapOf(const QKeyEvent& event) {
    KeyCap key;
    key.typed = event.text();
    // With Ctrl or Alt held some platforms type nothing; Qt's key is the upper-case character then.
    const int qtKey = event.key();
    if (key.typed.size() != 1 || !key.typed[0].isLetterOrNumber())
        key.typed =
            qtKey > 0x20 && qtKey < 0x10000 && QChar(qtKey).isLetterOrNumber() ? QString(QChar(qtKey)) : QString();
    key.keycode = event.nativeScanCode();
    // Only a key that types something other than Latin needs the keymap, which costs a round trip.
    if (!key.typed.isEmpty() && !isLatin(key.typed[0].unicode())) key.groups = keymapGroups(key.keycode);
    return key;
}

}  // namespace ribbon
