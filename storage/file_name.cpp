// Completing table names and finding their files whatever the case of the last component.
#include "vtx/file_name.h"

#include <algorithm>
#include <vector>

#include "text/ascii.h"

namespace vtx {

namespace {

namespace fs = std::filesystem;
using txt::asciiUpper;
using txt::sameIgnoringCase;

// Turns a typed table name into a path, an identity for comparing and a table name, and finds the
// file on disk. parseTableName splits at the separator, then completes and upper-cases the last
// component; reportedName joins identity and table again. findExistingFile tries the path as given
// before it searches the directory ignoring case.
constexpr std::string_view kDefaultExtension = ".VTX";

// The last component as it is stored: trailing dots dropped, else ".VTX" added when it has
// no extension. Empty when nothing of a file name is left.
std::string completedFileName(std::string leaf) {
    if (leaf.ends_with('.')) {
        // For a name of dots alone find_last_not_of gives npos, and npos + 1 is 0, so everything
        // is erased.
        leaf.erase(leaf.find_last_not_of('.') + 1);
        return leaf;
    }
    if (leaf.empty()) return {};
    if (leaf.find('.') == std::string::npos) leaf += kDefaultExtension;
    return leaf;
}

}  // namespace

ErrorCode parseTableName(std::string_view name, const fs::path& currentDirectory, TableName& out) {
    name = txt::trimmedRight(name);
    const std::size_t separator = name.find(kTableSeparator);
    const std::string_view file = name.substr(0, separator);
    const std::string_view table =
        separator == std::string_view::npos ? "" : name.substr(separator + kTableSeparator.size());

    if (file.empty() || file.size() > kMaxFilePartLength) return kInvalidFilename;
    if (file.find('\0') != std::string_view::npos) return kInvalidFilename;

    // An absolute file replaces currentDirectory here, as the path operator / defines.
    const fs::path completed = (currentDirectory / file).lexically_normal();
    const std::string leaf = completedFileName(completed.filename().string());
    if (leaf.empty()) return kInvalidFilename;

    const fs::path path = completed.parent_path() / asciiUpper(leaf);
    out.path = path.string();
    // Upper-cases the directories as well, so spellings that differ only in case share an
    // identity, while path keeps the directories' case.
    out.identity = asciiUpper(out.path);
    out.table = table.empty() ? std::string(kUnnamedTable) : asciiUpper(table);
    return kOk;
}

std::string reportedName(const TableName& name) {
    if (name.table == kUnnamedTable) return name.identity;
    return name.identity + std::string(kTableSeparator) + name.table;
}

std::optional<fs::path> findExistingFile(Env& env, const fs::path& path) {
    if (env.identify(path) && !env.isDirectory(path)) return path;

    const std::string wanted = path.filename().string();
    std::vector<std::string> matches = env.fileNames(path.parent_path());
    std::erase_if(matches,
                  [&](const std::string& name) { return !sameIgnoringCase(name, wanted); });
    if (matches.empty()) return std::nullopt;
    // Taking the smallest match makes the choice independent of the order in which the directory
    // is listed.
    return path.parent_path() / std::ranges::min(matches);
}

}  // namespace vtx
