// Record generation: pools of realistic field values picked by a seeded generator, so that
// the data repeats the way a real password list does (the same services, the same logins).
#include "bench/workload.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace vtx::bench {

namespace {

constexpr std::uint32_t kTableNumber = 0x00000012;
constexpr char kRecordType = 0x02;
constexpr char kFieldSeparator = 0x1F;

struct Service {
    std::string_view title;
    std::string_view url;
};

constexpr std::array<Service, 20> kServices = {{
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

template <typename Pool>
auto pick(std::mt19937_64& random, const Pool& pool) {
    return pool[random() % pool.size()];
}

std::string makeKey(std::uint32_t recordNumber, std::mt19937_64& random) {
    std::string key;
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>(kTableNumber >> shift));
    key.push_back(kRecordType);
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>(recordNumber >> shift));
    const std::uint64_t varied = random();
    for (int shift = 48; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>(varied >> shift));
    return key;
}

std::string makeData(std::mt19937_64& random) {
    const Service& service = pick(random, kServices);
    std::string data;
    data.append(service.title).push_back(kFieldSeparator);
    data.append(service.url).push_back(kFieldSeparator);
    data.append(pick(random, kFirstNames)).push_back('.');
    data.append(pick(random, kLastNames)).append(pick(random, kMailDomains));
    data.push_back(kFieldSeparator);
    const std::size_t passwordLength = 12 + random() % 9;
    for (std::size_t i = 0; i < passwordLength; ++i)
        data.push_back(pick(random, kPasswordAlphabet));
    data.push_back(kFieldSeparator);
    data.append(pick(random, kNotes));
    return data;
}

}  // namespace

Workload makeWorkload(std::size_t recordCount, std::size_t findCount) {
    std::mt19937_64 random(20240611);
    Workload workload;
    workload.sequential.reserve(recordCount);
    for (std::size_t i = 0; i < recordCount; ++i) {
        std::string key = makeKey(static_cast<std::uint32_t>(i + 1), random);
        workload.sequential.push_back({std::move(key), makeData(random)});
    }
    workload.shuffled = workload.sequential;
    std::shuffle(workload.shuffled.begin(), workload.shuffled.end(), random);
    workload.findKeys.reserve(findCount);
    for (std::size_t i = 0; i < findCount; ++i)
        workload.findKeys.push_back(pick(random, workload.sequential).key);
    return workload;
}

}  // namespace vtx::bench
