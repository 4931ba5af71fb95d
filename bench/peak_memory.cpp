// The child process of a memory measurement: started through the shell with each argument
// quoted, its output read to the end; the figures come from /proc/self/status.
#include "bench/peak_memory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace vtx::bench {

namespace {

constexpr std::string_view kTag = "peak-memory-kib";

std::string quoted(const std::string& argument) {
    std::string out = "'";
    for (const char c : argument) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

double statusKib(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1));
    }
    return 0;
}

struct ClosePipe {
    void operator()(FILE* pipe) const { pclose(pipe); }
};

}  // namespace

PeakMemory measureInChild(const std::vector<std::string>& arguments) {
    // Resolved here: inside the shell, /proc/self would be the shell.
    std::string command = quoted(std::filesystem::read_symlink("/proc/self/exe").string());
    for (const std::string& argument : arguments)
        command += " " + quoted(argument);
    std::unique_ptr<FILE, ClosePipe> pipe(popen(command.c_str(), "r"));
    if (!pipe) throw std::runtime_error("cannot start " + command);
    std::string output;
    char chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe.get()))
        output.append(chunk, got);
    const int status = pclose(pipe.release());
    const std::size_t at = output.rfind(kTag);
    PeakMemory memory;
    if (status != 0 || at == std::string::npos ||
        std::sscanf(output.c_str() + at + kTag.size(), "%lf %lf", &memory.startKib,
                    &memory.peakKib) != 2)
        throw std::runtime_error("memory child failed: " + command + "\n" + output);
    return memory;
}

double residentKibNow() {
    return statusKib("VmRSS");
}

void printPeakMemory(double startKib) {
    std::printf("%s %.0f %.0f\n", std::string(kTag).c_str(), startKib, statusKib("VmHWM"));
}

}  // namespace vtx::bench
