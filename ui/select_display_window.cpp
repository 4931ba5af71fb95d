// Two spins, each in a boxed group of its own inside "Pages Displayed"; OK closes the dialog by
// itself and Enter presses it. There is no Cancel.
#include "ui/select_display_window.h"

#include "runtime/key_codes.h"
#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = select_display;

rt::WindowDescription selectDisplayWindow() {
    rt::WindowDescription window =
        dialogWindow("PREVIEW:SELECTDISPLAY$SELECTWINDOW", "Change the Report Display", 141, 64);
    window.font = sansSerif(10);

    DescriptionBuilder b(window);
    const int pages =
        b.add(Group, field::PagesGroup, "Pages Displayed").at(3, 2, 135, 43).boxed().index();
    const int across = b.add(pages, Group, 0, "Across").at(7, 10, 62, 32).boxed().index();
    b.add(across, Spin, field::Across)
        .at(13, 22, 50, 12)
        .bind("ThumbnailsAcross")
        .picture("@N2")
        .range(1, 10);
    const int down = b.add(pages, Group, 0, "Down").at(72, 10, 62, 32).boxed().index();
    b.add(down, Spin, field::Down)
        .at(79, 22, 50, 12)
        .bind("ThumbnailsDown")
        .picture("@N2")
        .range(1, 10);
    b.add(Button, field::Ok, "OK")
        .at(98, 47, 40, 14)
        .hotKey(rt::key::Enter)
        .action(rt::StandardAction::Close);
    return window;
}

}  // namespace ui
