// Opening through the store's own POSIX FileIo, with the options the program uses.
#include "bench/vtx_store.h"

#include <stdexcept>

#include "vtx/env.h"
#include "vtx/file_io.h"

namespace vtx::bench {

void require(ErrorCode error, const char* what) {
    if (error != kOk)
        throw std::runtime_error(std::string("vtx ") + what + " failed with error " +
                                 std::to_string(error));
}

std::unique_ptr<Store> openStoreFile(const std::string& path, bool durableFlush) {
    OpenRequest request;
    request.path = path;
    request.create = true;
    request.durableFlush = durableFlush;
    std::unique_ptr<FileIo> file;
    if (const int osError = systemEnv().openFile(request, file); osError != 0)
        throw std::runtime_error("cannot open " + path + ": errno " + std::to_string(osError));
    std::unique_ptr<Store> store;
    require(Store::open(std::move(file), StoreOptions{}, store), "open");
    return store;
}

}  // namespace vtx::bench
