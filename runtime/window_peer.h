// WindowPeer: one open window as the platform implements it. rt::Window owns its peer and
// drives it; the peer pushes its window's events into the EventQueue it was opened with.
//
// Field 0 names the window itself (its caption, its geometry). As a PlacedWindow the peer
// answers for the window's placement: its normal rect and its maximised and minimised states.
// geometry(0) is the window's client area between its menu bar and its status bar, the tool bar
// included. A spin reports a value typed beyond its range as Rejected and writes nothing back; its
// contents() answer the number typed until the procedure displays or changes the spin, so that the
// procedure can tell which end of the range was passed. Once the window was destroyed from outside,
// every operation is a no-op and contents() answers an empty text.
#pragma once

#include <string>

#include "runtime/geometry.h"
#include "runtime/list_peer.h"
#include "runtime/placed_window.h"
#include "runtime/window_description.h"

namespace rt {

class WindowPeer : public PlacedWindow {
public:
    virtual ~WindowPeer() = default;

    // Copies bound variables into their controls: one control, or all for field 0.
    virtual void display(int field) = 0;
    // Sets a control's variable and its displayed value.
    virtual void change(int field, const std::string& value) = 0;
    // The control's current text.
    virtual std::string contents(int field) const = 0;
    // Writes the control's current text back to its variable.
    virtual void update(int field) = 0;
    // Gives a control the focus; a prompt passes it to the control after it, and a control on
    // a tab behind the others brings that tab forward first (the sheet's variable follows; no
    // tab event is reported). A focus change is reported as a Selected event.
    virtual void select(int field) = 0;
    virtual int focus() const = 0;

    virtual void setEnabled(int field, bool enabled) = 0;
    virtual bool enabled(int field) const = 0;
    virtual void setHidden(int field, bool hidden) = 0;
    virtual bool hidden(int field) const = 0;
    // Field 0 sets the window's caption.
    virtual void setText(int field, const std::string& text) = 0;
    virtual Rect geometry(int field) const = 0;
    virtual void setGeometry(int field, Rect rect) = 0;

    // Interval of the periodic timer event, hundredths of a second; 0 stops it.
    virtual void setTimer(int hundredths) = 0;
    // Makes `key` produce AlertKey events on the control (or the window for field 0), besides
    // the alert keys the window's description registered when it opened.
    virtual void addAlertKey(int field, int key) = 0;

    // Controls made at run time, in the window's client area (below its tool bar) at the
    // description's position; the field must be new to the window. Destroying a field the window
    // does not have, or one of its description, throws std::invalid_argument.
    virtual void createControl(const ControlDescription& control) = 0;
    virtual void destroyControl(int field) = 0;

    // An image control shows the picture its text names (setText): a resource of the program, a
    // picture file or a page image file of renderPage(). imageSize() is the picture's natural
    // size in dialog units, {0, 0} while none is loaded (a file that cannot be read loads none).
    // setImageSize() draws it at that size inside the control, scrolled by the control's scroll
    // bars when larger; {0, 0} (the start) fits it to the control.
    virtual Size imageSize(int field) const = 0;
    virtual void setImageSize(int field, Size size) = 0;
    // Turns an image control's scroll bars on or off.
    virtual void setScrollBars(int field, bool horizontal, bool vertical) = 0;

    // The text of a status bar section, numbered from 1 as the description lists them.
    virtual void setStatusText(int section, const std::string& text) = 0;
    virtual std::string statusText(int section) const = 0;
    // A spin's range.
    virtual void setRange(int field, int low, int high) = 0;
    // The narrowest the user can make the window, dialog units.
    virtual void setMinimumWidth(int width) = 0;

    // The list control of a list field, owned by the window. A field that is not a list throws
    // std::invalid_argument, as an unknown field does.
    virtual ListPeer& list(int field) = 0;
};

}  // namespace rt
