// WindowDescription: the minimal, platform-neutral description of a window that the window
// system instantiates. The full description data of each window is built elsewhere; this
// carries what opening, binding and the accept-all pass need, and grows as windows need more.
//
// Invariants: controls are listed in description order (depth first through sheets and
// tabs); a field number is unique within its window, 0 for controls the code never names;
// variables are bound, in this order, to the controls whose `bound` flag is set.
#pragma once

#include <string>
#include <vector>

namespace rt {

enum class ControlKind {
    Prompt,
    Entry,
    Text,
    Button,
    List,
    String,
    Sheet,
    Tab,
    Group,
    Spin,
    Progress,
    Image,
    Panel,
    MenuItem,
};

struct ControlDescription {
    ControlKind kind = ControlKind::String;
    int field = 0;
    std::string text;
    bool bound = false;                       // shows and edits a procedure variable
    bool required = false;                    // the accept-all pass stops here while blank
    bool password = false;                    // shown as asterisks
    bool isDefault = false;                   // the button that Enter presses
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
};

struct WindowDescription {
    std::string label;  // e.g. "UPDATEPASSWORDS$QUICKWINDOW"
    std::string title;
    int width = 0, height = 0;  // dialog units
    int timer = 0;              // hundredths of a second between timer events; 0 = none
    std::vector<ControlDescription> controls;
};

}  // namespace rt
