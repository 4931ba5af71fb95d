#include "reports/preview_layout.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

struct ZoomEntry {
    double factor;  // 0: not a fixed factor
    const char* statusText;
    const char* popupItem;
};

constexpr ZoomEntry kZooms[kZoomChoices] = {
    {0, "No Zoom", "No Zoom"},    {0, "Zoom (Page Width)", "Page Width"},
    {0.5, "Zoom (50%)", "50%"},   {0.75, "Zoom (75%)", "75%"},
    {1.0, "Zoom (100%)", "100%"}, {2.0, "Zoom (200%)", "200%"},
    {3.0, "Zoom (300%)", "300%"},
};

const ZoomEntry& entry(Zoom zoom) {
    return kZooms[static_cast<int>(zoom)];
}

}  // namespace

const char* zoomStatusText(Zoom zoom) {
    return entry(zoom).statusText;
}

std::string zoomPopupText(Zoom current) {
    std::string text;
    for (int i = 0; i < kZoomChoices; ++i) {
        if (i > 0) text += '|';
        text += i == static_cast<int>(current) ? '+' : '-';
        text += kZooms[i].popupItem;
        if (i == 0) text += "|-";  // a separator after No Zoom
    }
    return text;
}

double zoomFactor(Zoom zoom, int clientWidth, int pageWidth) {
    if (zoom != Zoom::PageWidth) return entry(zoom).factor;
    return pageWidth > 0 ? static_cast<double>(clientWidth) / pageWidth : 1.0;
}

rt::Size zoomedPageSize(rt::Size page, double factor) {
    if (page.width <= 0 || page.height <= 0) return {};
    auto scaled = [factor](int length) {
        return std::max(1, static_cast<int>(std::lround(length * factor)));
    };
    return {scaled(page.width), scaled(page.height)};
}

std::vector<rt::Rect> thumbnailCells(rt::Size client, int across, int down, rt::Size page) {
    across = std::clamp(across, 1, kMostThumbnails);
    down = std::clamp(down, 1, kMostThumbnails);
    const int gridHeight = client.height - kToolBarHeight;
    int width = std::max(1, (client.width - (kCellGap * across - 1)) / across);
    int height = std::max(1, (gridHeight - (kCellGap * down - 1)) / down);
    // Keep the page's proportions: narrow the cell for a page taller than the cell, else lower it.
    if (page.width > 0 && page.height > 0) {
        const double aspect = static_cast<double>(page.height) / page.width;
        if (aspect * width > height)
            width = std::max(1, static_cast<int>(height / aspect));
        else
            height = std::max(1, static_cast<int>(width * aspect));
    }
    std::vector<rt::Rect> cells;
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
            cells.push_back(
                {1 + column * (width + kCellGap), 1 + row * (height + kCellGap), width, height});
    return cells;
}

std::string pagesShownText(int current, int cells, int pageCount) {
    const std::string ofCount = " of " + std::to_string(pageCount);
    if (cells <= 1 || current >= pageCount) return "Page " + std::to_string(current) + ofCount;
    const int last = std::min(current + cells - 1, pageCount);
    return "Pages " + std::to_string(current) + "-" + std::to_string(last) + ofCount;
}

}  // namespace reports
