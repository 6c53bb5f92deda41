#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

#include <functional>

// Counts the paint events one object receives and gathers the region they paint, and runs
// `onPaint` as each arrives, before the object paints, so a test can look at the state being
// painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QObject* watched, std::function<void()> onPaint = {}) : onPaint_(std::move(onPaint)) {
        watched->installEventFilter(this);
    }

    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
            if (onPaint_) onPaint_();
        }
        return false;
    }

private:
    std::function<void()> onPaint_;
};
