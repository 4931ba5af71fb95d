// A centred one-line dialog; the procedure narrows the spin to the report's pages.
#include "ui/jump_to_page_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = jump_to_page;

rt::WindowDescription jumpToPageWindow() {
    // The helper supplies the base description; the font and centring are then set on top of it.
    rt::WindowDescription window =
        dialogWindow("PREVIEW:JUMPTOPAGE$JUMPWINDOW", "Jump to a Report Page", 181, 26);
    window.font = sansSerif(10);
    window.centred = true;

    DescriptionBuilder b(window);
    b.add(Prompt, field::PagePrompt, "&Page:").at(5, 8);
    // The variable is a number, so bind keeps its default size of 0. The range set here is the
    // widest one: 99999 is the largest number of five digits, and 1 rules out page zero.
    b.add(Spin, field::Page)
        .at(30, 7, 50, 12)
        .bind("JumpPage")
        .picture("@n5")
        .range(1, 99999)
        .message("Select a page of the report");
    b.add(Button, field::Ok, "OK")
        .at(89, 7, 40, 12)
        .makeDefault()
        .message("Jump to the selected page");
    b.add(Button, field::Cancel, "Cancel").at(134, 7, 40, 12).message("Cancel this selection");
    return window;
}

}  // namespace ui
