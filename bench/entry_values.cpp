// The pools of entry values and the generators that pick from them.
#include "bench/entry_values.h"

#include <array>

namespace vtx::bench {

namespace {

constexpr std::array<Service, kServiceCount> kServices = {{
    {"GitHub", "https://github.com/login"},
    {"Google", "https://accounts.google.com/signin"},
    {"Amazon", "https://www.amazon.com/ap/signin"},
    {"Netflix", "https://www.netflix.com/login"},
    {"Dropbox", "https://www.dropbox.com/login"},
    {"PayPal", "https://www.paypal.com/signin"},
    {"LinkedIn", "https://www.linkedin.com/login"},
    {"Spotify", "https://accounts.spotify.com/login"},
    {"Steam", "https://store.steampowered.com/login"},
    {"Slack", "https://app.slack.com/signin"},
    {"Microsoft 365", "https://login.microsoftonline.com"},
    {"Apple ID", "https://appleid.apple.com/sign-in"},
    {"Reddit", "https://www.reddit.com/login"},
    {"Proton Mail", "https://account.proton.me/login"},
    {"eBay", "https://signin.ebay.com/ws/eBayISAPI.dll"},
    {"Booking.com", "https://account.booking.com/sign-in"},
    {"Home bank", "https://online.examplebank.com/banking/login"},
    {"Router admin", "http://192.168.1.1/admin"},
    {"Work VPN", "https://vpn.corp.example.net/remote"},
    {"Tax office", "https://www.elster.de/eportal/login"},
}};

constexpr std::array<std::string_view, kUserCount> kUsers = {
    "Anna Keller",  "Ben Meyer",     "Clara Schmidt", "David Rossi", "Eva Novak",
    "Felix Dubois", "Greta Larsen",  "Hugo Smith",    "Ines Keller", "Jonas Meyer",
    "Kim Schmidt",  "Lena Rossi",    "Marta Novak",   "Nils Dubois", "Olga Larsen",
    "Paul Smith",   "Quentin Moser", "Rosa Berger",   "Simon Weber", "Tina Huber",
};

constexpr std::array<std::string_view, 12> kFirstNames = {
    "anna",  "ben",  "clara", "david", "eva", "felix",
    "greta", "hugo", "ines",  "jonas", "kim", "lena",
};
constexpr std::array<std::string_view, 8> kLastNames = {
    "keller", "meyer", "schmidt", "rossi", "novak", "dubois", "larsen", "smith",
};
constexpr std::array<std::string_view, 5> kMailDomains = {
    "@example.org", "@mail.example.com", "@gmx.example", "@posteo.example", "",
};
constexpr std::array<std::string_view, 10> kNotes = {
    "2FA via authenticator app",
    "recovery codes in the safe",
    "security question: first pet",
    "shared with family",
    "expires 2025-03-31",
    "PIN changed 2024-11-02",
    "old account, do not use",
    "",
    "",
    "",
};
constexpr std::string_view kPasswordAlphabet =
    "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#$%&*+-=?@_";

}  // namespace

const Service& serviceAt(std::size_t index) {
    return kServices.at(index);
}

const Service& pickService(std::mt19937_64& random) {
    return kServices[random() % kServices.size()];
}

std::string_view userAt(std::size_t index) {
    return kUsers.at(index);
}

std::string_view pickUser(std::mt19937_64& random) {
    return pick(random, kUsers);
}

std::string makeLoginName(std::mt19937_64& random) {
    std::string name(pick(random, kFirstNames));
    name.push_back('.');
    name.append(pick(random, kLastNames)).append(pick(random, kMailDomains));
    return name;
}

std::string loginNameAt(std::size_t index) {
    std::string name(kFirstNames[index % kFirstNames.size()]);
    index /= kFirstNames.size();
    name.push_back('.');
    name.append(kLastNames[index % kLastNames.size()]);
    index /= kLastNames.size();
    const std::string_view domain = kMailDomains[index % kMailDomains.size()];
    index /= kMailDomains.size();
    if (index > 0) name.append(std::to_string(index));
    return name.append(domain);
}

std::string makePassword(std::mt19937_64& random) {
    const std::size_t length = 12 + random() % 9;
    std::string password;
    for (std::size_t i = 0; i < length; ++i)
        password.push_back(pick(random, kPasswordAlphabet));
    return password;
}

std::string_view pickNote(std::mt19937_64& random) {
    return pick(random, kNotes);
}

std::string makeNotes(std::mt19937_64& random, std::size_t minLength) {
    std::string notes;
    while (notes.size() < minLength) {
        const std::string_view note = pickNote(random);
        if (note.empty()) continue;
        if (!notes.empty()) notes.append("; ");
        notes.append(note);
    }
    return notes;
}

}  // namespace vtx::bench
