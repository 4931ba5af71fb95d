// Owner passwords from the settings file and the environment.
#include "app/owner_password_settings.h"

// Settings are bytes, as written: no character conversion.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cstdlib>

namespace travoken {

namespace {

constexpr const char* kSection = "OwnerPasswords";

std::string setting(const CSimpleIniA& ini, const char* key, const char* variable) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
    return ini.GetValue(kSection, key, "");
}

}  // namespace

bool loadOwnerPasswords(const std::filesystem::path& path, OwnerPasswords& owners,
                        std::string& why) {
    CSimpleIniA ini;
    if (std::filesystem::exists(path) && ini.LoadFile(path.c_str()) < 0) {
        why = "the settings file " + path.string() + " cannot be read";
        return false;
    }
    owners.passwords = setting(ini, "Passwords", "TRAVOKEN_PASSWORDS_OWNER");
    owners.users = setting(ini, "Users", "TRAVOKEN_USERS_OWNER");
    for (const auto& [value, name] :
         {std::pair{&owners.passwords, "Passwords"}, std::pair{&owners.users, "Users"}}) {
        if (value->empty()) {
            why = std::string("the owner password ") + name + " is not set in " + path.string() +
                  " or the environment";
            return false;
        }
    }
    return true;
}

}  // namespace travoken
