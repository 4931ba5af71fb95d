// Stream mode: a series of operations shares one commit per 40 changed pages, so that bulk
// adds do not pay four flushes each. The pages stay in the cache, changed, until the
// operation that reaches 40 commits them, or flush does.
#include "storage/driver.h"
#include "storage/driver_run.h"

namespace vtx {
namespace {

constexpr std::size_t kStreamCommitPages = 40;

}  // namespace

bool TableHandle::defersCommit(Operation operation) const {
    return operation != Operation::Flush && m_state->flags.has(StateFlag::Stream) &&
           m_state->store->store->changedPageCount() < kStreamCommitPages;
}

ErrorCode TableHandle::stream() {
    return run(Operation::StreamOn, [] { return kOk; });
}

ErrorCode TableHandle::flush() {
    return run(Operation::Flush, [] { return kOk; });
}

}  // namespace vtx
