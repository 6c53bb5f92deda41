/*
 * Builds the whole window in its constructor: two tabs of captioned button groups with icons cut
 * from one sheet, a stack of two pictures below them and a status bar. The Design and MSI buttons
 * form an exclusive pair whose clicks call applyView, which shows the picture and the groups and
 * buttons that belong to the chosen view. The widgets applyView needs are kept as public fields,
 * each set once in the constructor.
 */
#pragma once
// The same window built the ordinary way from stock Qt widgets, with Qt's own
// JPEG loading: the yardstick the benchmarks hold ours against, not a product.

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace plain_qt {

class PlainForm : public QMainWindow {
public:
    PlainForm() {
        setWindowTitle(QStringLiteral("Form1"));
        const QImage sheet(QStringLiteral(":/artwork/command_icons.png"));

        auto* tabs = new QTabWidget;
        auto* project = addTab(tabs, QStringLiteral("Project"));
        auto* general = addTab(tabs, QStringLiteral("General"));
        // An icon of -1 gives a button with text only.
        addGroup(project, sheet, QStringLiteral("New"), {{"Quick Start", -1}, {"Basic Setup", -1}});
        addGroup(project, sheet, QStringLiteral("Manage"), {{"Project Setup", 3}});
        QGroupBox* view = addGroup(general, sheet, QStringLiteral("View"), {{"Design", 2}, {"MSI", 0}});
        designGroup = addGroup(general, sheet, QStringLiteral("Design"), {{"Product Details", -1}, {"Deploy", -1}});
        msiGroup = addGroup(general, sheet, QStringLiteral("MSI"), {{"Options", -1}, {"Find", 1}});
        QGroupBox* run = addGroup(general, sheet, QStringLiteral("Run"), {{"Run", 4}, {"Debug", -1}, {"Reset", -1}});
        project->addStretch();
        general->addStretch();
        // Index 1 is the General tab, shown first.
        tabs->setCurrentIndex(1);

        // Indexing relies on findChildren giving the buttons in the order addGroup added them:
        // Design then MSI here, Run, Debug, Reset below.
        const auto buttons = view->findChildren<QToolButton*>();
        designButton = buttons[0];
        msiButton = buttons[1];
        debugButton = run->findChildren<QToolButton*>()[1];
        resetButton = run->findChildren<QToolButton*>()[2];
        // A button group is exclusive by default, so one of the pair stays checked and applyView
        // need read only designButton.
        auto* pair = new QButtonGroup(this);
        for (QToolButton* b : {designButton, msiButton}) {
            b->setCheckable(true);
            pair->addButton(b);
        }
        designButton->setChecked(true);
        // buttonClicked comes from user clicks, not from the setChecked above, so the constructor
        // ends by calling applyView itself.
        connect(pair, &QButtonGroup::buttonClicked, this, [this] { applyView(); });

        pages = new QStackedWidget;
        // Page 0 is the design picture and page 1 the MSI one, the indexes applyView switches
        // between.
        designPicture = addPicture(pages, QStringLiteral(":/artwork/design_view.jpg"));
        msiPicture = addPicture(pages, QStringLiteral(":/artwork/msi_view.jpg"));

        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(tabs);
        // Stretch factor 1 gives the pictures all the height the tabs leave.
        column->addWidget(pages, 1);
        setCentralWidget(central);
        // Called only to create the status bar, which the first call does.
        statusBar();
        resize(1022, 813);
        applyView();
    }

    void applyView() {
        const bool design = designButton->isChecked();
        designGroup->setVisible(design);
        msiGroup->setVisible(!design);
        debugButton->setVisible(!design);
        resetButton->setVisible(!design);
        pages->setCurrentIndex(design ? 0 : 1);
    }

    QToolButton* designButton = nullptr;
    QToolButton* msiButton = nullptr;
    QToolButton* debugButton = nullptr;
    QToolButton* resetButton = nullptr;
    QGroupBox* designGroup = nullptr;
    QGroupBox* msiGroup = nullptr;
    QStackedWidget* pages = nullptr;
    QLabel* designPicture = nullptr;
    QLabel* msiPicture = nullptr;

private:
    // Returns the page's row so groups can be appended; the constructor adds a stretch after them
    // to pack them left.
    static QHBoxLayout* addTab(QTabWidget* tabs, const QString& caption) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 2);
        tabs->addTab(page, caption);
        return row;
    }

    static QGroupBox* addGroup(QHBoxLayout* row, const QImage& sheet, const QString& caption,
                               std::initializer_list<std::pair<const char*, int>> buttons) {
        auto* group = new QGroupBox(caption);
        group->setFlat(false);
        auto* inner = new QHBoxLayout(group);
        inner->setContentsMargins(2, 2, 2, 2);
        for (const auto& [text, icon] : buttons) {
            auto* b = new QToolButton;
            b->setText(QString::fromLatin1(text));
            b->setToolTip(b->text());
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(32, 32));
            b->setAutoRaise(true);
            // The sheet is read as a grid four icons wide of 32-pixel cells: icon 3 is cut at (96,
            // 0), icon 4 at (0, 32).
            if (icon >= 0) b->setIcon(QIcon(QPixmap::fromImage(sheet.copy(icon % 4 * 32, icon / 4 * 32, 32, 32))));
            inner->addWidget(b);
        }
        row->addWidget(group);
        return group;
    }

    static QLabel* addPicture(QStackedWidget* pages, const QString& path) {
        QPixmap picture(path);
        // A picture that fails to load throws, so the window is never built with an empty page.
        if (picture.isNull())
            throw std::runtime_error("Qt could not load " + path.toStdString() + " (no JPEG plugin?)");
        auto* label = new QLabel;
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(picture);
        // Without this the label's minimum would be the picture's full size, holding the window at
        // least that large.
        label->setMinimumSize(1, 1);
        pages->addWidget(label);
        return label;
    }
};

}  // namespace plain_qt
