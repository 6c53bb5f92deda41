#pragma once
// An icon drawn from PNG files built into the program, one file a size, decoded
// each time a size is asked for and kept by no one.
//
// The window system takes its own copy of every size once per window; the
// decoded images would otherwise stay on the heap for the life of the program.

#include <QIconEngine>
#include <QList>
#include <QSize>
#include <QString>

namespace forms {

class PngIconEngine final : public QIconEngine {
public:
    // Each path names a PNG resource; one that is missing or not a PNG is left out.
    explicit PngIconEngine(const QList<QString>& paths);

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override { return files_.isEmpty(); }
    QIconEngine* clone() const override { return new PngIconEngine(*this); }
    QString key() const override { return QStringLiteral("PngIconEngine"); }

private:
    struct File {
        QString path;
        QSize size;
    };
    // The smallest file at least as large as `size` in both directions, else the largest.
    const File* nearest(const QSize& size) const;

    QList<File> files_;  // smallest first
};

}  // namespace forms
