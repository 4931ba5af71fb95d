#include "reports/preview_display.h"

#include <algorithm>

#include "runtime/key_codes.h"
#include "runtime/window.h"
#include "ui/report_preview_window.h"

namespace reports {

namespace {

namespace field = ui::report_preview;

constexpr int kMinimumWidth = 315;
constexpr rt::Rgb kWhite{255, 255, 255};

// A control made at run time at `rect`.
rt::ControlDescription placed(rt::ControlKind kind, int number, const rt::Rect& rect) {
    rt::ControlDescription control;
    control.kind = kind;
    control.field = number;
    control.x = rect.x;
    control.y = rect.y;
    control.width = rect.width;
    control.height = rect.height;
    return control;
}

// A page image that shows the magnifier and reports a left click as an alert key.
rt::ControlDescription pageImage(int number, const rt::Rect& rect) {
    rt::ControlDescription image = placed(rt::ControlKind::Image, number, rect);
    image.cursor = rt::Cursor::ZoomIn;
    image.alertKeys = {rt::key::MouseLeft};
    return image;
}

// A cell's frame: a box's black border round a white fill.
rt::ControlDescription cellBox(int number, const rt::Rect& rect) {
    rt::ControlDescription box = placed(rt::ControlKind::Box, number, rect);
    box.background = kWhite;
    return box;
}

}  // namespace

void PreviewDisplay::start() {
    m_window.setMinimumWidth(kMinimumWidth);
    rt::ControlDescription measure = pageImage(kMeasureImage, {});
    measure.text = m_state.pages.front();
    m_window.createControl(measure);
    m_state.pageSize = m_window.imageSize(kMeasureImage);
    m_window.destroyControl(kMeasureImage);

    if (m_state.pageCount() == 1) {
        for (int spin : {field::PageSpin, field::AcrossSpin, field::DownSpin, field::ViewMenu})
            m_window.disable(spin);
    } else {
        m_window.setRange(field::PageSpin, 1, m_state.pageCount());
    }
    refresh();
}

void PreviewDisplay::refresh() {
    m_state.currentPage = std::clamp(m_state.currentPage, 1, std::max(1, m_state.pageCount()));
    m_state.across = std::clamp(m_state.across, 1, kMostThumbnails);
    m_state.down = std::clamp(m_state.down, 1, kMostThumbnails);
    if (m_state.zoom == Zoom::None)
        showGrid();
    else
        showZoomed();
    for (int i = 0; i < kZoomChoices; ++i)
        m_state.zoomFlags[i] = i == static_cast<int>(m_state.zoom) ? 1 : 0;
    m_window.display();
}

int PreviewDisplay::cellOf(int field) const {
    const int k = field - kFirstCellImage;
    return k >= 0 && k < m_state.cellsMade ? k : -1;
}

void PreviewDisplay::showGrid() {
    destroyZoomImage();
    const std::vector<rt::Rect> cells =
        thumbnailCells(clientSize(), m_state.across, m_state.down, m_state.pageSize);
    if (m_state.gridAcross != m_state.across || m_state.gridDown != m_state.down) {
        makeCells(cells);
    } else {
        for (int k = 0; k < m_state.cellsMade; ++k) {
            m_window.setGeometry(kFirstCellBox + k, cells[k]);
            m_window.setGeometry(kFirstCellImage + k, cells[k]);
        }
    }

    const int current = m_state.currentPage;
    const int count = m_state.pageCount();
    for (int k = 0; k < m_state.cellsMade; ++k) {
        const int page = current + k;
        const bool beyond = page > count;
        if (!beyond) m_window.setText(kFirstCellImage + k, m_state.pages[page - 1]);
        m_window.hide(kFirstCellBox + k, beyond);
        m_window.hide(kFirstCellImage + k, beyond);
    }
    enablePaging(current > 1, current + m_state.cellsMade <= count);
    m_window.setStatusText(2, pagesShownText(current, m_state.cellsMade, count));
    m_window.setStatusText(3, zoomStatusText(Zoom::None));
}

void PreviewDisplay::showZoomed() {
    destroyCells();
    const rt::Size client = clientSize();
    const rt::Rect area{0, 0, std::max(1, client.width),
                        std::max(1, client.height - kToolBarHeight)};
    if (!m_state.zoomImageMade) {
        rt::ControlDescription zoomed = pageImage(kZoomImage, area);
        zoomed.horizontalScroll = true;
        zoomed.verticalScroll = true;
        zoomed.background = kWhite;
        m_window.createControl(zoomed);
        m_state.zoomImageMade = true;
    } else {
        m_window.setGeometry(kZoomImage, area);
    }
    const double factor = zoomFactor(m_state.zoom, client.width, m_state.pageSize.width);
    m_window.setScrollBars(kZoomImage, m_state.zoom != Zoom::PageWidth, true);
    m_window.setStatusText(3, zoomStatusText(m_state.zoom));

    const int current = m_state.currentPage;
    m_window.setText(kZoomImage, m_state.pages[current - 1]);
    m_window.setStatusText(2, pagesShownText(current, 1, m_state.pageCount()));
    m_window.setImageSize(kZoomImage, zoomedPageSize(m_state.pageSize, factor));
    enablePaging(current > 1, current < m_state.pageCount());
}

void PreviewDisplay::makeCells(const std::vector<rt::Rect>& cells) {
    destroyCells();
    for (const rt::Rect& cell : cells) {
        const int k = m_state.cellsMade++;
        m_window.createControl(cellBox(kFirstCellBox + k, cell));
        m_window.createControl(pageImage(kFirstCellImage + k, cell));
    }
    m_state.gridAcross = m_state.across;
    m_state.gridDown = m_state.down;
}

void PreviewDisplay::destroyCells() {
    for (int k = 0; k < m_state.cellsMade; ++k) {
        for (int cellField : {kFirstCellImage + k, kFirstCellBox + k}) {
            m_window.hide(cellField);
            m_window.destroyControl(cellField);
        }
    }
    m_state.cellsMade = 0;
    m_state.gridAcross = 0;
    m_state.gridDown = 0;
}

void PreviewDisplay::destroyZoomImage() {
    if (!m_state.zoomImageMade) return;
    m_window.hide(kZoomImage);
    m_window.destroyControl(kZoomImage);
    m_state.zoomImageMade = false;
}

void PreviewDisplay::enablePaging(bool canGoBack, bool canGoOn) {
    if (m_state.pageCount() <= 1) return;
    m_window.enable(field::PreviousPages, canGoBack);
    m_window.enable(field::NextPages, canGoOn);
}

rt::Size PreviewDisplay::clientSize() const {
    const rt::Rect client = m_window.geometry(0);
    return {client.width, client.height};
}

}  // namespace reports
