// A centred dialog with a dialog frame, 142 by 59, titled "Progress..." until its procedure
// renames it, ticking every hundredth of a second; the bar shows "Progress:Thermometer".
#include "ui/progress_window.h"

#include <utility>

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = progress;

rt::WindowDescription progressWindow(std::string label, Placement bar, Placement cancel) {
    rt::WindowDescription window = dialogWindow(std::move(label), "Progress...", 142, 59);
    window.centred = true;
    window.dialogFrame = true;
    window.timer = 1;

    DescriptionBuilder b(window);
    b.add(Progress, field::Bar)
        .at(bar.x, bar.y, bar.width, bar.height)
        .bind("Progress:Thermometer")
        .range(0, 100);
    b.add(String, field::Heading).at(0, 3, 141, 10).align(rt::Align::Centred);
    b.add(String, field::Percentage).at(0, 30, 141, 10).align(rt::Align::Centred);
    b.add(Button, field::Cancel, "Cancel").at(cancel.x, cancel.y, cancel.width, cancel.height);
    return window;
}

}  // namespace ui
