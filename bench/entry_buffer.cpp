// Filling and reading the fields of a record image.
#include "bench/entry_buffer.h"

#include "text/ascii.h"

namespace vtx::bench {

namespace {

constexpr std::size_t kUserField = 0;

std::size_t recordLength() {
    std::size_t length = 0;
    for (const Column& field : kEntryFields)
        length += field.size;
    return length;
}

}  // namespace

void fillImage(const PasswordEntry& entry, std::string& image) {
    image.clear();
    for (std::size_t i = 0; i < kEntryFields.size(); ++i) {
        const std::size_t end = image.size() + kEntryFields[i].size;
        image.append(entry.fields[i]);
        image.resize(end, ' ');
    }
}

void fillBuffer(const PasswordEntry& entry, Row& buffer) {
    fillImage(entry, buffer.image);
    buffer.memos.resize(kEntryMemos.size());
    for (std::size_t m = 0; m < kEntryMemos.size(); ++m)
        buffer.memos[m].assign(entry.memos[m]).resize(kEntryMemos[m].size, ' ');
}

void fillUserOnly(std::string_view user, std::string& image) {
    image.assign(recordLength(), ' ');
    image.replace(0, user.size(), user);
}

bool holdsUser(std::string_view image, std::string_view user) {
    const std::string_view field = image.substr(0, kEntryFields[kUserField].size);
    return txt::sameIgnoringCase(txt::trimmedRight(field), user);
}

}  // namespace vtx::bench
