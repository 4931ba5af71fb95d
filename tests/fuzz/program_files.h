// The program's three data files as the table fuzzer and its seed writer use them: the
// declarations (each enciphered one also plain), and where a declaration's file lies on the
// in-memory disk, opened through a registry over that disk.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "data/data_dictionary.h"
#include "tests/fuzz/fuzz_password.h"
#include "vtx/file_name.h"
#include "vtx/store_registry.h"

namespace vtx::fuzz {

inline const std::filesystem::path kProgramDirectory = "/fuzz";

struct ProgramFile {
    const char* name;
    Declaration declaration;
};

inline std::vector<ProgramFile> programFiles() {
    const travoken::OwnerPasswords plain;
    const travoken::OwnerPasswords enciphered{kOwnerPassword, kOwnerPassword};
    return {
        {"passwords", travoken::passwordsDeclaration(plain)},
        {"passwords_enciphered", travoken::passwordsDeclaration(enciphered)},
        {"users", travoken::usersDeclaration(plain)},
        {"users_enciphered", travoken::usersDeclaration(enciphered)},
        {"tips", travoken::tipOfTheDayDeclaration()},
    };
}

// The path the registry opens for the declaration.
inline std::string dataFilePath(const Declaration& declaration) {
    TableName name;
    // The program's own declarations, whose names always parse.
    std::ignore = parseTableName(declaration.fileName, kProgramDirectory, name);
    return name.path;
}

}  // namespace vtx::fuzz
