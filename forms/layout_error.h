/*
 * Keeps where a layout was rejected and what was wrong apart (pos(), problem()), while what()
 * joins them as "layout line L, column C: problem", so callers can print the whole or use the
 * parts.
 */
#pragma once

#include "forms/layout_value.h"

#include <stdexcept>
#include <string>

namespace forms {

// A rejected layout: where, and what was wrong there.
class LayoutError : public std::runtime_error {
public:
    LayoutError(SourcePos pos, const QString& what)
        : std::runtime_error(format(pos, what).toStdString()), pos_(pos), what_(what) {}

    SourcePos pos() const { return pos_; }
    const QString& problem() const { return what_; }

private:
    static QString format(SourcePos pos, const QString& what) {
        return QStringLiteral("layout line %1, column %2: %3").arg(pos.line).arg(pos.column).arg(what);
    }

    SourcePos pos_;
    QString what_;
};

}  // namespace forms
