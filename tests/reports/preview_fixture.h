// A fixture for the report preview: a report's page image files in a fresh directory, the
// preview started on them through the headless window system, and what its window shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_page.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "reports/preview_display.h"
#include "reports/report_preview.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "tests/support/temp_dir.h"
#include "ui/report_preview_window.h"

namespace reports::test {

namespace field = ui::report_preview;
using rt::headless::HeadlessWindow;

class PreviewTest : public testing::Test {
protected:
    // Writes `count` letter pages, each printing its number.
    void writePages(int count) {
        for (int page = 1; page <= count; ++page) {
            rt::PageDrawing drawing;
            rt::PageMark mark;
            mark.text = "Page " + std::to_string(page);
            drawing.marks.push_back(mark);
            const std::string file = m_dir.file("page" + std::to_string(page));
            std::ofstream(file) << rt::headless::writePageImage(drawing);
            m_pages.push_back(file);
        }
    }
    // Starts the preview on the pages written; its window is 0 x 0 until resized.
    void start() {
        std::vector<std::string> pages = m_pages;
        m_thread =
            m_runtime.start([pages](rt::ThreadContext& ctx) { return ReportPreview(ctx, pages); });
        run();
    }
    // Opens the preview on `count` new pages, its client area 400 x 300.
    void open(int count, int width = 400, int height = 300) {
        writePages(count);
        start();
        ASSERT_NE(preview(), nullptr);
        resize(width, height);
    }
    void run() { m_runtime.scheduler().runReady(); }

    HeadlessWindow* preview() const { return m_windows.find("REPORTPREVIEW$PREVIEW:WINDOW"); }
    HeadlessWindow& win() const { return *preview(); }
    void press(int control) {
        ASSERT_TRUE(win().press(control)) << control;
        run();
    }
    void type(int control, const std::string& text) {
        ASSERT_TRUE(win().type(control, text)) << control;
        run();
    }
    void resize(int width, int height) {
        ASSERT_TRUE(win().resize(width, height));
        run();
    }
    void click(int control) {
        ASSERT_TRUE(win().clickMouse(control, rt::key::MouseLeft)) << control;
        run();
    }
    void setGrid(int across, int down) {
        type(field::AcrossSpin, std::to_string(across));
        type(field::DownSpin, std::to_string(down));
    }

    // The page each thumbnail cell shows, in cell order; 0 for a hidden cell.
    std::vector<int> cells() const {
        std::vector<int> shown;
        for (int cell = kFirstCellImage; win().hasControl(cell); ++cell)
            shown.push_back(win().hidden(cell) ? 0 : pageOf(win().contents(cell)));
        return shown;
    }
    // The zoomed page; 0 in the grid.
    int zoomedPage() const {
        return win().hasControl(kZoomImage) ? pageOf(win().contents(kZoomImage)) : 0;
    }
    int pageOf(const std::string& file) const {
        auto found = std::find(m_pages.begin(), m_pages.end(), file);
        return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin()) + 1;
    }
    std::string status(int section) const { return win().statusText(section); }
    // The zoom menu's ticked items.
    std::vector<int> tickedZoomItems() const {
        std::vector<int> ticked;
        for (int item = field::NoZoom; item <= field::Zoom300; ++item)
            if (win().contents(item) != "0") ticked.push_back(item);
        return ticked;
    }
    bool running() const { return m_runtime.running(m_thread); }
    int response() { return m_runtime.program().callResponse; }

    vtx::test::TempDir m_dir;
    rt::headless::HeadlessWindowSystem m_windows;
    rt::Runtime m_runtime{m_windows};
    std::vector<std::string> m_pages;
    int m_thread = 0;
};

}  // namespace reports::test
