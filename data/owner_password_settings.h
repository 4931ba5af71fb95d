// The owner passwords of the enciphered data files, read from the program's data settings
// file and overridden by environment variables:
//
//   [OwnerPasswords]        environment variable
//   Passwords = ...         TRAVOKEN_PASSWORDS_OWNER   the password file (all layouts)
//   Users = ...             TRAVOKEN_USERS_OWNER       the users file
//
// Both are UTF-8 text; the loaded passwords are their Windows-1252 bytes, which key the
// cipher. The values are secrets: nothing here logs or prints them.
#pragma once

#include <filesystem>
#include <string>

#include "data/data_dictionary.h"

namespace travoken {

inline constexpr const char* kDataSettingsFile = "TRAVOKEN-DATA.INI";
inline constexpr const char* kOwnerPasswordsSection = "OwnerPasswords";

// Where one owner password is set: its key in the section, and the variable that overrides it.
struct OwnerPasswordSetting {
    const char* key;
    const char* variable;
};
inline constexpr OwnerPasswordSetting kPasswordsOwner{"Passwords", "TRAVOKEN_PASSWORDS_OWNER"};
inline constexpr OwnerPasswordSetting kUsersOwner{"Users", "TRAVOKEN_USERS_OWNER"};

// Reads the settings file at path (a missing file reads as empty), then the environment.
// False, with the reason in why, when an owner password is set nowhere: an empty one
// would store the files without their cipher.
bool loadOwnerPasswords(const std::filesystem::path& path, OwnerPasswords& owners,
                        std::string& why);

}  // namespace travoken
