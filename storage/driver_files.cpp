// The table handle's whole-file copy and rename: the data file is copied or renamed as the
// operating system does it, after a check that no one else has it open. Like every
// operation, each one runs through run().
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/driver.h"
#include "storage/driver_run.h"

namespace vtx {
namespace {

// The target as a file name: the source's extension added when its last component has none
// (an empty one becomes the trailing dot that marks "no extension"). A target that ends in
// no file name is left for the completion to refuse.
std::string withSourceExtension(std::string_view target, const std::filesystem::path& source) {
    std::string name(target);
    const std::size_t lastComponent = name.find_last_of('/') + 1;
    if (lastComponent == name.size() || name.find('.', lastComponent) != std::string::npos)
        return name;
    const std::string extension = source.extension().string();
    return name + (extension.empty() ? "." : extension);
}

}  // namespace

ErrorCode TableHandle::copy(std::string_view target) {
    return run(Operation::Copy, [&] {
        std::string from;
        std::string to;
        if (const ErrorCode error = wholeFilePaths(target, from, to); error != kOk) return error;
        return m_registry.copyFile(from, to);
    });
}

ErrorCode TableHandle::rename(std::string_view target) {
    return run(Operation::Rename, [&] {
        std::string from;
        std::string to;
        if (const ErrorCode error = wholeFilePaths(target, from, to); error != kOk) return error;
        return m_registry.renameFile(from, to);
    });
}

ErrorCode TableHandle::wholeFilePaths(std::string_view target, std::string& from,
                                      std::string& to) const {
    const std::string_view trimmed = target.substr(0, target.find_last_not_of(' ') + 1);
    if (m_fileName.find(kTableSeparator) != std::string::npos ||
        trimmed.find(kTableSeparator) != std::string_view::npos)
        return kUnsupportedFunction;
    TableName source;
    if (const ErrorCode error = parseName(source); error != kOk) return error;
    const std::filesystem::path sourcePath = findExistingFile(source.path).value_or(source.path);
    from = sourcePath.string();

    std::error_code ignored;
    const std::filesystem::path directory = m_currentDirectory / trimmed;
    if (!trimmed.empty() && std::filesystem::is_directory(directory, ignored)) {
        to = (directory / sourcePath.filename()).lexically_normal().string();
        return kOk;
    }
    TableName completed;
    if (const ErrorCode error =
            parseTableName(withSourceExtension(trimmed, sourcePath), m_currentDirectory, completed);
        error != kOk)
        return error;
    to = completed.path;
    return kOk;
}

}  // namespace vtx
