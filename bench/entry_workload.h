// The password entries both engines store in the table benchmark, and the table's shape:
// six fixed strings (240 bytes), two text memos and four case-insensitive keys.
//
//   #  field            size      key          fields                   flags
//   0  USER             30        KEYSERVICE   USER, SERVICE, NAME      unique, optional
//   1  SERVICE          30        KEYNAME      USER, NAME, SERVICE      unique, optional
//   2  URL              90        KEYURL       USER, URL, NAME          duplicates
//   3  NAME             30        KEYPASSWORD  PASSWORD, NAME, SERVICE  duplicates, optional
//   4  PASSWORD         30
//   5  CONFIRMPASSWORD  30
//      NOTES            10,000 (memo)
//      MORENOTES        5,000 (memo)
//
// Entries are generated from a fixed seed, unique per (user, service, login name).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/entry_values.h"
#include "vtx/declaration.h"

namespace vtx::bench {

struct Column {
    const char* name;
    std::uint32_t size;  // bytes of the fixed string or of the memo
};

inline constexpr std::array<Column, 6> kEntryFields = {{
    {"USER", 30},
    {"SERVICE", 30},
    {"URL", 90},
    {"NAME", 30},
    {"PASSWORD", 30},
    {"CONFIRMPASSWORD", 30},
}};
inline constexpr std::array<Column, 2> kEntryMemos = {{{"NOTES", 10'000}, {"MORENOTES", 5'000}}};

struct EntryKey {
    const char* name;
    std::uint8_t flags;
    std::array<std::uint16_t, 3> fields;  // numbers in kEntryFields
};

inline constexpr std::array<EntryKey, 4> kEntryKeys = {{
    {"KEYSERVICE", kKeyOptional | kKeyNoCase, {0, 1, 3}},
    {"KEYNAME", kKeyOptional | kKeyNoCase, {0, 3, 1}},
    {"KEYURL", kKeyDuplicates | kKeyNoCase, {0, 2, 3}},
    {"KEYPASSWORD", kKeyDuplicates | kKeyOptional | kKeyNoCase, {4, 3, 1}},
}};
// The key the gets look up by.
inline constexpr std::size_t kServiceKey = 0;

// Field and memo values without padding.
struct PasswordEntry {
    std::array<std::string, kEntryFields.size()> fields;
    std::array<std::string, kEntryMemos.size()> memos;
};

struct EntryWorkload {
    std::vector<PasswordEntry> entries;  // in the order they are added
    std::vector<std::size_t> gets;       // entries to look up, drawn at random
};

// Builds entryCount entries and getCount look-ups among them.
EntryWorkload makeEntryWorkload(std::size_t entryCount, std::size_t getCount);

// The few passwords that entries reuse.
std::vector<std::string> makeReusedPasswords(std::mt19937_64& random);
// The entry of this user, service and login name, with the rest of its values drawn from
// random: a password (a quarter of the entries reuse one of reusedPasswords), and notes.
PasswordEntry completeEntry(std::mt19937_64& random, std::span<const std::string> reusedPasswords,
                            std::string_view user, const Service& service, std::string login);

}  // namespace vtx::bench
