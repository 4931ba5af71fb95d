// The shuffled entry numbers and the entries made from them.
#include "bench/user_entries.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "bench/entry_values.h"

namespace vtx::bench {

UserEntries::UserEntries(std::size_t entryCount)
    : m_random(20261215), m_reusedPasswords(makeReusedPasswords(m_random)), m_order(entryCount) {
    if (entryCount % kUserCount != 0)
        throw std::invalid_argument("entries do not split evenly among the users");
    std::iota(m_order.begin(), m_order.end(), 0);
    std::shuffle(m_order.begin(), m_order.end(), m_random);
}

PasswordEntry UserEntries::next() {
    const std::size_t number = m_order.at(m_next++);
    const std::size_t ofUser = number / kUserCount;
    return completeEntry(m_random, m_reusedPasswords, userAt(number % kUserCount),
                         serviceAt(ofUser % kServiceCount), loginNameAt(ofUser / kServiceCount));
}

std::vector<PasswordEntry> makeUserEntries(std::size_t entryCount) {
    UserEntries source(entryCount);
    std::vector<PasswordEntry> entries;
    entries.reserve(entryCount);
    while (!source.done())
        entries.push_back(source.next());
    return entries;
}

}  // namespace vtx::bench
