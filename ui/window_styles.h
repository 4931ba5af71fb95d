// The looks that many descriptions share: fonts, text colours, icon files and the header of the
// program's own document windows.
#pragma once

#include <string>

#include "runtime/window_description.h"

namespace ui {

inline constexpr rt::Rgb kBlue{0, 0, 255};
inline constexpr rt::Rgb kNavy{0, 0, 128};
inline constexpr rt::Rgb kCyan{0, 255, 255};
inline constexpr rt::Rgb kBlack{0, 0, 0};

inline constexpr int kNormalWeight = 400;
inline constexpr int kBoldWeight = 700;

// Icons carried as resources. The last three are the report preview's built-in pictures.
inline constexpr char kFrameIcon[] = "ADS.ICO";
inline constexpr char kWindowIcon[] = "VIZUVE.ICO";
inline constexpr char kFolderIcon[] = "FOLDER.ICO";
inline constexpr char kPrinterIcon[] = "PRINTER.ICO";
inline constexpr char kCrossIcon[] = "CROSS.ICO";
inline constexpr char kZoomInIcon[] = "ZOOMIN.ICO";

rt::Font sansSerif(int points, int weight = 0);
rt::Font arial(int points, int weight = 0);

// A document window of the browses and forms: "MS Sans Serif" 8, the window icon, centred, with
// a system menu. Callers clear what a window does not have.
rt::WindowDescription documentWindow(std::string label, std::string title, int width, int height);

// A dialog above the frame (not a document window), placed and framed as its caller says.
rt::WindowDescription dialogWindow(std::string label, std::string title, int width, int height);

}  // namespace ui
