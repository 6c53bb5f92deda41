#pragma once
// Whether the desktop asks for high contrast by a switch of its own rather than by its palette:
// GNOME's org.gnome.desktop.a11y.interface high-contrast, read on a GNOME session through GSettings
// where the build found GIO and the schema is installed, and followed while the program runs. `changed`
// also tells of a new application palette, which may itself be a high-contrast one.

#include <QObject>

namespace ribbon {

class DesktopContrast : public QObject {
    Q_OBJECT
public:
    static DesktopContrast& instance();
    ~DesktopContrast() override;

    bool requested() const { return requested_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesktopContrast();
    void read();

    struct Settings;
    Settings* settings_ = nullptr;
    bool requested_ = false;
};

}  // namespace ribbon
