/*
 * Draws a fixed, opaque 1011 x 714 screen picture of an installer-authoring window: a project tree
 * on the left, a tabbed script editor in the middle, a command toolbox on the right and a
 * variables list along the bottom. drawMsiView makes the image and passes one QPainter through the
 * four panel painters in turn. Each painter works in absolute pixel coordinates and shares the
 * face colour, frame colour and row height defined below. The tree and editor wrap their clipped
 * drawing in save and restore, and the toolbox switches clipping off before its scroll bar, so
 * later panels are never clipped by earlier ones.
 */
#include "draw_kit.h"
#include "pictures.h"

#include <QFontMetrics>
#include <QLinearGradient>

#include <array>
#include <vector>

using kit::Glyph;

namespace {

const QColor kFace(0xEC, 0xE9, 0xD8);
const QColor kFrame(0x7F, 0x9D, 0xB9);
const QColor kLine(0xA0, 0xA0, 0xA0);
// Height of one tree row and one script line; row i of a panel starts at its top plus i * kRow, so
// tree row 3 starts at 15 + 48 = 63.
constexpr int kRow = 16;
// Used as the root node's label, as the script file's name and as the selected editor tab's label.
const QString kProject = QStringLiteral("SampleSetup");

// ---------------------------------------------------------------- project tree

struct TreeRow {
    int level;
    Glyph glyph;
    QString text;
    // Leaf rows get a dotted stub only; Expanded and Collapsed rows get an expander box, and
    // Expanded rows also get a vertical guide down to their last child.
    enum { Leaf, Expanded, Collapsed } state;
};

// Vector order is drawing order and level is depth: a node's children must follow it directly,
// because drawProjectTree finds a node's last child by scanning forward until the level drops
// back. The 38 rows run past the clip, so the last ones are cut off at the bottom.
std::vector<TreeRow> projectRows() {
    std::vector<TreeRow> rows;
    rows.push_back({0, Glyph::Package, kProject, TreeRow::Expanded});
    rows.push_back({1, Glyph::Folder, QStringLiteral("Scripts"), TreeRow::Expanded});
    rows.push_back({2, Glyph::ScriptFile, kProject, TreeRow::Leaf});
    rows.push_back({1, Glyph::Folder, QStringLiteral("Dialogs"), TreeRow::Expanded});
    static const std::array<const char*, 20> dialogs = {
        "welcome",    "license", "readme",   "registration", "setup type", "destination", "features",
        "start menu", "ready",   "progress", "finish",       "cancel",     "error",       "maintenance",
        "password",   "reboot",  "resume",   "splash",       "summary",    "wizard"};
    for (const char* d : dialogs) rows.push_back({2, Glyph::DialogWindow, QString::fromLatin1(d), TreeRow::Leaf});
    rows.push_back({1, Glyph::Folder, QStringLiteral("Support Files"), TreeRow::Expanded});
    static const std::array<const char*, 10> files = {"logo.png",   "bundle.zip", "setup.exe",   "app.ico",
                                                      "helper.dll", "index.html", "license.rtf", "readme.rtf",
                                                      "banner.bmp", "intro.avi"};
    for (const char* f : files) rows.push_back({2, Glyph::SupportFile, QString::fromLatin1(f), TreeRow::Leaf});
    rows.push_back({1, Glyph::Folder, QStringLiteral("Merge Modules"), TreeRow::Collapsed});
    rows.push_back({1, Glyph::Folder, QStringLiteral("Patch References"), TreeRow::Collapsed});
    rows.push_back({1, Glyph::Folder, QStringLiteral("Include Scripts"), TreeRow::Collapsed});
    return rows;
}

void drawProjectTree(QPainter& p) {
    QLinearGradient cap(0, 0, 0, 15);
    cap.setColorAt(0, QColor(0xF4, 0xF7, 0xFD));
    cap.setColorAt(1, QColor(0xC9, 0xD7, 0xEE));
    p.fillRect(0, 0, 207, 15, cap);
    // Grip pattern of single pixels every 3 px, with the second row shifted one pixel right.
    for (int x = 5; x < 176; x += 3) {
        p.fillRect(x, 5, 1, 1, QColor(0x6A, 0x7D, 0xA0));
        p.fillRect(x + 1, 8, 1, 1, QColor(0x6A, 0x7D, 0xA0));
    }
    kit::closeButton(p, 180, 1);

    const std::vector<TreeRow> rows = projectRows();
    p.save();
    // Keeps the rows below the caption and left of the scroll bar at x 194.
    p.setClipRect(0, 15, 194, 600);
    p.setFont(kit::uiFont(11));
    const QFontMetrics fm(p.font());
    // x of the vertical guide for a level; icons sit 10 px to its right, so level 1 has its guide
    // at 26 and its icon at 36.
    auto col = [](int level) { return 8 + 18 * level; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TreeRow& r = rows[i];
        const int top = 15 + static_cast<int>(i) * kRow;
        const int mid = top + 7;
        const int iconX = 18 + 18 * r.level;
        if (r.state == TreeRow::Leaf) {
            kit::dottedH(p, col(r.level), iconX - 2, mid, kLine);
        } else {
            // The box's left edge is 4 px left of the guide, the same 9 x 9 spot that the sibling
            // loop below clears to white.
            kit::expander(p, col(r.level) - 4, top + 3, r.state == TreeRow::Expanded);
            kit::dottedH(p, col(r.level) + 6, iconX - 2, mid, kLine);
        }
        if (r.state == TreeRow::Expanded) {
            // Line from this node down to its last child.
            std::size_t last = i;
            // Stops at the first row that is not deeper, keeping the last row exactly one level
            // deeper. For Dialogs (row 3), rows 4 to 23 are its children and row 24 (Support
            // Files, level 1) ends the scan, so last is 23.
            for (std::size_t j = i + 1; j < rows.size() && rows[j].level > r.level; ++j)
                if (rows[j].level == r.level + 1) last = j;
            const int lastTop = 15 + static_cast<int>(last) * kRow;
            const bool lastHasBox = rows[last].state != TreeRow::Leaf;
            // The guide starts at the next row and ends just above the last child's box (lastTop +
            // 2, the box being at + 3) or at a leaf's mid line, where it meets that leaf's stub.
            kit::dottedV(p, col(r.level + 1), top + 16, lastHasBox ? lastTop + 2 : lastTop + 7, kLine);
            // Box-to-box gaps between sibling groups.
            for (std::size_t j = i + 1; j < last; ++j) {
                if (rows[j].level != r.level + 1 || rows[j].state == TreeRow::Leaf) continue;
                const int t = 15 + static_cast<int>(j) * kRow;
                p.fillRect(col(r.level + 1) - 4, t + 3, 9, 9, Qt::white);
                kit::expander(p, col(r.level + 1) - 4, t + 3, rows[j].state == TreeRow::Expanded);
            }
        }
        kit::glyph(p, QRectF(iconX, top, 16, 16), r.glyph);
        // Only the root row gets the selection fill and border, sized to its text advance.
        if (i == 0) {
            p.fillRect(iconX + 19, top + 1, fm.horizontalAdvance(r.text) + 4, 14, QColor(0xD6, 0xE3, 0xF6));
            p.setPen(QColor(0x9D, 0xB9, 0xE6));
            p.drawRect(iconX + 19, top + 1, fm.horizontalAdvance(r.text) + 3, 13);
        }
        p.setPen(Qt::black);
        kit::textAtCapTop(p, iconX + 21, top + 4, r.text);
    }
    p.restore();
    kit::vScrollBar(p, 194, 15, 206, 614, 28, 420);
}

// --------------------------------------------------------------- script editor

enum class Ink { Comment, Region, Condition, Terminate, Plain };

struct ScriptLine {
    Ink ink;
    const char* text;
};

// Exactly 34 lines; the fold drawing in drawEditor compares fold ends against 34.
const std::array<ScriptLine, 34>& scriptLines() {
    static const std::array<ScriptLine, 34> lines = {{
        {Ink::Comment, "// Installation script for SampleSetup"},
        {Ink::Region, "[#region Check Application Requirements]"},
        {Ink::Plain, "Get System Setting [Administrator Rights] into ISADMIN"},
        {Ink::Condition, "if [ISADMIN] not True then"},
        {Ink::Plain,
         "  MessageBox \"This setup requires administrative rights. Please log on as an administrator and "
         "run it again.\", Error"},
        {Ink::Terminate, "  Terminate Installation"},
        {Ink::Condition, "end"},
        {Ink::Region, "[#endregion]"},
        {Ink::Plain, ""},
        {Ink::Region, "[#region Check/Install Application Pre-requisites]"},
        {Ink::Comment, "// Pre-requisites are checked first, then installed in the order listed"},
        {Ink::Region, "[#region Check Setup Pre-requisites]"},
        {Ink::Plain, "Set Variable PREREQ_RUNTIME to FALSE"},
        {Ink::Plain, "Set Variable PREREQ_REDIST to FALSE"},
        {Ink::Region, "#ifdef BUILD_MODE = DEBUG"},
        {Ink::Plain, "Set Variable PREREQ_LOG to \"[SETUPEXEDIR]\\prerequisites.log\""},
        {Ink::Region, "#else"},
        {Ink::Plain, "Set Variable PREREQ_LOG to \"\""},
        {Ink::Region, "#endif"},
        {Ink::Plain, "Get System Setting [Runtime 4.8 Installed] into HAS_RUNTIME"},
        {Ink::Condition, "if [HAS_RUNTIME] not True then"},
        {Ink::Plain, "  Set Variable PREREQ_RUNTIME to TRUE"},
        {Ink::Condition, "  if [BUILD_MODE] = \"DEBUG\" then"},
        {Ink::Plain, "    Set Variable PREREQ_REDIST to TRUE"},
        {Ink::Condition, "  end"},
        {Ink::Condition, "end"},
        {Ink::Region, "[#endregion]"},
        {Ink::Plain, ""},
        {Ink::Region, "[#region Install Setup Pre-requisites]"},
        {Ink::Condition, "if [PREREQ_RUNTIME] = TRUE then"},
        {Ink::Plain,
         "  Display Dialog \"prerequisites\" (wait until the dialog closes, then continue) into "
         "DIALOG_RESULT"},
        {Ink::Condition, "  if [DIALOG_RESULT] = \"cancel\" then"},
        {Ink::Terminate, "    Terminate Installation"},
        {Ink::Condition, "  end"},
    }};
    return lines;
}

// Foldable regions as first and last line, 1-based; a last line past the view
// means the region continues below.
struct Fold {
    int first;
    int last;
};
constexpr std::array<Fold, 4> kFolds = {{{2, 8}, {10, 99}, {12, 27}, {29, 99}}};

// Plain falls through to black; the switch has no default so every Ink value is listed.
QColor inkColour(Ink ink) {
    switch (ink) {
    case Ink::Comment: return QColor(0x1E, 0x59, 0x20);
    case Ink::Region: return QColor(0x77, 0x77, 0x77);
    case Ink::Condition: return QColor(0x17, 0x10, 0x6A);
    case Ink::Terminate: return QColor(0x37, 0x12, 0x15);
    case Ink::Plain: break;
    }
    return Qt::black;
}

// The selected tab is white with a 2-px orange top bar and no top border; others get a gradient
// and a top line. Pen and font are left changed for the caller.
void drawTab(QPainter& p, const QRect& r, const QString& label, bool selected) {
    if (selected) {
        p.fillRect(r, Qt::white);
        p.fillRect(r.left() + 1, r.top(), r.width() - 2, 2, QColor(0xFF, 0xB0, 0x30));
    } else {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xFC, 0xFC, 0xFE));
        g.setColorAt(1, QColor(0xE0, 0xDF, 0xE3));
        p.fillRect(r, g);
    }
    p.setPen(QColor(0x91, 0x9B, 0x9C));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.topRight(), r.bottomRight());
    if (!selected) p.drawLine(r.topLeft(), r.topRight());
    p.setPen(Qt::black);
    p.setFont(kit::uiFont(11));
    kit::textAtCapTop(p, r.left() + 6, r.top() + 5, label);
}

void drawComboBox(QPainter& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(kFrame);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The 15-px button sits against the right edge, inset one pixel top and bottom inside the
    // frame.
    const QRect button(r.right() - 15, r.top() + 1, 15, r.height() - 2);
    QLinearGradient g(button.topLeft(), button.bottomLeft());
    g.setColorAt(0, QColor(0xE2, 0xEB, 0xFE));
    g.setColorAt(1, QColor(0xB4, 0xC9, 0xF4));
    p.fillRect(button, g);
    p.setPen(QColor(0xB4, 0xC8, 0xF2));
    p.drawRect(button.adjusted(0, 0, -1, -1));
    // save and restore keep the antialiasing and thick pen to the chevron only.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x4D, 0x61, 0x85), 1.6));
    const QPointF c = QRectF(button).center();
    p.drawPolyline(QPolygonF{c + QPointF(-3, -1.5), c + QPointF(0, 1.5), c + QPointF(3, -1.5)});
    p.restore();
}

void drawEditor(QPainter& p) {
    p.fillRect(213, 0, 635, 615, kFace);
    // Tab strip.
    p.setPen(QColor(0x91, 0x9B, 0x9C));
    p.drawLine(213, 21, 847, 21);
    p.fillRect(213, 22, 635, 593, QColor(0xF6, 0xF5, 0xEE));
    drawTab(p, QRect(217, 6, 70, 16), QStringLiteral("Start Page"), false);
    // The selected tab starts one pixel higher and is one taller than the unselected tab.
    drawTab(p, QRect(287, 5, 86, 17), kProject, true);

    // Drop-downs: the left names the view the script was opened from.
    drawComboBox(p, QRect(217, 31, 311, 15));
    drawComboBox(p, QRect(533, 31, 311, 15));
    kit::glyph(p, QRectF(220, 32, 13, 13), Glyph::Globe);
    p.setPen(Qt::black);
    p.setFont(kit::uiFont(11));
    kit::textAtCapTop(p, 237, 34, QStringLiteral("Build Settings"));

    // Code area.
    const QRect code(213, 57, 616, 541);
    p.fillRect(code, Qt::white);
    p.setPen(kFrame);
    p.drawLine(213, 56, 846, 56);
    // Divider between the line-number gutter and the fold column at x 254.
    p.fillRect(248, 57, 1, 541, QColor(0xA8, 0xA8, 0xA8));

    p.save();
    p.setClipRect(code);
    const auto& lines = scriptLines();
    const QFont mono = kit::monoFont(12);
    const QFont monoItalic = kit::monoFont(12, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = 57 + static_cast<int>(i) * kRow;
        p.setFont(mono);
        p.setPen(QColor(0x2B, 0x91, 0xAF));
        const QString number = QString::number(i + 1);
        const QFontMetrics fm(mono);
        // Numbers end at x 245 by subtracting their width, so one and two digit numbers line up on
        // the right; baselines sit 12 px below each row top.
        p.drawText(QPointF(245 - fm.horizontalAdvance(number), top + 12), number);
        p.setPen(inkColour(lines[i].ink));
        // Only Comment lines are italic.
        p.setFont(lines[i].ink == Ink::Comment ? monoItalic : mono);
        p.drawText(QPointF(266, top + 12), QString::fromLatin1(lines[i].text));
    }
    for (const Fold& f : kFolds) {
        const int boxTop = 57 + (f.first - 1) * kRow + 3;
        const int end = f.last > 34 ? 600 : 57 + (f.last - 1) * kRow + 8;
        p.fillRect(254, boxTop + 9, 1, end - boxTop - 9, QColor(0x80, 0x80, 0x80));
        if (f.last <= 34) p.fillRect(254, end, 5, 1, QColor(0x80, 0x80, 0x80));
    }
    for (const Fold& f : kFolds) kit::expander(p, 250, 57 + (f.first - 1) * kRow + 3, true);
    // Dotted frame around the first script line, from y 57 to 72.
    kit::dottedRect(p, 263, 57, 827, 72, QColor(0x40, 0x40, 0x40));
    p.restore();

    kit::vScrollBar(p, 829, 57, 846, 597, 75, 380);
    kit::hScrollBar(p, 213, 598, 828, 614, 231, 590);
    // Fills the corner square between the two scroll bars.
    p.fillRect(829, 598, 18, 17, kFace);
}

// ------------------------------------------------------------------- toolbox

struct CommandGroup {
    const char* title;
    QColor tint;
    std::vector<const char*> commands;
};

void drawToolbox(QPainter& p) {
    p.fillRect(853, 0, 143, 615, Qt::white);
    // Confines groups and buttons to the 143-px column; the last group overruns the bottom and is
    // cut there.
    p.setClipRect(853, 0, 143, 615);
    QFont caption = kit::uiFont(10, false, true);
    p.setFont(caption);
    p.setPen(QColor(0x1A, 0x3C, 0x96));
    kit::textAtCapTop(p, 857, 4, QStringLiteral("Drag or type a command"));

    const std::array<CommandGroup, 3> groups = {{
        {"Scripting",
         QColor(0xFF, 0xFB, 0xEA),
         {"Comment", "Set Variable", "Get System Setting", "Get Folder Path", "Read Registry", "Write Registry",
          "Read Text File", "Write Text File", "Run Program"}},
        {"Flow Control",
         QColor(0xFD, 0xEB, 0xE8),
         {"If", "Else", "Else If", "End", "While", "Loop", "Exit Loop", "Label", "Go To", "Terminate Installation",
          "Include Script", "Call Function"}},
        {"User Interface", QColor(0xFC, 0xEE, 0xFF), {"Display Dialog", "MessageBox", "Show Progress"}},
    }};
    int y = 16;
    for (const CommandGroup& g : groups) {
        // A 17-px title, 24 px per button (22 px plus a 2-px gap) and 2 px below; Scripting's 9
        // commands give 235, so Flow Control starts at 16 + 236 = 252.
        const int height = 17 + 24 * static_cast<int>(g.commands.size()) + 2;
        p.fillRect(853, y, 143, height, g.tint);
        kit::expander(p, 857, y + 4, true);
        p.setPen(Qt::black);
        p.setFont(kit::uiFont(11, true));
        kit::textAtCapTop(p, 871, y + 5, QString::fromLatin1(g.title));
        int by = y + 17;
        p.setFont(kit::uiFont(11));
        for (const char* c : g.commands) {
            const QRect b(859, by, 130, 22);
            p.fillRect(b, QColor(0xF2, 0xF2, 0xF2));
            p.setPen(QColor(0xC4, 0xC4, 0xC4));
            p.drawRect(b.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            kit::textAtCapTop(p, 865, by + 7, QString::fromLatin1(c));
            by += 24;
        }
        y += height + 1;
    }
    // Clipping must end here or the scroll bar at x 996, outside the clip, would not show.
    p.setClipping(false);
    kit::vScrollBar(p, 996, 0, 1010, 614, 15, 290);
}

// ------------------------------------------------------------------ variables

void drawVariables(QPainter& p) {
    p.fillRect(0, 615, 1011, 99, kFace);
    p.setPen(QColor(0xA0, 0xA0, 0x98));
    p.drawLine(0, 615, 1010, 615);
    kit::closeButton(p, 2, 618);
    const QRect list(18, 619, 992, 94);
    p.fillRect(list, Qt::white);
    p.setPen(kFrame);
    p.drawRect(list.adjusted(0, 0, -1, -1));
    // Header band, whose last three rows are shaded darker towards the bottom edge.
    p.fillRect(19, 620, 990, 21, QColor(0xEC, 0xEA, 0xDB));
    p.fillRect(19, 638, 990, 1, QColor(0xE2, 0xDE, 0xCD));
    p.fillRect(19, 639, 990, 1, QColor(0xD6, 0xD2, 0xC2));
    p.fillRect(19, 640, 990, 1, QColor(0xCB, 0xC7, 0xB8));
    // Header dividers carry a light edge beside the dark one.
    for (int x : {510, 1006}) {
        p.fillRect(x, 623, 1, 14, QColor(0xC7, 0xC5, 0xB2));
        p.fillRect(x + 1, 623, 1, 14, Qt::white);
    }
    p.setPen(Qt::black);
    p.setFont(kit::uiFont(11));
    kit::textAtCapTop(p, 25, 626, QStringLiteral("Variable Name"));
    kit::textAtCapTop(p, 517, 626, QStringLiteral("Value"));
    static const std::array<const char*, 5> names = {"APPDIR", "ISADMIN", "BUILD_MODE", "PRODUCT_NAME", "SETUP_TYPE"};
    // Names start at cap top 645 and step 14 px; five rows fill the 94-px list.
    for (std::size_t i = 0; i < names.size(); ++i)
        kit::textAtCapTop(p, 25, 645 + 14 * static_cast<int>(i), QString::fromLatin1(names[i]));
}

}  // namespace

// Order matters: the tree is drawn first, then the face-coloured splitters at x 207 and 848, then
// the editor, toolbox and variables, which each paint their own background. The empty detail list
// makes withThinDetailsKept return the picture unchanged.
ScreenPicture drawMsiView() {
    QImage image(1011, 714, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    drawProjectTree(p);
    p.fillRect(207, 0, 6, 615, kFace);
    p.fillRect(848, 0, 5, 615, kFace);
    drawEditor(p);
    drawToolbox(p);
    drawVariables(p);
    return {image, {}};
}
