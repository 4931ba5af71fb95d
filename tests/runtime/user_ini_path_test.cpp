// Where the INI file lives for a given environment.
#include "runtime/user_ini_path.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(UserIniPath, ConfigurationDirectoryFromTheEnvironment) {
    struct Case {
        std::string xdgConfigHome;
        std::string home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/cfg", "/home/ann", "/srv/cfg/travoken/TRAVOKEN.INI"},
        {"", "/home/ann", "/home/ann/.config/travoken/TRAVOKEN.INI"},
        // A relative configuration directory is ignored.
        {"cfg", "/home/ann", "/home/ann/.config/travoken/TRAVOKEN.INI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iniPathFor(c.xdgConfigHome, c.home).string(), c.expected) << c.xdgConfigHome;
    }
}

}  // namespace
}  // namespace rt
