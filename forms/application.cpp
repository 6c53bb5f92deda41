#include "application.h"

#include "png_reader.h"
#include "session_end.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>

namespace forms {

namespace {

TApplication* g_instance = nullptr;

// The class library reads the screen's fonts while the application starts, before any
// window is built. Here that is the first use of Qt's font system: fontconfig sets
// itself up and the default font is matched and opened, a one-time cost of the
// platform that the first window would otherwise carry.
void ReadScreenFonts(const QFont& font) { QFontMetrics(font).height(); }

// MAINICON with its larger renderings (MAINICON_64 and up), so the desktop can pick a sharp one at any size.
QIcon ApplicationIcon() {
    QIcon icon;
    const QDir resources(QStringLiteral(":/"));
    for (const QString& name : resources.entryList({QStringLiteral("MAINICON*")}, QDir::Files))
        if (const QImage image = ReadPngResource(resources.filePath(name)); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    g_instance = this;
    ReadScreenFonts(font());
    // The program's own icon, for every window it opens.
    if (const QIcon icon = ApplicationIcon(); !icon.isNull()) setWindowIcon(icon);
    auto* watcher = new SessionEndWatcher(this);
    connect(watcher, &SessionEndWatcher::SessionEnding, this, &QCoreApplication::quit);
}

TApplication::~TApplication() {
    DestroyForms();
    if (g_instance == this) g_instance = nullptr;
}

TApplication* TApplication::Instance() { return g_instance; }

QString TApplication::Title() const {
    if (!title_.isEmpty()) return title_;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::Adopt(QWidget* form, std::function<void()> destroy) {
    if (!mainForm_) mainForm_ = form;
    destroyForms_.push_back(std::move(destroy));
}

void TApplication::DestroyForms() {
    for (auto it = destroyForms_.rbegin(); it != destroyForms_.rend(); ++it) (*it)();
    destroyForms_.clear();
}

int TApplication::Run() {
    if (mainForm_) mainForm_->show();
    const int code = exec();
    DestroyForms();
    return code;
}

void TApplication::HandleException(const std::exception& error) {
    const QString message = QString::fromStdString(error.what());
    if (presenter_) {
        presenter_(Title(), message);
        return;
    }
    // Shown from the loop, not from inside the frame that failed: that may be a paint event.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            QMessageBox box(QMessageBox::Critical, Title(), message, QMessageBox::Ok, mainForm_.data());
            box.exec();
        },
        Qt::QueuedConnection);
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("An unknown error occurred."));
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("An unknown error occurred."));
    }
    return false;
}

}  // namespace forms
