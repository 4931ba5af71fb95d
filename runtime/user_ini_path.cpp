// The per-user location of the INI file.
#include "runtime/user_ini_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

namespace {

// The home directory recorded for the account, for sessions started without $HOME.
fs::path accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

fs::path iniPathFor(std::string_view xdgConfigHome, std::string_view home) {
    // Relative values of the variables are ignored, as the base-directory convention asks.
    fs::path configHome;
    if (fs::path xdg(xdgConfigHome); xdg.is_absolute()) {
        configHome = xdg;
    } else if (fs::path homeDir(home); homeDir.is_absolute()) {
        configHome = homeDir / ".config";
    } else if (fs::path account = accountHome(); account.is_absolute()) {
        configHome = account / ".config";
    } else {
        return fs::path(kIniFileName);
    }
    return configHome / "travoken" / kIniFileName;
}

fs::path userIniPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return iniPathFor(xdg != nullptr ? xdg : "", home != nullptr ? home : "");
}

}  // namespace rt
