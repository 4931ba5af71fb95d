// One committed state of a data file, read under the reader slot and checked by its change
// count.
#include "tools/consistent_read.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "tools/data_file.h"
#include "vtx/error_text.h"

namespace vtx::tool {

namespace {

// The file's change count under a reader lock of its own, from this store or, when it
// refuses after a failed read, from a store opened afresh; none when neither can tell.
std::optional<std::uint32_t> changeCountNow(Store& store, const std::string& path,
                                            OwnerPassword& password) {
    std::unique_ptr<Store> fresh;
    Store* reader = &store;
    if (store.beginRead() != kOk) {
        std::ostringstream saidAlready;  // the first reading has said why it failed
        fresh = openDataFile(path, FileMode::Read, password, saidAlready);
        if (!fresh || fresh->beginRead() != kOk) return std::nullopt;
        reader = fresh.get();
    }
    const std::uint32_t count = reader->header().changeCount;
    if (reader->endOperation() != kOk) return std::nullopt;
    return count;
}

}  // namespace

std::optional<int> readConsistently(Console& console, const std::string& path,
                                    const Reading& read) {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const auto store = openDataFile(path, FileMode::Read, console.password, console.err);
        if (!store) return std::nullopt;
        std::ostringstream out, err;
        if (const ErrorCode error = store->beginRead(); error != kOk) {
            if (error == kFileIsAlreadyLocked)
                sayInUse(console.err, path);
            else
                console.err << "vtxtool: " << path << ": cannot be read: " << errorText(error)
                            << '\n';
            return kCannotOpen;
        }
        const std::uint32_t changeCount = store->header().changeCount;
        const int status = read(*store, out, err);
        // An error of the read itself is the read's to report; the store refuses from then on.
        std::ignore = store->endOperation();
        if (changeCountNow(*store, path, console.password) != changeCount) continue;
        console.out << out.str();
        console.err << err.str();
        return status;
    }
    console.err << "vtxtool: " << path << " changed while it was read, " << kReadAttempts
                << " times; try again\n";
    return kCannotOpen;
}

}  // namespace vtx::tool
