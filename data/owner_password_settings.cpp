// Owner passwords from the settings file and the environment.
#include "data/owner_password_settings.h"

// Settings are read as bytes (UTF-8) and converted here.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cstdlib>

#include "text/windows1252.h"

namespace travoken {

namespace {

std::string setting(const CSimpleIniA& ini, OwnerPasswordSetting where) {
    if (const char* value = std::getenv(where.variable); value != nullptr && *value != '\0')
        return value;
    return ini.GetValue(kOwnerPasswordsSection, where.key, "");
}

}  // namespace

bool loadOwnerPasswords(const std::filesystem::path& path, OwnerPasswords& owners,
                        std::string& why) {
    CSimpleIniA ini;
    if (std::filesystem::exists(path) && ini.LoadFile(path.c_str()) < 0) {
        why = "the settings file " + path.string() + " cannot be read";
        return false;
    }
    owners.passwords = setting(ini, kPasswordsOwner);
    owners.users = setting(ini, kUsersOwner);
    for (const auto& [value, name] : {std::pair{&owners.passwords, kPasswordsOwner.key},
                                      std::pair{&owners.users, kUsersOwner.key}}) {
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
