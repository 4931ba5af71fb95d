// Keeping the program's memory out of core files. The program holds every password it shows,
// the owner passwords of its data files and the page images of its reports; a crash must not
// write them into a core file, which the system's usual core pattern puts in the current
// directory, the data directory.
#pragma once

#include <string>

namespace rt::qt {

// Sets the core-file size limit to 0, soft and hard, and makes the process not dumpable,
// which also keeps other processes from attaching to it or reading its memory through /proc.
// Called first thing, before any setting or data file is read. False, with `why` set, when
// either step fails; the other is still taken.
bool disableCoreDumps(std::string& why);

}  // namespace rt::qt
