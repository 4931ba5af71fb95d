// MemoryDiskEnv: an Env whose files live on a MemoryDisk. Its files have no identity on a
// device (a registry tells them apart by name); they are named inside real folders, so
// directories and the clock are another Env's (the system's unless told).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fault_file_io.h"
#include "vtx/env.h"

namespace vtx::test {

class MemoryDiskEnv final : public ForwardingEnv {
public:
    explicit MemoryDiskEnv(MemoryDisk disk, Env& rest = systemEnv())
        : ForwardingEnv(rest), m_disk(std::move(disk)) {}

    int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) override {
        return m_disk.open(request, file);
    }
    int removeFile(const std::string& path) override { return m_disk.remove(path); }
    int renameFile(const std::string& from, const std::string& to) override {
        return m_disk.rename(from, to);
    }
    std::optional<FileIdentity> identify(const std::string&) override { return std::nullopt; }
    std::vector<std::string> fileNames(const std::string& directory) override {
        return m_disk.fileNames(directory);
    }

private:
    MemoryDisk m_disk;  // shares its files with every copy
};

}  // namespace vtx::test
