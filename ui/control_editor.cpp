// Each setter writes one part of the control and returns the editor for the next.
#include "ui/control_editor.h"

#include <utility>

namespace ui {

ControlEditor::ControlEditor(rt::WindowDescription& window, int index)
    : m_window(&window), m_index(index) {}

rt::ControlDescription& ControlEditor::control() {
    return m_window->controls[m_index];
}

ControlEditor& ControlEditor::at(int x, int y, int width, int height) {
    rt::ControlDescription& c = control();
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    return *this;
}

ControlEditor& ControlEditor::bind(std::string variable, int size) {
    control().variable = std::move(variable);
    control().size = size;
    return *this;
}

ControlEditor& ControlEditor::picture(std::string picture) {
    control().picture = std::move(picture);
    return *this;
}

ControlEditor& ControlEditor::format(std::string format) {
    control().format = std::move(format);
    return *this;
}

ControlEditor& ControlEditor::font(rt::Font font) {
    control().font = std::move(font);
    return *this;
}

ControlEditor& ControlEditor::textColour(rt::Rgb colour) {
    control().font.colour = colour;
    return *this;
}

ControlEditor& ControlEditor::icon(std::string file) {
    control().icon = std::move(file);
    return *this;
}

ControlEditor& ControlEditor::message(std::string text) {
    control().message = std::move(text);
    return *this;
}

ControlEditor& ControlEditor::tooltip(std::string text) {
    control().tooltip = std::move(text);
    return *this;
}

ControlEditor& ControlEditor::hotKey(int key) {
    control().hotKey = key;
    return *this;
}

ControlEditor& ControlEditor::action(rt::StandardAction action) {
    control().action = action;
    return *this;
}

ControlEditor& ControlEditor::align(rt::Align align) {
    control().align = align;
    return *this;
}

ControlEditor& ControlEditor::range(int low, int high, int step) {
    rt::ControlDescription& c = control();
    c.low = low;
    c.high = high;
    c.step = step;
    return *this;
}

ControlEditor& ControlEditor::required() {
    control().required = true;
    return *this;
}

ControlEditor& ControlEditor::password() {
    control().password = true;
    return *this;
}

ControlEditor& ControlEditor::makeDefault() {
    control().isDefault = true;
    return *this;
}

ControlEditor& ControlEditor::readOnly() {
    control().readOnly = true;
    return *this;
}

ControlEditor& ControlEditor::skip() {
    control().skip = true;
    return *this;
}

ControlEditor& ControlEditor::boxed() {
    control().boxed = true;
    return *this;
}

ControlEditor& ControlEditor::transparent() {
    control().transparent = true;
    return *this;
}

ControlEditor& ControlEditor::check() {
    control().check = true;
    return *this;
}

ControlEditor& ControlEditor::disabled() {
    control().disabled = true;
    return *this;
}

ControlEditor& ControlEditor::vertical() {
    control().vertical = true;
    return *this;
}

ControlEditor& ControlEditor::pageNumber() {
    control().pageNumber = true;
    return *this;
}

ControlEditor& ControlEditor::pageLoaded() {
    control().pageLoaded = true;
    return *this;
}

}  // namespace ui
