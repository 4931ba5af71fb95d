// Record generation: keys numbered in order, data from the pools of entry values.
#include "bench/workload.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "bench/entry_values.h"

namespace vtx::bench {

namespace {

constexpr std::uint32_t kTableNumber = 0x00000012;
constexpr char kRecordType = 0x02;
constexpr char kFieldSeparator = 0x1F;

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
    const Service& service = pickService(random);
    std::string data;
    data.append(service.title).push_back(kFieldSeparator);
    data.append(service.url).push_back(kFieldSeparator);
    data.append(makeLoginName(random)).push_back(kFieldSeparator);
    data.append(makePassword(random)).push_back(kFieldSeparator);
    data.append(pickNote(random));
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
