/*
 * Grows a window's control list by appending, so that a control's position in the list is its
 * identity: children store their parent's position, and the returned editor carries the new one.
 * The shorter add and separator both end in the four-argument add.
 */
#include "ui/description_builder.h"

#include <cassert>
#include <utility>

namespace ui {

bool holdsControls(rt::ControlKind kind) {
    using enum rt::ControlKind;
    switch (kind) {
        case MenuBar:
        case Menu:
        case ToolBar:
        case Sheet:
        case Tab:
        case Group:
        case PageHeader:
        case Detail:
        case PageFooter:
            return true;
        default:
            return false;
    }
}

ControlEditor DescriptionBuilder::add(rt::ControlKind kind, int field, std::string text) {
    return add(kTopLevel, kind, field, std::move(text));
}

ControlEditor DescriptionBuilder::add(int parent, rt::ControlKind kind, int field,
                                      std::string text) {
    // Taken before the append, so with three controls present the new one gets index 3.
    const int index = static_cast<int>(m_window.controls.size());
    // A parent comes before its children and holds controls.
    assert(parent == kTopLevel ||
           (parent < index && holdsControls(m_window.controls[parent].kind)));
    // This reference is used only until the return; the caller gets the index, which later appends
    // leave unchanged.
    rt::ControlDescription& added = m_window.controls.emplace_back();
    added.kind = kind;
    added.field = field;
    added.text = std::move(text);
    added.parent = parent;
    return ControlEditor(m_window, index);
}

ControlEditor DescriptionBuilder::separator(int menu) {
    ControlEditor editor = add(menu, rt::ControlKind::MenuItem, 0);
    // The flag has no setter in the editor, so it is written through the index.
    m_window.controls[editor.index()].separator = true;
    return editor;
}

}  // namespace ui
