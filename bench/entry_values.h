// Values of password entries: pools of realistic field values picked by a seeded generator,
// so that the data repeats the way a real password list does (the same services, the same
// logins). Every workload of the benchmarks draws its values from here.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace vtx::bench {

struct Service {
    std::string_view title;
    std::string_view url;
};

template <typename Pool>
auto pick(std::mt19937_64& random, const Pool& pool) {
    return pool[random() % pool.size()];
}

inline constexpr std::size_t kServiceCount = 20;
inline constexpr std::size_t kUserCount = 20;

// One of the services, with the address of its login page.
const Service& serviceAt(std::size_t index);
const Service& pickService(std::mt19937_64& random);
// One of the people using the program: "Anna Keller".
std::string_view userAt(std::size_t index);
std::string_view pickUser(std::mt19937_64& random);
// A login name: "first.last", often followed by a mail domain.
std::string makeLoginName(std::mt19937_64& random);
// The index-th of an endless list of distinct login names: "first.last", then with a mail
// domain, then with a number after the last name.
std::string loginNameAt(std::size_t index);
// A generated password of 12 to 20 characters.
std::string makePassword(std::mt19937_64& random);
// A short note, often empty.
std::string_view pickNote(std::mt19937_64& random);
// Notes joined with "; " until the text holds at least minLength characters.
std::string makeNotes(std::mt19937_64& random, std::size_t minLength);

}  // namespace vtx::bench
