#pragma once

#include <QString>

#include <stdexcept>

namespace forms {

// The program's error: a message meant for a person, shown by the application's error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace forms
