// The shuffled entry numbers and the entries made from them.
#include "bench/list_entries.h"

#include <algorithm>
#include <numeric>

#include "bench/entry_values.h"

namespace vtx::bench {

ListEntries::ListEntries(std::size_t users, std::size_t perUser)
    : m_users(users),
      m_random(20261216),
      m_reusedPasswords(makeReusedPasswords(m_random)),
      m_order(users * perUser) {
    std::iota(m_order.begin(), m_order.end(), 0);
    std::shuffle(m_order.begin(), m_order.end(), m_random);
}

PasswordEntry ListEntries::next() {
    const std::size_t number = m_order.at(m_next++);
    const std::size_t ofUser = number / m_users;
    return completeEntry(m_random, m_reusedPasswords, listUserAt(number % m_users),
                         serviceAt(ofUser % kServiceCount), loginNameAt(ofUser / kServiceCount));
}

std::string listUserAt(std::size_t index) {
    std::string user(userAt(index % kUserCount));
    if (index >= kUserCount) user += " " + std::to_string(index / kUserCount);
    return user;
}

}  // namespace vtx::bench
