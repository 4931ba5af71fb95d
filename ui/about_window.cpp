// The tip sits in a group box; the buttons along the bottom page through the tips with Page
// Down and Page Up from anywhere in the window.
#include "ui/about_window.h"

#include "runtime/key_codes.h"
#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = about;

rt::WindowDescription aboutWindow() {
    rt::WindowDescription window = documentWindow("ABOUT$WINDOW", "About", 296, 147);
    window.maximiseBox = true;

    DescriptionBuilder b(window);
    b.add(Button, field::Ok, "&OK").at(232, 127, 46, 14);
    b.add(String, field::ProductLine, "Travoken v1.6").at(100, 7).font({"", 12, 0, {}});
    b.add(String, field::MakerLine, "A Moravent program").at(100, 20);
    b.add(String, field::PurposeLine, "Account details for everyone").at(136, 96);
    b.add(String, field::PurposeLine2, "who shares this computer.").at(136, 105);
    const int group = b.add(Group, field::TipGroup).at(10, 31, 109, 92).boxed().index();
    b.add(group, Text, field::Tip).at(14, 39, 100, 78).bind("TIP:TipDesc", 1000).readOnly();
    b.add(Button, field::Next, "&Next").at(136, 127, 46, 14).hotKey(rt::key::PageDown);
    b.add(Button, field::Previous, "&Previous").at(184, 127, 46, 14).hotKey(rt::key::PageUp);
    b.add(Button, field::AddTips, "&Add Your Own Tips").at(17, 127, 94, 14);
    return window;
}

}  // namespace ui
