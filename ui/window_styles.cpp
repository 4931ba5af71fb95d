/*
 * Builds the fonts and window headers that the descriptions start from. A document window is a
 * dialog header with the common look set on top, and callers then change single members of the
 * value they get back.
 */
#include "ui/window_styles.h"

#include <utility>

namespace ui {

rt::Font sansSerif(int points, int weight) {
    return {"MS Sans Serif", points, weight, {}};
}

rt::Font arial(int points, int weight) {
    return {"Arial", points, weight, {}};
}

rt::WindowDescription dialogWindow(std::string label, std::string title, int width, int height) {
    rt::WindowDescription window;
    window.label = std::move(label);
    window.title = std::move(title);
    window.width = width;
    window.height = height;
    return window;
}

rt::WindowDescription documentWindow(std::string label, std::string title, int width, int height) {
    rt::WindowDescription window = dialogWindow(std::move(label), std::move(title), width, height);
    // Passes no weight, so the header's default of 0 applies, not kNormalWeight.
    window.font = sansSerif(8);
    window.icon = kWindowIcon;
    window.documentWindow = true;
    window.centred = true;
    window.systemMenu = true;
    return window;
}

}  // namespace ui
