// The alert keys a window's description registers.
#include "runtime/alert_keys.h"

#include "runtime/key_codes.h"

namespace rt {

AlertKeys::AlertKeys(const WindowDescription& description) {
    for (int key : description.alertKeys)
        add(0, key);
    // A control's keys need its field number: under 0 they would alert in the whole window.
    for (const ControlDescription& control : description.controls) {
        if (control.field == 0) continue;
        for (int key : control.alertKeys)
            add(control.field, key);
        if (control.kind == ControlKind::List) m_lists.insert(control.field);
    }
}

void AlertKeys::remove(int field) {
    std::erase_if(m_keys, [field](const std::pair<int, int>& key) { return key.first == field; });
}

bool AlertKeys::alerts(int field, int key) const {
    if (m_keys.contains({field, key})) return true;
    if (key == key::MouseRight && m_lists.contains(field)) return false;
    return m_keys.contains({0, key});
}

}  // namespace rt
