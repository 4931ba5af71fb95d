// Peak resident memory of work run in a process of its own, so that what the benchmark program
// holds already (its workloads, the other engine's caches) does not count. The program runs
// itself again with arguments that select the work; that child does the work, then prints its
// resident set before the work and its peak resident set (VmRSS and VmHWM of /proc/self/status,
// in KiB) as its last line.
#pragma once

#include <string>
#include <vector>

namespace vtx::bench {

struct PeakMemory {
    double startKib = 0;  // resident before the work: the program and its libraries
    double peakKib = 0;   // the most the child ever held resident
};

// Parent side: runs this program with the arguments and reads the child's last line.
// Throws std::runtime_error when the child fails or prints no figures.
PeakMemory measureInChild(const std::vector<std::string>& arguments);

// Child side: the resident set now, in KiB; 0 where /proc is not there.
double residentKibNow();
// Prints the line the parent reads, with the resident set taken before the work.
void printPeakMemory(double startKib);

}  // namespace vtx::bench
