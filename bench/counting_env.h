// An Env that counts and times what the store asks of the file system where it asks it:
// opening files, and every read, write, lock, unlock and flush of the files it opened. It shows how
// many system calls a read of ours makes and how long they take in place, which is a floor no work
// of the store's own can go below.
#pragma once

#include <memory>

#include "vtx/env.h"

namespace vtx::bench {

// Counts, and what they add up to; divided by the rows or pages read, they are averages.
struct SystemCalls {
    double opens = 0;
    double reads = 0;
    double bytesRead = 0;
    double writes = 0;
    double locks = 0;    // locks and unlocks
    double seconds = 0;  // spent in all of the above
    double flushes = 0;
    double flushSeconds = 0;

    SystemCalls operator+(const SystemCalls& more) const;
    SystemCalls operator-(const SystemCalls& before) const;
    SystemCalls operator/(double units) const;
};

class CountingEnv final : public ForwardingEnv {
public:
    CountingEnv() : ForwardingEnv(systemEnv()) {}

    int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) override;

    const SystemCalls& counted() const { return m_counted; }

private:
    SystemCalls m_counted;
};

}  // namespace vtx::bench
