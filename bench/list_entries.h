// The password lists the browse benchmark reads: `users` users with `perUser` entries each,
// handed out one at a time in a shuffled order, so that one user's entries lie spread over the
// whole file as they do after years of use. The n-th entry of a user has service
// n mod kServiceCount and login name loginNameAt(n / kServiceCount), so that entries are
// unique per (user, service, login name); the rest of each entry comes from completeEntry with
// a fixed seed, so that every engine is given the same entries in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/entry_workload.h"

namespace vtx::bench {

class ListEntries {
public:
    ListEntries(std::size_t users, std::size_t perUser);

    std::size_t size() const { return m_order.size(); }
    bool done() const { return m_next == m_order.size(); }
    // The next entry; only while not done.
    PasswordEntry next();

private:
    std::size_t m_users;
    std::mt19937_64 m_random;
    std::vector<std::string> m_reusedPasswords;
    std::vector<std::uint32_t> m_order;  // entry numbers: user, then the user's n-th entry
    std::size_t m_next = 0;
};

// The index-th of the users: one of the program's user names, with a number after it from
// the kUserCount-th on ("Anna Keller 7").
std::string listUserAt(std::size_t index);

}  // namespace vtx::bench
