// ControlEditor: chainable setters for one control of a window description under construction,
// so that each control of a description reads as one statement. It names the control by its
// index in the window's list, so it stays valid while further controls are added.
#pragma once

#include <string>

#include "runtime/window_description.h"

namespace ui {

class ControlEditor {
public:
    ControlEditor(rt::WindowDescription& window, int index);

    int index() const { return m_index; }

    ControlEditor& at(int x, int y, int width = rt::kSized, int height = rt::kSized);
    // The variable the control shows and edits, with its size in characters (0 for numbers).
    ControlEditor& bind(std::string variable, int size = 0);
    ControlEditor& picture(std::string picture);
    ControlEditor& format(std::string format);
    ControlEditor& font(rt::Font font);
    ControlEditor& textColour(rt::Rgb colour);
    ControlEditor& icon(std::string file);
    ControlEditor& message(std::string text);
    ControlEditor& tooltip(std::string text);
    ControlEditor& hotKey(int key);
    ControlEditor& action(rt::StandardAction action);
    ControlEditor& align(rt::Align align);
    ControlEditor& range(int low, int high, int step = 1);

    ControlEditor& required();
    ControlEditor& password();
    ControlEditor& makeDefault();
    ControlEditor& skip();
    ControlEditor& readOnly();
    ControlEditor& boxed();
    ControlEditor& transparent();
    ControlEditor& check();
    ControlEditor& disabled();
    ControlEditor& vertical();
    ControlEditor& pageNumber();
    ControlEditor& pageLoaded();

private:
    rt::ControlDescription& control();

    rt::WindowDescription* m_window;
    int m_index;
};

}  // namespace ui
