// A centred dialog with no frame: two bevelled panels and the splash picture, scaled to fill
// the inner panel whatever its size in pixels. The procedure sets its timer and its mouse
// alert keys when it opens.
#include "ui/splash_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = splash;

rt::WindowDescription splashWindow() {
    rt::WindowDescription window = dialogWindow("SPLASH$WINDOW", "", 283, 200);
    window.font = sansSerif(8, kNormalWeight);
    window.centred = true;
    window.noFrame = true;

    DescriptionBuilder b(window);
    b.add(Panel, field::OuterPanel).at(0, 0, 283, 200);
    b.add(Panel, field::InnerPanel).at(5, 4, 272, 191);
    b.add(Image, field::Picture, "MORAVSPL.GIF").at(9, 7, 265, 186);
    return window;
}

}  // namespace ui
