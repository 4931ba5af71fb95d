// One memo on one tab; the window is not centred.
#include "ui/update_tips_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = update_tips;

rt::WindowDescription updateTipsWindow() {
    rt::WindowDescription window = documentWindow("UPDATETIPS$QUICKWINDOW", "Update Tip", 151, 78);
    window.helpId = "UpdateTips";
    // Clears what documentWindow() has just set, so it must come after that call.
    window.centred = false;

    DescriptionBuilder b(window);
    // The index, not the field number, is what the tab needs to name its parent.
    const int sheet = b.add(Sheet, field::Sheet).at(4, 4, 143, 52).index();
    const int tab = b.add(sheet, Tab, 0, "TipDesc").index();
    b.add(tab, Prompt, field::TipPrompt, "Tip:").at(9, 10);
    b.add(tab, Text, field::Tip).at(24, 10, 119, 42).bind("TIP:TipDesc", 1000);
    // The sheet ends at 4 + 52 = 56, which leaves 4 units above the buttons; a taller sheet means
    // moving both buttons and raising the window's height of 78.
    b.add(Button, field::Ok, "&OK").at(29, 60, 45, 14).makeDefault();
    b.add(Button, field::Cancel, "Cancel").at(78, 60, 45, 14);
    return window;
}

}  // namespace ui
