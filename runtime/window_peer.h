// WindowPeer: one open window as the platform implements it. rt::Window owns its peer and
// drives it; the peer pushes its window's events into the EventQueue it was opened with.
//
// Field 0 names the window itself (its caption, its geometry). As a PlacedWindow the peer
// answers for the window's placement: its normal rect and its maximised and minimised states. Once
// the window was destroyed from outside, every operation is a no-op and contents() answers an empty
// text.
#pragma once

#include <string>

#include "runtime/geometry.h"
#include "runtime/list_peer.h"
#include "runtime/placed_window.h"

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

    // The list control of a list field, owned by the window. A field that is not a list throws
    // std::invalid_argument, as an unknown field does.
    virtual ListPeer& list(int field) = 0;
};

}  // namespace rt
