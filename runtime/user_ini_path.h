// Where the program's INI file lives: "TRAVOKEN.INI" in the user's configuration directory,
// $XDG_CONFIG_HOME/travoken/, or $HOME/.config/travoken/ when that variable is unset, empty or
// not an absolute path. The directory is not made here; IniFile::save() makes it when missing.
#pragma once

#include <filesystem>
#include <string_view>

namespace rt {

inline constexpr std::string_view kIniFileName = "TRAVOKEN.INI";

// The path from the two variables' values (empty when unset). With neither usable, the home
// directory of the user's account; failing that, the bare file name (the current directory).
std::filesystem::path iniPathFor(std::string_view xdgConfigHome, std::string_view home);

// The path for this process's environment.
std::filesystem::path userIniPath();

}  // namespace rt
