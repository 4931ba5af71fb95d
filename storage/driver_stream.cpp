// Stream mode: a series of operations shares one commit per 40 changed pages, so that bulk
// adds do not pay four flushes each. The pages stay in the cache, changed, until the
// operation that reaches 40 commits them, or flush does; meanwhile the store keeps the
// writer's header lock, and other programs wait.
#include "storage/driver_run.h"
#include "vtx/driver.h"

namespace vtx {
namespace {

constexpr std::size_t kStreamCommitPages = 40;

}  // namespace

// An operation that leaves nothing pending ends as usual, so that it does not keep the
// header lock from other programs.
bool TableHandle::defersCommit(Operation operation) const {
    if (operation == Operation::Flush || !m_state->flags.has(StateFlag::Stream)) return false;
    const std::size_t changed = m_state->store->store->changedPageCount();
    return changed > 0 && changed < kStreamCommitPages;
}

ErrorCode TableHandle::stream() {
    return run(Operation::StreamOn, [] { return kOk; });
}

ErrorCode TableHandle::flush() {
    return run(Operation::Flush, [] { return kOk; });
}

}  // namespace vtx
