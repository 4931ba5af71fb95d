// The declarations of the program's data files: the users, their password entries, the
// tips of the day, and the two views of the password file that the file upgrade uses.
//
// Names stored in a file's table definition are the declaration names in capitals with
// the prefix of the current layout ("P_:USER", "P_:KEYSERVICE"): the old-layout and the
// new-layout views store the same names as Passwords, so that one file opens through each
// of them (only the prefix used in code differs).
#pragma once

#include <string>

#include "vtx/declaration.h"

namespace travoken {

// The owner passwords of the enciphered files: settings, never part of the program.
struct OwnerPasswords {
    std::string passwords;  // the password file, old and new layouts
    std::string users;
};

vtx::Declaration passwordsDeclaration(const OwnerPasswords& owners);
vtx::Declaration oldPasswordsDeclaration(const OwnerPasswords& owners);
vtx::Declaration newPasswordsDeclaration(const OwnerPasswords& owners);
vtx::Declaration usersDeclaration(const OwnerPasswords& owners);
vtx::Declaration tipOfTheDayDeclaration();

// Field numbers of the declarations, from 0 as the store counts them.
namespace passwords {
inline constexpr int kUser = 0, kService = 1, kUrl = 2, kName = 3, kPassword = 4,
                     kConfirmPassword = 5;
inline constexpr int kKeyService = 0, kKeyName = 1, kKeyUrl = 2, kKeyPassword = 3;
inline constexpr int kNotes = 0, kMoreNotes = 1;
}  // namespace passwords

namespace users {
inline constexpr int kName = 0, kPassword = 1, kConfirmPassword = 2;
inline constexpr int kKeyName = 0;
}  // namespace users

namespace tips {
inline constexpr int kTipId = 0;
inline constexpr int kKeyTipId = 0;
inline constexpr int kTipDesc = 0;
}  // namespace tips

}  // namespace travoken
