// Opening the program's data files for a procedure.
//
// OpenOrCreate opens a file shared (read/write, deny none), creating it when it is missing (a
// new TipOfTheDay file starts with the starter tips) and rebuilding its keys when the user agrees.
// A file that another program holds is told and answers false: the procedure that asked ends,
// the rest of the program goes on. Any other file it cannot open ends the program after the
// notice that says why. FileUse counts a procedure's use of its files in the thread's use
// counters: open() opens each file whose counter is 0 and counts it, and answers false when a
// file stays closed; giving the use back (release() or the destructor, whichever way the
// procedure ends) closes a file whose counter returns to 0, the ones counted before a failed
// open() included.
#pragma once

#include <utility>
#include <vector>

#include "base/data_files.h"
#include "runtime/task.h"

namespace app {

// True when the file is open; false when it stays closed (after the box that says why).
rt::Task<bool> OpenOrCreate(rt::ThreadContext& context, DataFile file);

// The scan hint sent to the Passwords file around a reading of all of it ("QUICKSCAN=on",
// "QUICKSCAN=off"); the store accepts it without effect.
void QuickScan(rt::ThreadContext& context, bool on);

class FileUse {
public:
    FileUse(rt::ThreadContext& context, std::vector<DataFile> files)
        : m_context(context), m_files(std::move(files)) {}
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;
    ~FileUse() { release(); }

    // False when a file stays closed: the procedure then ends without its window.
    rt::Task<bool> open();
    void release();
    bool held() const noexcept { return m_held; }

private:
    rt::ThreadContext& m_context;
    std::vector<DataFile> m_files;
    std::size_t m_counted = 0;  // files counted so far, from the first
    bool m_held = false;
};

}  // namespace app
