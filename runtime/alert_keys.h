// AlertKeys: the keys a window reports as AlertKey events instead of acting on them. A key is
// registered for one control, or under field 0 for the whole window, where it alerts in every
// control. The window's description registers its own keys and its controls'; procedures add
// more while the window is open (Window::addAlertKey).
#pragma once

#include <set>
#include <utility>

#include "runtime/window_description.h"

namespace rt {

class AlertKeys {
public:
    explicit AlertKeys(const WindowDescription& description);

    void add(int field, int key) { m_keys.insert({field, key}); }
    // Forgets a control's own keys (a control made at run time is destroyed).
    void remove(int field);
    // Whether `key` produced on a control (field 0: on the window outside any control) is an
    // alert key, of that control or of the window. The window's right button does not alert on
    // a list: a right click there is the list's own (it highlights the row under the mouse for
    // the list's row popup).
    bool alerts(int field, int key) const;

private:
    std::set<std::pair<int, int>> m_keys;  // (field, key)
    std::set<int> m_lists;                 // the fields of the window's lists
};

}  // namespace rt
