#include "app/display_scale.h"

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// Measured on Qt 6.4's X platform: a hundredth still maps a window of 12 x 9 pixels, a thousand
// one as large as X allows; a ten-thousandth and a billion map none.
constexpr double kLeastFactor = 0.01;
constexpr double kMostFactor = 1000;
// The largest window X makes is 32767 pixels high; the window's text is 11 pixels at 96 dots per inch.
constexpr int kMostFontDpi = 32767 * 96 / 11;

QByteArray refusal(const char* name, const QByteArray& value, const QByteArray& range) {
    QByteArray shown = value;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "installer-ribbon: " + QByteArray(name) + '=' + shown + " cannot be shown: " + range +
           "; unset it or choose one in that range\n";
}

}  // namespace

QByteArray displayScaleRefusal(const char* name, const QByteArray& value) {
    bool number = false;
    if (std::strcmp(name, "QT_FONT_DPI") == 0) {
        // As Qt reads it, in any base C takes.
        const int dpi = value.toInt(&number, 0);
        if (!number || dpi <= kMostFontDpi) return {};
        return refusal(name, value, "the font resolution must be at most " + QByteArray::number(kMostFontDpi));
    }
    // As Qt reads it: through a string, which takes "NaN" and "Inf" in any case.
    const double factor = QString::fromLocal8Bit(value).toDouble(&number);
    if (!number || (std::isfinite(factor) && factor >= kLeastFactor && factor <= kMostFactor)) return {};
    return refusal(name, value,
                   "the scale must be a number from " + QByteArray::number(kLeastFactor) + " to " +
                       QByteArray::number(kMostFactor));
}

bool checkDisplayScale() {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_FONT_DPI"}) {
        if (!qEnvironmentVariableIsSet(name)) continue;
        if (const QByteArray line = displayScaleRefusal(name, qgetenv(name)); !line.isEmpty()) {
            std::fputs(line.constData(), stderr);
            return false;
        }
    }
    return true;
}

}  // namespace app
