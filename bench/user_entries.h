// The password lists of the program's users as one file holds them: entryCount entries split
// evenly among the kUserCount users, handed out one at a time in a shuffled order, so that a
// file of a million entries can be written without holding them all. Each entry is unique
// per (user, service, login name) regardless of case: the n-th entry of a user has service
// n mod kServiceCount and login name loginNameAt(n / kServiceCount). The values come from a
// fixed seed, so that every engine is given the same entries in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/entry_workload.h"

namespace vtx::bench {

class UserEntries {
public:
    // entryCount is a multiple of kUserCount.
    explicit UserEntries(std::size_t entryCount);

    std::size_t size() const { return m_order.size(); }
    std::size_t perUser() const { return m_order.size() / kUserCount; }
    bool done() const { return m_next == m_order.size(); }
    // The next entry; only while not done.
    PasswordEntry next();

private:
    std::mt19937_64 m_random;
    std::vector<std::string> m_reusedPasswords;
    std::vector<std::uint32_t> m_order;  // entry numbers: user, then the user's n-th entry
    std::size_t m_next = 0;
};

// All entries of a UserEntries of entryCount, in its order.
std::vector<PasswordEntry> makeUserEntries(std::size_t entryCount);

}  // namespace vtx::bench
