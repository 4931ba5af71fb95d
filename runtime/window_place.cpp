// Saving and restoring window placement through the INI file.
#include "runtime/window_place.h"

#include <charconv>
#include <string>

#include "runtime/ini_file.h"

namespace rt {

namespace {

constexpr std::string_view kMaximize = "Maximize";
constexpr std::string_view kXPosit = "XPosit";
constexpr std::string_view kYPosit = "YPosit";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";

// A stored number; 0 when the key is missing, empty or not a whole decimal number.
int storedNumber(const IniFile& ini, std::string_view section, std::string_view key) {
    const std::string text = ini.value(section, key);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// A stored size; a negative one is as good as none.
int storedSize(const IniFile& ini, std::string_view section, std::string_view key) {
    const int size = storedNumber(ini, section, key);
    return size > 0 ? size : 0;
}

}  // namespace

bool SaveWindowPlace(PlacedWindow& window, const std::filesystem::path& iniFile,
                     std::string_view section) {
    // A minimised window has no placement worth keeping; the one stored before stays.
    if (window.isMinimised()) return true;

    IniFile ini(iniFile);
    if (!ini.load()) return false;
    // The normal placement is read, not restored: a maximised window stays maximised on
    // screen, and a top-level window's return to normal would only take effect later.
    const Rect rect = window.normalRect();
    // Written in this order, so a new section lists its keys this way.
    const bool set = ini.setValue(section, kMaximize, window.isMaximised() ? "Yes" : "No") &&
                     ini.setValue(section, kXPosit, std::to_string(rect.x)) &&
                     ini.setValue(section, kYPosit, std::to_string(rect.y)) &&
                     ini.setValue(section, kWidth, std::to_string(rect.width)) &&
                     ini.setValue(section, kHeight, std::to_string(rect.height));
    return set && ini.save();
}

void RestoreWindowPlace(PlacedWindow& window, const std::filesystem::path& iniFile,
                        std::string_view section) {
    IniFile ini(iniFile);
    ini.load();  // an unreadable file leaves it empty: nothing stored
    const int x = storedNumber(ini, section, kXPosit);
    if (x == 0) return;

    if (!window.isMaximised()) {
        const int y = storedNumber(ini, section, kYPosit);
        if (y != 0 && !window.isResizable()) {
            // A fixed frame keeps its described size wherever it goes.
            const Rect rect = window.rect();
            window.setRect({x, y, rect.width, rect.height});
        } else if (y != 0) {
            const int width = storedSize(ini, section, kWidth);
            const int height = storedSize(ini, section, kHeight);
            if (width != 0 && height != 0) window.setRect({x, y, width, height});
        }
    }
    window.setMaximised(ini.value(section, kMaximize) == "Yes");
}

}  // namespace rt
