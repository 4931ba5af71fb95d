// Password entries in a record buffer, laid out as the program's declaration of the password
// file lays them out: the fields of kEntryFields one after the other, each padded with
// spaces to its size, and each memo padded to its size as the program's memo buffers are.
#pragma once

#include <string>
#include <string_view>

#include "bench/entry_workload.h"
#include "storage/table.h"

namespace vtx::bench {

// The entry's fields, padded.
void fillImage(const PasswordEntry& entry, std::string& image);
// The entry's fields and memos, padded.
void fillBuffer(const PasswordEntry& entry, Row& buffer);
// A blank record image but for the user: the key value that starts a user's entries.
void fillUserOnly(std::string_view user, std::string& image);
// Whether the image's user field holds user, regardless of case (the keys ignore it).
bool holdsUser(std::string_view image, std::string_view user);

}  // namespace vtx::bench
