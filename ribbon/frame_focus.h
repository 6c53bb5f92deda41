#pragma once
// The window manager asking one of the program's windows to take the keyboard (ICCCM's WM_TAKE_FOCUS):
// what an X11 window manager sends when the user clicks the frame it draws round a window, a frame the
// program otherwise never hears of. Qt acts on the message without an event a widget could see.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>

namespace ribbon {

class FrameFocus : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches the application's X11 messages from the first call on; never sends anything elsewhere.
    static FrameFocus& instance();
    ~FrameFocus() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The window manager asked the top-level `window` to take the keyboard.
    void requested(WId window);

private:
    FrameFocus();
    quint32 protocols_ = 0, takeFocus_ = 0;
};

}  // namespace ribbon
