// The program's data files as its procedures use them.
//
// DataFiles is program-wide, one per runtime: the declarations (with the owner passwords),
// the directory the files live in, and the one store registry that every table handle of
// the program shares, so that tables of one file share a store and a transaction spans the
// files it touches. Each thread has its own table handle per declaration (record buffer,
// memos, open state, position), made on first use and closed when the thread ends.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "data/data_dictionary.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace rt {
class Runtime;
class ThreadContext;
}  // namespace rt

namespace app {

enum class DataFile { Passwords, Users, Tips, OldPasswords, NewPasswords };
inline constexpr std::size_t kDataFileCount = 5;

// The file's label, as notices name it: "Passwords", "Users", "TipOfTheDay", ...
const char* label(DataFile file);

class DataFiles {
public:
    DataFiles(const travoken::OwnerPasswords& owners, std::filesystem::path directory);
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    const vtx::Declaration& declaration(DataFile file) const {
        return m_declarations[static_cast<std::size_t>(file)];
    }
    // The file's name on disk as declared ("Travo_P"), without the default extension.
    const std::string& nameOnDisk(DataFile file) const { return declaration(file).fileName; }
    // The path the store opens the file by ("/home/ann/TRAVO_P.VTX"), for telling the user.
    std::string pathOf(DataFile file) const;
    vtx::StoreRegistry& registry() noexcept { return m_registry; }
    const std::filesystem::path& directory() const noexcept { return m_directory; }

private:
    std::array<vtx::Declaration, kDataFileCount> m_declarations;
    vtx::StoreRegistry m_registry;
    std::filesystem::path m_directory;
};

// Gives the runtime the program's data files; once, before any procedure uses them.
void installDataFiles(rt::Runtime& runtime, const travoken::OwnerPasswords& owners,
                      std::filesystem::path directory);

DataFiles& dataFiles(rt::ThreadContext& context);
// The thread's own table handle of the file.
vtx::TableHandle& table(rt::ThreadContext& context, DataFile file);
// Clears the thread's record buffer of a file: text fields blank, numbers 0 (all zero bytes),
// memos empty.
void clearRecord(rt::ThreadContext& context, DataFile file);

}  // namespace app
