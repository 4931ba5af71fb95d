// PreviewDisplay: the report preview's window as the pages show in it. In grid mode it keeps a
// box and an image per thumbnail cell (fields 104 + k and 204 + k), made again only when across
// or down changed; in zoom mode one scrolled image (field 102) shows the current page at the
// zoom's scale. refresh() brings the window in line with the state after every change: the
// controls, the View menu's items, the status bar and the bound zoom flags and spins.
#pragma once

#include "reports/preview_state.h"

namespace rt {
class Window;
}

namespace reports {

inline constexpr int kMeasureImage = 100;
inline constexpr int kZoomImage = 102;
inline constexpr int kFirstCellBox = 104;
inline constexpr int kFirstCellImage = 204;

class PreviewDisplay {
public:
    PreviewDisplay(rt::Window& window, PreviewState& state) : m_window(window), m_state(state) {}

    // Measures the first page, sets the window's limits and shows the first pages.
    void start();
    void refresh();

    // The thumbnail cell k whose image is `field`, or -1.
    int cellOf(int field) const;

private:
    void showGrid();
    void showZoomed();
    void makeCells(const std::vector<rt::Rect>& cells);
    void destroyCells();
    void destroyZoomImage();
    // The View menu's Next and Previous, as far as the pages go.
    void enablePaging(bool canGoBack, bool canGoOn);
    rt::Size clientSize() const;

    rt::Window& m_window;
    PreviewState& m_state;
};

}  // namespace reports
