// Entry generation: random users, services and login names, a combination drawn again when
// it is taken; a quarter of the entries reuse one of a few passwords, as people do.
#include "bench/entry_workload.h"

#include <unordered_set>
#include <utility>

namespace vtx::bench {

namespace {

constexpr std::size_t kReusedPasswordCount = 20;
constexpr std::size_t kReusedPasswordOneIn = 4;
constexpr std::size_t kNotesLength = 100;

}  // namespace

std::vector<std::string> makeReusedPasswords(std::mt19937_64& random) {
    std::vector<std::string> passwords;
    for (std::size_t i = 0; i < kReusedPasswordCount; ++i)
        passwords.push_back(makePassword(random));
    return passwords;
}

PasswordEntry completeEntry(std::mt19937_64& random, std::span<const std::string> reusedPasswords,
                            std::string_view user, const Service& service, std::string login) {
    const std::string password =
        random() % kReusedPasswordOneIn == 0 ? pick(random, reusedPasswords) : makePassword(random);
    PasswordEntry entry;
    entry.fields = {std::string(user),
                    std::string(service.title),
                    std::string(service.url),
                    std::move(login),
                    password,
                    password};
    entry.memos = {makeNotes(random, kNotesLength), makeNotes(random, kNotesLength)};
    return entry;
}

EntryWorkload makeEntryWorkload(std::size_t entryCount, std::size_t getCount) {
    std::mt19937_64 random(20240612);
    const std::vector<std::string> reusedPasswords = makeReusedPasswords(random);

    EntryWorkload workload;
    workload.entries.reserve(entryCount);
    std::unordered_set<std::string> taken;
    while (workload.entries.size() < entryCount) {
        const std::string_view user = pickUser(random);
        const Service& service = pickService(random);
        std::string login = makeLoginName(random);
        std::string identity = std::string(user) + '\n' + std::string(service.title) + '\n' + login;
        if (!taken.insert(std::move(identity)).second) continue;
        workload.entries.push_back(
            completeEntry(random, reusedPasswords, user, service, std::move(login)));
    }
    workload.gets.reserve(getCount);
    for (std::size_t i = 0; i < getCount; ++i)
        workload.gets.push_back(random() % entryCount);
    return workload;
}

}  // namespace vtx::bench
