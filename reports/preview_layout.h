// The report preview's arithmetic, apart from its window: the zoom choices with their factors
// and texts, the thumbnail grid's cells, and the status bar's page text. Sizes are dialog units.
//
// The grid's cells keep the page's proportions and are never smaller than 1 x 1, however small
// the window (a minimised one is 0 x 0) or however many cells it holds; a page whose size is
// unknown (its image did not load) gets the whole cell.
#pragma once

#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace reports {

// In the order of the "&Zoom" menu's items and of the zoom pop-up's.
enum class Zoom { None, PageWidth, Percent50, Percent75, Percent100, Percent200, Percent300 };
inline constexpr int kZoomChoices = 7;

inline constexpr int kMostThumbnails = 10;  // across and down
inline constexpr int kToolBarHeight = 18;
inline constexpr int kCellGap = 3;

// "No Zoom", "Zoom (Page Width)", "Zoom (50%)" ...
const char* zoomStatusText(Zoom zoom);
// The zoom pop-up's text with the current choice ticked.
std::string zoomPopupText(Zoom current);
// The scale of the zoomed page: fixed, or for Page Width the client width over the page width
// (1 when the page's width is unknown).
double zoomFactor(Zoom zoom, int clientWidth, int pageWidth);
// The zoomed page's drawn size, at least 1 x 1; {0, 0} (fit the control) for an unknown page.
rt::Size zoomedPageSize(rt::Size page, double factor);

// The grid's cells for a client area (tool bar included) of `client`, row by row, placed in the
// area below the tool bar; `across` and `down` count from 1 to kMostThumbnails.
std::vector<rt::Rect> thumbnailCells(rt::Size client, int across, int down, rt::Size page);

// "Page 3 of 10" for one page shown, "Pages 1-4 of 10" for several.
std::string pagesShownText(int current, int cells, int pageCount);

}  // namespace reports
