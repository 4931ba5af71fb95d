// Writing a seed corpus: both folders emptied first, then each seed written into both, so
// that the seed folder keeps only what the writer made while the fuzzer adds to the other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vtx::fuzz {

inline void emptyFolders(const std::filesystem::path& seedDir,
                         const std::filesystem::path& workDir) {
    for (const std::filesystem::path& dir : {seedDir, workDir}) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

inline bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace vtx::fuzz
