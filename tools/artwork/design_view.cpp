/*
 * Paints a fixed 1013 x 713 screen picture. A tree of sections and entries fills the left, a
 * divider follows, and the page of one selected section fills the right. One static table feeds
 * both sides: drawTree lists every section, and drawContent takes the entries of the section at
 * kSelectedSection and its related links from the same table, so changing an entry there changes
 * both places. drawDesignView clips the tree to its panel, then paints the divider and the
 * content. It returns the image together with the two thin details it drew.
 */
#include "draw_kit.h"
#include "pictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <vector>

using kit::Glyph;

namespace {

// The title is read as Latin-1 when drawn, and glyph picks the pictogram that kit::glyph paints
// beside it.
struct Entry {
    const char* title;
    Glyph glyph;
};

struct Section {
    const char* title;
    std::vector<Entry> entries;
};

// Built once on the first call and kept for the whole run. Indices into it, kSelectedSection and
// the related links, depend on this order.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = {
        {"Application Information",
         {{"Project Properties", Glyph::Properties},
          {"Summary Information", Glyph::Summary},
          {"Add/Remove Programs", Glyph::AddRemove},
          {"Application Requirements", Glyph::Requirements},
          {"Application Runtimes", Glyph::Runtimes}}},
        {"Setup Architecture",
         {{"Features", Glyph::Features},
          {"Files", Glyph::Files},
          {"Registry", Glyph::Registry},
          {"Shortcuts", Glyph::Shortcuts},
          {"Assemblies", Glyph::Assemblies},
          {"File Associations", Glyph::FileAssociations}}},
        {"User Interface",
         {{"Dialogs", Glyph::Dialogs},
          {"Creatives", Glyph::Creatives},
          {"License Agreement and Readme", Glyph::License}}},
        {"Advanced Options",
         {{"ODBC", Glyph::Odbc},
          {"Services", Glyph::Services},
          {"Environment Variables", Glyph::Environment},
          {"Access Control", Glyph::AccessControl},
          {"Run Programs", Glyph::RunPrograms},
          {"Drivers", Glyph::Drivers}}},
        {"Server Configuration",
         {{"Web Server Sites", Glyph::WebSites},
          {"Shared Folders", Glyph::SharedFolders},
          {"SQL Databases", Glyph::SqlDatabases}}},
        {"Deployment",
         {{"Build Settings", Glyph::BuildSettings},
          {"Web Media Blocks", Glyph::WebMedia},
          {"Code Signing Signature", Glyph::CodeSigning},
          {"Merge Modules", Glyph::MergeModules},
          {"Patches", Glyph::Patches}}},
        {"Web Updates",
         {{"Scheduled Tasks", Glyph::ScheduledTasks},
          {"Update Packs", Glyph::UpdatePacks},
          {"Versions", Glyph::Versions}}},
    };
    return all;
}

// Index of the section that is highlighted in the tree and whose entries fill the content page.
// The descriptions in drawContent are read with that section's entry indices, so the section must
// have no more entries than the five descriptions there.
constexpr int kSelectedSection = 5;
// Each tree line is 16 pixels high, the same size as the glyph box drawn on it.
constexpr int kRow = 16;
constexpr int kTreeRight = 206;
const QColor kLine(0xA0, 0xA0, 0xA0);
const QColor kHighlight(0x3A, 0x6A, 0xAA);
const QColor kLink(0x1A, 0x22, 0x66);
// The divider starts one pixel right of the tree's clip edge and runs the full image height. The
// related-topics rule spans x 290 to 1001 inclusive, hence the + 1.
const ThinDetail kDivider{QRect(kTreeRight + 1, 0, 3, 713), QColor(0xAC, 0xC9, 0xE7)};
const ThinDetail kRelatedRule{QRect(290, 439, 1001 - 290 + 1, 2), QColor(0x25, 0x51, 0x9A)};

// Walks the sections in order, one row each, and follows each section's row with the rows of its
// entries. A row r has its top at r * 16, and its connector line sits at top + 7.
void drawTree(QPainter& p) {
    p.setFont(kit::uiFont(11));
    const QFontMetrics fm(p.font());
    int row = 0;
    int firstSectionRow = 0;
    for (std::size_t s = 0; s < sections().size(); ++s) {
        const Section& section = sections()[s];
        const int top = row * kRow;
        const int mid = top + 7;
        if (s == 0) firstSectionRow = row;
        kit::expander(p, 4, top + 3, true);
        kit::dottedH(p, 14, 17, mid, kLine);
        kit::glyph(p, QRectF(18, top, 16, 16), Glyph::Folder);
        const QString title = QString::fromLatin1(section.title);
        // Only the selected section is highlighted. The highlight starts at x = 36, two pixels
        // left of the text, and is as wide as the title's advance plus 4.
        if (static_cast<int>(s) == kSelectedSection) {
            p.fillRect(36, top, fm.horizontalAdvance(title) + 4, kRow, kHighlight);
            p.setPen(Qt::white);
        } else {
            p.setPen(Qt::black);
        }
        kit::textAtCapTop(p, 38, top + 4, title);
        ++row;
        // Entries hang from a line dropped below the folder.
        const int lastEntryMid = (row + static_cast<int>(section.entries.size()) - 1) * kRow + 7;
        kit::dottedV(p, 26, top + 16, lastEntryMid, kLine);
        for (const Entry& e : section.entries) {
            const int t = row * kRow;
            kit::dottedH(p, 28, 37, t + 7, kLine);
            kit::glyph(p, QRectF(38, t, 16, 16), e.glyph);
            p.setPen(Qt::black);
            kit::textAtCapTop(p, 58, t + 4, QString::fromLatin1(e.title));
            ++row;
        }
    }
    // Sibling sections are joined down the left, skipping over their boxes.
    int r = firstSectionRow;
    // r steps one row for the section plus one per entry. Each line starts just below one expander
    // box, which ends at top + 11, and stops just above the next box, which begins at top + 3. For
    // the first section the next row is 6, so the line runs from y 13 to 98.
    for (std::size_t s = 0; s + 1 < sections().size(); ++s) {
        const int next = r + 1 + static_cast<int>(sections()[s].entries.size());
        kit::dottedV(p, 8, r * kRow + 13, next * kRow + 2, kLine);
        r = next;
    }
}

// A gradient tile with an orange up-arrow centred at x = 249.5 and three digits below it.
// Antialiasing is on only inside the save and restore for the arrow, so the rest of the picture is
// drawn without it.
void drawTile(QPainter& p) {
    const QRect tile(225, 15, 49, 64);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, QColor(0xF7, 0xFA, 0xFF));
    g.setColorAt(1, QColor(0xC4, 0xD8, 0xF2));
    p.fillRect(tile, g);
    p.setPen(QColor(0x78, 0x90, 0xB4));
    // Shrunk by one pixel, because a one-pixel outline of a rectangle covers one pixel more than
    // the rectangle. This keeps the border inside the 49 x 64 fill.
    p.drawRect(tile.adjusted(0, 0, -1, -1));

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath arrow;
    const qreal cx = 249.5;
    arrow.moveTo(cx, 20);
    arrow.lineTo(cx + 14, 35);
    arrow.lineTo(cx + 6, 35);
    arrow.lineTo(cx + 6, 50);
    arrow.lineTo(cx - 6, 50);
    arrow.lineTo(cx - 6, 35);
    arrow.lineTo(cx - 14, 35);
    arrow.closeSubpath();
    QLinearGradient ag(cx - 14, 0, cx + 14, 0);
    ag.setColorAt(0, QColor(0xFF, 0xC0, 0x50));
    ag.setColorAt(0.45, QColor(0xFF, 0x98, 0x10));
    ag.setColorAt(1, QColor(0xD8, 0x68, 0x00));
    p.setPen(QPen(QColor(0xA0, 0x48, 0x00), 1));
    p.setBrush(ag);
    p.drawPath(arrow);
    p.restore();

    p.setPen(Qt::black);
    QFont digits = kit::monoFont(13);
    digits.setBold(true);
    p.setFont(digits);
    p.drawText(QRect(tile.left(), 54, tile.width(), 18), Qt::AlignCenter, QStringLiteral("010"));
}

// Lays out the right side at fixed pixel positions. A blue header comes first, then the tile and
// an intro line. Below them is one 56-pixel block per entry of the selected section, starting at y
// = 119, so the fifth block (i = 4) starts at 119 + 224 = 343. Last come Related Topics and its
// links, 24 pixels apart from y = 457.
void drawContent(QPainter& p) {
    p.fillRect(210, 0, 1013 - 210, 40, QColor(0x00, 0x54, 0xE3));
    p.setPen(Qt::white);
    p.setFont(kit::uiFont(21, true));
    kit::textAtCapTop(p, 292, 12, QStringLiteral("Deployment"));

    drawTile(p);

    p.setPen(Qt::black);
    p.setFont(kit::uiFont(11));
    kit::textAtCapTop(p, 292, 66,
                      QStringLiteral("Configure how your setup is built, signed, and delivered to your customers."));

    // Matched to the selected section's entries by index, so these must stay in the same order as
    // those entries.
    static const std::array<const char*, 5> descriptions = {
        "Choose the media type, compression and output folders used when the release is built.",
        "Split the release into blocks that are downloaded from a web server only when needed.",
        "Sign the setup program and its packages with your digital certificate.",
        "Add shared components that other vendors package for reuse in installations.",
        "Create update packages that bring installed copies up to the current version.",
    };
    const Section& selected = sections()[kSelectedSection];
    for (std::size_t i = 0; i < selected.entries.size(); ++i) {
        const int top = 119 + 56 * static_cast<int>(i);
        kit::glyph(p, QRectF(290, top, 32, 32), selected.entries[i].glyph);
        p.setPen(kLink);
        p.setFont(kit::uiFont(11, true, true));
        kit::textAtCapTop(p, 329, top + 4, QString::fromLatin1(selected.entries[i].title));
        p.setPen(Qt::black);
        p.setFont(kit::uiFont(11));
        kit::textAtCapTop(p, 329, top + 20, QString::fromLatin1(descriptions[i]));
    }

    p.setPen(kHighlight);
    p.setFont(kit::uiFont(12, true));
    kit::textAtCapTop(p, 290, 425, QStringLiteral("Related Topics"));
    p.fillRect(kRelatedRule.rect, kRelatedRule.colour);

    // Points into the static table: the fourth and fifth entries of the first section and the
    // first entry of the second. Reordering that table changes these links.
    const std::array<const Entry*, 3> related = {&sections()[0].entries[3], &sections()[0].entries[4],
                                                 &sections()[1].entries[0]};
    p.setFont(kit::uiFont(11, true, true));
    for (std::size_t i = 0; i < related.size(); ++i) {
        const int top = 457 + 24 * static_cast<int>(i);
        kit::glyph(p, QRectF(290, top, 16, 16), related[i]->glyph);
        p.setPen(kLink);
        kit::textAtCapTop(p, 313, top + 4, QString::fromLatin1(related[i]->title));
    }
}

}  // namespace

ScreenPicture drawDesignView() {
    // RGB32 filled white, so the picture has no transparent pixels.
    QImage image(1013, 713, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Long titles are cut by the divider, as a narrow tree panel would.
    p.setClipRect(0, 0, kTreeRight + 1, image.height());
    drawTree(p);
    // The divider sits at x 207 to 209, wholly outside the tree's clip, so clipping must be off
    // before the divider and the content are painted.
    p.setClipping(false);
    p.fillRect(kDivider.rect, kDivider.colour);
    drawContent(p);
    // The details returned are the same constants painted above, so their rectangles and colours
    // match the pixels.
    return {image, {kDivider, kRelatedRule}};
}
