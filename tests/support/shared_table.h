// The shared table of shared_rows.h opened as one program opens it: its own registry and a
// table handle on the file, read and write, deny none.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/shared_rows.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx::test {

struct SharedTable {
    // path is absolute, so the current directory does not matter.
    explicit SharedTable(const std::string& path)
        : declaration(sharedRowsDeclaration(path)), handle(declaration, registry, "/") {}

    Declaration declaration;
    StoreRegistry registry;
    TableHandle handle;
};

}  // namespace vtx::test
