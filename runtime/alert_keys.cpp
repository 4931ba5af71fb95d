// The alert keys a window's description registers.
#include "runtime/alert_keys.h"

namespace rt {

AlertKeys::AlertKeys(const WindowDescription& description) {
    for (int key : description.alertKeys)
        add(0, key);
    // A control's keys need its field number: under 0 they would alert in the whole window.
    for (const ControlDescription& control : description.controls)
        if (control.field != 0)
            for (int key : control.alertKeys)
                add(control.field, key);
}

}  // namespace rt
