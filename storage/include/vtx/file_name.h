// The name a table is opened by: "FILE" or "FILE\!TABLE", the two characters backslash and
// exclamation mark between the data file and the table inside it.
//
//   part     as written        becomes
//   FILE     list, ../x/list    the completed path: made absolute against the current
//                               directory (there is no drive to add), "." and ".." resolved,
//                               ".VTX" added when the last component has no dot in it; at
//                               most 143 characters as written
//            list.              trailing dots mark "no extension" and are dropped: the file
//                               systems these names come from ignore them, so LIST. and LIST
//                               name one file
//   TABLE    users              upper-cased; "UNNAMED" when absent or empty
//
// The completed path, upper-cased, is the file's identity and the name a table reports. On
// this case-sensitive file system it is not the path opened: the directory part is used as
// written, and only the last component is upper-cased (a new file is created under that
// name) or matched whatever its case (findExistingFile).
//
// Letters are upper-cased in ASCII only, so that names in UTF-8 stay valid.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vtx/env.h"
#include "vtx/error_codes.h"

namespace vtx {

inline constexpr std::string_view kTableSeparator = "\\!";
inline constexpr std::string_view kUnnamedTable = "UNNAMED";
inline constexpr std::size_t kMaxFilePartLength = 143;

struct TableName {
    std::string identity;  // the completed path, upper-cased
    std::string path;      // the completed path with its last component upper-cased
    std::string table;     // upper-cased
};

// Splits and completes a table's name; 45 when the file part is missing, longer than 143
// characters, holds a NUL, or ends in no file name ("dir/", "/", "..."). Trailing spaces of
// the whole name do not count. currentDirectory must be absolute.
ErrorCode parseTableName(std::string_view name, const std::filesystem::path& currentDirectory,
                         TableName& out);

// The name an open table reports: the identity, then "\!" and the table unless it is UNNAMED.
std::string reportedName(const TableName& name);

// The existing file that path names when its last component is compared without regard to
// case: path itself when it exists, else the only match in its directory; of several
// matches the first in byte order. Directories do not count. Nothing when there is no match.
// Asks env what there is.
std::optional<std::filesystem::path> findExistingFile(Env& env, const std::filesystem::path& path);

}  // namespace vtx
