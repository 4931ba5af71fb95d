// A record of the store: a key (unique within the file) followed by its data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vtx {

// Longest record the format describes: key plus data.
inline constexpr std::size_t kMaxRecordLength = 15093;
// Longest record that fits a page of its own without making it due for a split.
inline constexpr std::size_t kMaxStorableRecordLength = 15076;

// A record held elsewhere (in a page's buffer); valid while its holder is unchanged.
struct RecordView {
    std::string_view bytes;  // key followed by data
    std::uint16_t keyLength = 0;
    std::int32_t child = 0;  // index pages: the page this separator leads to

    std::string_view key() const { return bytes.substr(0, keyLength); }
    std::string_view data() const { return bytes.substr(keyLength); }
};

struct Record {
    std::string bytes;  // key followed by data
    std::uint16_t keyLength = 0;
    std::int32_t child = 0;  // index pages: the page this separator leads to

    std::string_view key() const { return std::string_view(bytes).substr(0, keyLength); }
    std::string_view data() const { return std::string_view(bytes).substr(keyLength); }
    RecordView view() const { return {bytes, keyLength, child}; }

    // A copy of the record's key and data, without a child.
    static Record copyOf(RecordView view) {
        Record r;
        r.bytes = std::string(view.bytes);
        r.keyLength = view.keyLength;
        return r;
    }

    static Record make(std::string_view key, std::string_view data) {
        Record r;
        r.bytes.reserve(key.size() + data.size());
        r.bytes.append(key).append(data);
        r.keyLength = static_cast<std::uint16_t>(key.size());
        return r;
    }
};

// Keys compare as unsigned bytes; on an equal prefix the shorter key sorts first.
inline int compareKeys(std::string_view a, std::string_view b) {
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace vtx
