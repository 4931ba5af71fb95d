// DescriptionBuilder: appends the controls of a window description in description order, each
// under its parent, and hands back an editor for the control just added.
//
// Invariant: a parent is an earlier control of a kind that holds others (menu bar, menu, tool
// bar, sheet, tab, group, report band), so the list stays depth first with parents first.
#pragma once

#include <string>

#include "runtime/window_description.h"
#include "ui/control_editor.h"

namespace ui {

inline constexpr int kTopLevel = -1;

class DescriptionBuilder {
public:
    explicit DescriptionBuilder(rt::WindowDescription& window) : m_window(window) {}

    ControlEditor add(rt::ControlKind kind, int field, std::string text = {});
    ControlEditor add(int parent, rt::ControlKind kind, int field, std::string text = {});
    // A menu separator: an item of its own that carries no command.
    ControlEditor separator(int menu);

private:
    rt::WindowDescription& m_window;
};

// Whether a control of this kind may be the parent of others.
bool holdsControls(rt::ControlKind kind);

}  // namespace ui
