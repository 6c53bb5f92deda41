#include "forms/application.h"

#include "forms/milestone.h"
#include "forms/pictures/png_icon_engine.h"
#include "forms/session_end.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

namespace {

TApplication* g_instance = nullptr;

// The class library reads the screen's fonts while the application starts, before any
// window is built. Here that is the first use of Qt's font system: fontconfig sets
// itself up and the default font is matched and opened, a one-time cost of the
// platform that the first window would otherwise carry.
void readScreenFonts(const QFont& font) { QFontMetrics(font).height(); }

// MAINICON with its larger renderings, so the desktop can pick a sharp one at any size. Named
// one by one: a wildcard listing starts Qt's regular-expression engine (half a megabyte of
// library and a compiled pattern) for four names. Decoded only while a window takes its copy.
QIcon applicationIcon() {
    return QIcon(new PngIconEngine({QStringLiteral(":/MAINICON"), QStringLiteral(":/MAINICON_64"),
                                    QStringLiteral(":/MAINICON_128"), QStringLiteral(":/MAINICON_256")}));
}

// The start is over: what it freed (the decode's working memory, the icon's images and the
// window system's copy of them) goes back to the system rather than staying in malloc's pools,
// where the program's light use after the start would leave it written and resident for good.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Gives the program its own icon, for every window it opens, once the main window's first
// frame is out: the window manager wants it for the task bar, the frame does not, and
// making it (four PNGs, converted for the window system) took a tenth of the start.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            qApp->removeEventFilter(this);
            // Queued twice: past the paint pass, which flushes the frame, and past what that pass queued.
            later([this] { later([this] { setIcon(); }); });
        }
        return false;
    }

private:
    void later(std::function<void()> call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); }
    void setIcon() {
        if (const QIcon icon = applicationIcon(); !icon.isNull()) QGuiApplication::setWindowIcon(icon);
        releaseFreedMemory();
        deleteLater();
    }

    QWidget* window_;
};

// The standard error box. Ctrl+C copies its caption, message and button, framed
// by rules, as the platform's message boxes do, so that a person can pass the error on.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& caption, const QString& message, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, caption, message, QMessageBox::Ok, parent) {
        // The window manager writes the caption in the title bar beside its icon and buttons, in a
        // face of its own; a box as narrow as a short message cut it to "da…rt". So the layout, to
        // which the box fits itself, has room for the caption in bold and four square buttons of
        // about twice its height.
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int captionWidth = metrics.horizontalAdvance(caption) + 8 * metrics.height();
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                          grid->columnCount());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString rule = QStringLiteral("---------------------------\n");
        QGuiApplication::clipboard()->setText(rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule +
                                              button(QMessageBox::Ok)->text().remove(u'&') + u'\n' + rule);
    }
};

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    g_instance = this;
    readScreenFonts(font());
    // exit() rather than quit(): it also ends the loop of an error box that is open,
    // even one shown before the main loop runs.
    auto* watcher = new SessionEndWatcher(this);
    connect(watcher, &SessionEndWatcher::sessionEnding, this, [] { QCoreApplication::exit(0); });
    milestone("application object made");
}

TApplication::~TApplication() {
    destroyForms();
    if (g_instance == this) g_instance = nullptr;
}

TApplication* TApplication::current() { return g_instance; }

QString TApplication::title() const {
    if (!title_.isEmpty()) return title_;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::adopt(QWidget* form, std::function<void()> destroy) {
    if (!mainForm_) mainForm_ = form;
    destroyForms_.push_back(std::move(destroy));
}

void TApplication::destroyForms() {
    for (auto it = destroyForms_.rbegin(); it != destroyForms_.rend(); ++it) (*it)();
    destroyForms_.clear();
}

int TApplication::run() {
    if (mainForm_) {
        new IconAfterFirstFrame(mainForm_);
        mainForm_->show();
    }
    const int code = exec();
    destroyForms();
    return code;
}

void TApplication::showErrorBox(const QString& message) {
    if (presenter_) {
        presenter_(title(), message);
        return;
    }
    ErrorBox box(title(), message, mainForm_.data());
    box.exec();
}

void TApplication::handleException(const std::exception& error) {
    const QString message = QString::fromStdString(error.what());
    // The box is shown from the loop, not from inside the frame that failed: that may be a paint event.
    if (presenter_)
        showErrorBox(message);
    else
        QMetaObject::invokeMethod(
            this, [this, message] { showErrorBox(message); }, Qt::QueuedConnection);
}

int TApplication::showFatalError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        showErrorBox(QString::fromStdString(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("An unknown error occurred."));
    }
    return EXIT_FAILURE;
}

void TApplication::guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        handleException(error);
    } catch (...) {
        handleException(std::runtime_error("An unknown error occurred."));
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleException(error);
    } catch (...) {
        handleException(std::runtime_error("An unknown error occurred."));
    }
    return false;
}

}  // namespace forms
