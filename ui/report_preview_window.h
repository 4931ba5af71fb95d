// REPORTPREVIEW$PREVIEW:WINDOW: the report preview with its menus (1 to 16) and tool bar (17 to
// 22). The page images are controls the procedure creates at run time.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace report_preview {
inline constexpr int FileMenu = 1;
inline constexpr int Print = 2;
inline constexpr int Exit = 3;
inline constexpr int ViewMenu = 4;
inline constexpr int NextPages = 5;
inline constexpr int PreviousPages = 6;
inline constexpr int JumpToPage = 7;
inline constexpr int ChangeDisplay = 8;
inline constexpr int ZoomMenu = 9;
inline constexpr int NoZoom = 10;
inline constexpr int PageWidth = 11;
inline constexpr int Zoom50 = 12;
inline constexpr int Zoom75 = 13;
inline constexpr int Zoom100 = 14;
inline constexpr int Zoom200 = 15;
inline constexpr int Zoom300 = 16;
inline constexpr int PrintButton = 17;
inline constexpr int ExitButton = 18;
inline constexpr int ZoomButton = 19;
inline constexpr int PageSpin = 20;
inline constexpr int AcrossSpin = 21;
inline constexpr int DownSpin = 22;
}  // namespace report_preview

rt::WindowDescription reportPreviewWindow();

}  // namespace ui
