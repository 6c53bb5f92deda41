#pragma once
// Visual components: widgets that a layout places with Left/Top/Width/Height
// and an Align rule. A control arranges its aligned children the way forms
// always have: top-aligned ones first (spanning the width, keeping their
// height), then bottom-aligned ones, then left and right, and a client-aligned
// child takes whatever remains.

#include "forms/component.h"

#include <QWidget>

namespace forms {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TControl : public QWidget, public TComponent {
    Q_OBJECT
public:
    explicit TControl(QWidget* parent);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // Bounds in pixels of this screen (the reader has already scaled layout values).
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void setSize(QSize size);

    // Lays out the aligned children for the current size.
    void alignControls();
    // The smallest size at which the aligned children, as they are now, do not overlap.
    QSize alignedMinimumSize() const;

    void loaded() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asks the parent control to arrange its children again (after an Align or size change).
    void requestParentAlign();
    // Runs after every completed arrangement of the aligned children.
    virtual void controlsAligned() {}

private:
    void alignOnce();
    QList<TControl*> alignedChildren() const;

    TAlign align_ = TAlign::alNone;
    bool aligning_ = false;
    bool realignPending_ = false;
};

}  // namespace forms
