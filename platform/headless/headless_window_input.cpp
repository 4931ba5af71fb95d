// The user's input as a script: typing, buttons, keys, list highlights and the window's own
// frame.
#include <algorithm>
#include <stdexcept>

#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/key_codes.h"

namespace rt::headless {

bool HeadlessWindow::takesInput(int field) const {
    const Control& c = control(field);
    return takesInput() && c.enabled && !c.hidden;
}

bool HeadlessWindow::type(int field, const std::string& text) {
    if (!takesInput(field)) return false;
    Control& c = control(field);
    show(c, text);
    if (c.binding >= 0) m_bindings[c.binding].write(textOf(c));
    queue({EventKind::Accepted, field});
    return true;
}

bool HeadlessWindow::press(int field) {
    if (!takesInput(field)) return false;
    queue({EventKind::Accepted, field});
    return true;
}

bool HeadlessWindow::click(int field) {
    if (!takesInput(field)) return false;
    select(field);
    return true;
}

bool HeadlessWindow::pressKey(int field, int key) {
    if (!(field == 0 ? takesInput() : takesInput(field))) return false;
    m_system.setKeyCode(key);
    const HeadlessList* typedInto = field != 0 ? control(field).list.get() : nullptr;
    const bool listReports = typedInto && typedInto->pageLoaded() && reportedByPageLoadedList(key);
    if (m_alertKeys.alerts(field, key) || listReports) {
        queue({EventKind::AlertKey, field, key});
    } else if (key == key::Enter) {
        auto isDefault = [](const Control& c) { return c.description.isDefault && c.enabled; };
        auto button = std::find_if(m_controls.begin(), m_controls.end(), isDefault);
        if (button != m_controls.end()) queue({EventKind::Accepted, button->description.field});
    }
    return true;
}

bool HeadlessWindow::typeCharacter(int field, char character) {
    return pressKey(field, static_cast<unsigned char>(character));
}

bool HeadlessWindow::highlight(int field, int line) {
    if (!takesInput(field)) return false;
    Control& c = control(field);
    HeadlessList& shownList = list(field);
    if (line < 1 || line > shownList.rowCount()) return false;
    shownList.setSelectedLine(line);
    if (c.binding >= 0) m_bindings[c.binding].write(std::to_string(line));
    queue({EventKind::NewSelection, field});
    return true;
}

bool HeadlessWindow::closeBox() {
    return send({EventKind::CloseWindow});
}

bool HeadlessWindow::resize(int width, int height) {
    if (!takesInput()) return false;
    m_rect.width = width;
    m_rect.height = height;
    queue({EventKind::Sized});
    return true;
}

bool HeadlessWindow::send(Event event) {
    if (!(event.field == 0 ? takesInput() : takesInput(event.field))) return false;
    queue(event);
    return true;
}

}  // namespace rt::headless
