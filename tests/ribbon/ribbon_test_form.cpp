/*
 * Reads a layout text into a TdxCustomRibbonForm that a class registry has entered under the name
 * TForm1, with two published handlers bound to the new TestRibbon. It then looks up the ribbon,
 * bar manager and status bar by type. Later lookups by caption go through every child of the form
 * and throw std::logic_error when no object has that caption. The other helpers read what the
 * ribbon's last layout pass shows, and they can bring a surface's hint delay forward by sending
 * its timer event straight away.
 */
#include "ribbon_test_form.h"

#include "forms/class_registry.h"
#include "forms/layout_reader.h"
#include "ribbon/ribbon_classes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QTimerEvent>

#include <stdexcept>

namespace ribbon_test {

using namespace ribbon;

namespace {

// The class name that the layout must give its root, both when it is registered and when it is
// read.
const QString kRootClass = QStringLiteral("TForm1");

// Built on the first call and kept for the life of the process; C++ makes the static's
// initialisation run only once, even across threads.
const forms::ClassRegistry& registry() {
    static const forms::ClassRegistry* registry = [] {
        auto* r = new forms::ClassRegistry;
        registerRibbonClasses(*r);
        // The main window's layout declares its root as this class; nothing of the main window comes with it.
        r->registerClass<TdxCustomRibbonForm>(kRootClass, QStringLiteral("TdxCustomRibbonForm"));
        return r;
    }();
    return *registry;
}

// Searches every descendant of `root` in findChildren order, so when two objects share a caption,
// the first one found wins.
template <class T>
T* byCaption(const QObject* root, const QString& caption) {
    for (T* object : root->findChildren<T*>())
        if (object->Caption() == caption) return object;
    throw std::logic_error("no such caption in the layout: " + caption.toStdString());
}

}  // namespace

// Reads the file from the Qt resource system, so the layout must be compiled into the test binary;
// a failed open throws instead of returning empty text.
QString mainWindowLayout() {
    QFile file(QStringLiteral(":/layout/form1.layout"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("the main window's layout is not embedded in this test");
    return QString::fromUtf8(file.readAll());
}

// Takes `text` by value and returns the edited copy. For example, if `from` appears twice, this
// throws "'…' is in the layout 2 times, not once" and the text is left unchanged.
QString replacedOnce(QString text, const QString& from, const QString& to) {
    if (const qsizetype found = text.count(from); found != 1)
        throw std::logic_error("'" + from.toStdString() + "' is in the layout " + std::to_string(found) +
                               " times, not once");
    return text.replace(from, to);
}

// The text-height override is a scoped object: every font measures 13 while the layout is read,
// and the override ends when this function returns. The click handler reads both buttons' Down
// state at the moment it runs. It captures a raw pointer, which stays valid because the TestRibbon
// owns the form whose handlers call it.
std::unique_ptr<TestRibbon> loadTestRibbon(const QString& text) {
    // The layout's positions stay as written whatever this machine's fonts measure.
    const forms::TForm::TextHeightOverride asWritten([](const QFont&) { return 13; });
    auto loaded = std::make_unique<TestRibbon>();
    loaded->form = std::make_unique<TdxCustomRibbonForm>();
    TestRibbon* self = loaded.get();
    forms::PublishedMethods methods;
    methods.add(QStringLiteral("dxBarLargeButton6Click"), [self](QObject* sender) {
        const auto* design = self->button(QStringLiteral("Design"));
        const auto* msi = self->button(QStringLiteral("MSI"));
        self->clicks << QStringLiteral("%1 design=%2 msi=%3")
                            .arg(sender ? sender->objectName() : QStringLiteral("-"))
                            .arg(int(design->Down()))
                            .arg(int(msi->Down()));
    });
    // Bringing the window into a view on show is the main window's business, not the ribbon's.
    methods.add(QStringLiteral("FormShow"), [](QObject*) {});
    // Each findChild below returns the first matching descendant, or nullptr when the layout has
    // none of that type.
    forms::readLayout(loaded->form.get(), {text, &registry(), kRootClass, &methods});
    loaded->ribbon = loaded->form->findChild<TdxRibbon*>();
    loaded->manager = loaded->form->findChild<TdxBarManager*>();
    loaded->statusBar = loaded->form->findChild<TdxRibbonStatusBar*>();
    return loaded;
}

TdxBarLargeButton* TestRibbon::button(const QString& caption) const {
    return byCaption<TdxBarLargeButton>(form.get(), caption);
}
TdxBar* TestRibbon::bar(const QString& caption) const { return byCaption<TdxBar>(form.get(), caption); }
TdxRibbonTab* TestRibbon::tab(const QString& caption) const { return byCaption<TdxRibbonTab>(form.get(), caption); }

// Captions appear in the order the layout pass placed the groups.
QStringList groupCaptions(const RibbonLayout& layout) {
    QStringList captions;
    for (const GroupBox& group : layout.groups) captions << group.captionText;
    return captions;
}

QStringList buttonCaptions(const GroupBox& group) {
    QStringList captions;
    for (const ButtonBox& box : group.buttons) captions << box.button->Caption();
    return captions;
}

const GroupBox& groupNamed(const RibbonLayout& layout, const QString& caption) {
    for (const GroupBox& group : layout.groups)
        if (group.captionText == caption) return group;
    throw std::logic_error("no group shown with caption " + caption.toStdString());
}

// Gives an empty QRect when the last layout pass does not show the button, for example when it is
// hidden or sits in a collapsed group.
QRect buttonRect(const TdxRibbon& ribbon, const TdxBarLargeButton* button) {
    const ButtonBox* box = ribbon.shownLayout().findButton(button);
    return box ? box->rect : QRect();
}

// Takes the surface's first direct-child QTimer to be the hint delay. A timer that is stopped, or
// set to any other interval, is left alone. The synthetic QTimerEvent takes the timer's own id, so
// QTimer reacts exactly as if the interval had run out; this function neither restarts nor stops
// the timer itself.
bool fireHintDelay(RibbonSurface& surface) {
    QTimer* delay = surface.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!delay) throw std::logic_error("the surface has no hint delay");
    if (!delay->isActive() || delay->interval() != TdxRibbon::kHintDelayMs) return false;
    // What the event loop delivers when the interval is out.
    QTimerEvent due(delay->timerId());
    QCoreApplication::sendEvent(delay, &due);
    return true;
}

}  // namespace ribbon_test
