// The window that window placement acts on, as the window system provides it. Positions and
// sizes are in dialog units of the window's font; the position is the window's top-left corner
// in its parent (the frame's client area for document windows, the screen for the others).
#pragma once

#include "runtime/geometry.h"

namespace rt {

class PlacedWindow {
public:
    virtual ~PlacedWindow() = default;

    // The current position and size; those of the normal state unless maximised or minimised.
    virtual Rect rect() const = 0;
    virtual void setRect(const Rect& rect) = 0;
    // The position and size of the normal state, also while maximised or minimised: where the
    // window returns when it leaves those states.
    virtual Rect normalRect() const = 0;

    virtual bool isMaximised() const = 0;
    // True maximises; false returns a maximised window to its normal state and does nothing
    // to one that is not maximised.
    virtual void setMaximised(bool maximised) = 0;

    virtual bool isMinimised() const = 0;
    // Whether the window has a frame the user can resize.
    virtual bool isResizable() const = 0;
};

}  // namespace rt
