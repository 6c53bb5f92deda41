// Feeds arbitrary text to the whole layout reader as the main window's layout:
// the real class registry and handlers, through TForm1's test constructor. A
// window that builds is then shown and painted once, so that whatever values
// the text stored also go through alignment, the show handler and painting.
// Any exception other than the two the reader promises ends the run as a crash.

#include "forms/application.h"
#include "forms/exception.h"
#include "forms/layout_error.h"
#include "main_window/form1.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

class FuzzForm : public main_window::TForm1 {
public:
    explicit FuzzForm(const QString& layout) : TForm1(layout, nullptr) {}
};

// Past this a stored size makes each paint cost more than the run can afford.
constexpr int kMaxPaintedSide = 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = *argc > 0 ? 1 : 0;
    // Never destroyed: at exit it would outlive the Qt objects its destructor still touches.
    static auto* application = new forms::TApplication(qtArgc, *argv);
    // Errors a handler reports are expected outcomes here, not findings.
    application->setErrorPresenter([](const QString&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        FuzzForm form(text);
        if (form.width() <= kMaxPaintedSide && form.height() <= kMaxPaintedSide) {
            form.show();
            QCoreApplication::processEvents();
            form.grab();
        }
    } catch (const forms::LayoutError&) {
    } catch (const forms::Exception&) {
    }
    return 0;
}
