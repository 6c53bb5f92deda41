#pragma once
// The application object: the entry sequence's one place for start-up,
// the main window, the message loop and error reporting.
//
// Errors are caught at our own dispatch boundaries (a bar item's click, the
// show handler, a picture's paint) and handed to handleException, which shows
// the standard error box: the message, the application's title as caption and
// an error icon. Qt's own frames are not exception-safe, so nothing is thrown
// through them; QApplication::notify is overridden only as a last backstop.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <new>
#include <vector>

namespace forms {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* current();

    // The caption of the error box; the executable's name unless set.
    QString title() const;
    void setTitle(const QString& title) { title_ = title; }

    // Asks for the main window's own task-bar entry. On these desktops every top-level window has one
    // and there is no hidden application window that could hold it instead, so nothing is left to do.
    void setMainFormOnTaskBar(bool) {}

    // Creates a form the application owns: `reference` is set before the form is
    // constructed, so code run during construction already finds it. The first form
    // created becomes the main window; closing it ends the loop.
    template <class T>
    void createForm(T*& reference);
    QWidget* mainForm() const { return mainForm_; }

    // Shows the main window and runs the message loop, giving every window the program's
    // icon once the main window's first frame is out; then destroys the forms the
    // application owns, and returns the exit code.
    int run();

    // Reports an exception that escaped a handler; the program goes on.
    void handleException(const std::exception& error);
    // For a failure the program cannot go on from, such as a main window that could
    // not be built: shows the error box at once and returns the exit code to end with.
    int showFatalError(std::exception_ptr error);
    // Runs `handler`, reporting anything it throws. Use at every dispatch boundary.
    void guard(const std::function<void()>& handler);

    // Test seam: replaces the modal error box with a function that receives the caption and message.
    using ErrorPresenter = std::function<void(const QString& caption, const QString& message)>;
    void setErrorPresenter(ErrorPresenter presenter) { presenter_ = std::move(presenter); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void showErrorBox(const QString& message);
    void adopt(QWidget* form, std::function<void()> destroy);
    void destroyForms();

    QString title_;
    QPointer<QWidget> mainForm_;
    ErrorPresenter presenter_;
    std::vector<std::function<void()>> destroyForms_;  // in creation order
};

template <class T>
void TApplication::createForm(T*& reference) {
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    try {
        new (memory) T();
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    T* form = reference;
    adopt(form, [form, &reference] {
        form->~T();
        ::operator delete(form);
        if (reference == form) reference = nullptr;
    });
}

}  // namespace forms
