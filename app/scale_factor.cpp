#include "app/scale_factor.h"

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <cstdio>

namespace app {

namespace {

// Measured on Qt 6.4's X platform: a hundredth still maps a window of 12 x 9 pixels, a thousand
// one as large as X allows; a ten-thousandth and a billion map none.
constexpr double kLeast = 0.01;
constexpr double kMost = 1000;

}  // namespace

QByteArray scaleFactorRefusal(const QByteArray& value) {
    bool number = false;
    // As Qt reads it: through a string, which takes "NaN" and "Inf" in any case.
    const double factor = QString::fromLocal8Bit(value).toDouble(&number);
    if (!number || (std::isfinite(factor) && factor >= kLeast && factor <= kMost)) return {};
    QByteArray shown = value;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "installer-ribbon: QT_SCALE_FACTOR=" + shown + " cannot be shown: the scale must be a number from " +
           QByteArray::number(kLeast) + " to " + QByteArray::number(kMost) + "; unset it or choose one in that range\n";
}

bool checkScaleFactor() {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return true;
    const QByteArray refusal = scaleFactorRefusal(qgetenv("QT_SCALE_FACTOR"));
    if (refusal.isEmpty()) return true;
    std::fputs(refusal.constData(), stderr);
    return false;
}

}  // namespace app
