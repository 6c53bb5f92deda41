#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

// Shared pieces of the screen pictures: interface fonts, tree furniture, and
// the small pictograms that stand for each part of a setup project.
namespace kit {

QFont uiFont(int pixelSize, bool bold = false, bool underline = false, bool italic = false);
QFont monoFont(int pixelSize, bool italic = false);

// Draws `text` with the top of its capital letters at `capTop`, which is how
// the layout places lines of text.
void textAtCapTop(QPainter& p, int x, int capTop, const QString& text);

// One-pixel dotted lines, every other pixel lit, starting on a lit pixel.
void dottedH(QPainter& p, int x0, int x1, int y, const QColor& c);
void dottedV(QPainter& p, int x, int y0, int y1, const QColor& c);
void dottedRect(QPainter& p, int x0, int y0, int x1, int y1, const QColor& c);

// 9 x 9 expander box with its top-left at (x, y).
void expander(QPainter& p, int x, int y, bool expanded);

// Small red close button, 13 x 13 at (x, y).
void closeButton(QPainter& p, int x, int y);

// Themed scroll bars; the rectangles are inclusive pixel bounds.
void vScrollBar(QPainter& p, int x0, int y0, int x1, int y1, int thumbTop, int thumbBottom);
void hScrollBar(QPainter& p, int x0, int y0, int x1, int y1, int thumbLeft, int thumbRight);

enum class Glyph {
    Properties,
    Summary,
    AddRemove,
    Requirements,
    Runtimes,
    Features,
    Files,
    Registry,
    Shortcuts,
    Assemblies,
    FileAssociations,
    Dialogs,
    Creatives,
    License,
    Odbc,
    Services,
    Environment,
    AccessControl,
    RunPrograms,
    Drivers,
    WebSites,
    SharedFolders,
    SqlDatabases,
    BuildSettings,
    WebMedia,
    CodeSigning,
    MergeModules,
    Patches,
    ScheduledTasks,
    UpdatePacks,
    Versions,
    Folder,
    Package,
    DialogWindow,
    SupportFile,
    ScriptFile,
    Globe,
};

// Draws a pictogram designed on a 16-unit grid, scaled to fill `box`.
void glyph(QPainter& p, const QRectF& box, Glyph g);

}  // namespace kit
