// Owner passwords from the settings file and the environment.
#include "app/owner_password_settings.h"

// Settings are read as bytes (UTF-8) and converted here.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cstdlib>

#include "text/windows1252.h"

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
        // The cipher is keyed with the password's bytes in the data files' character set.
        const txt::Windows1252Text bytes = txt::windows1252FromUtf8(*value);
        if (!bytes.ok()) {
            why = std::string("the owner password ") + name + " is not Windows-1252 text";
            return false;
        }
        *value = bytes.bytes;
    }
    return true;
}

}  // namespace travoken
