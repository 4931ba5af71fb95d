// users_worker DIRECTORY delete NAME | rename NAME NEW: another copy of the program changing
// the Users file in DIRECTORY while a list shows it. The owner passwords come from the
// environment. Ends with status 0 when the change is written, 1 when it is not (the error on
// standard error), 64 for a wrong command line.
#include <filesystem>
#include <iostream>
#include <string>

#include "base/data_files.h"
#include "base/text_field.h"
#include "data/owner_password_settings.h"
#include "vtx/driver.h"

int main(int argc, char** argv) {
    const std::string command = argc >= 4 ? argv[2] : "";
    if (!(command == "delete" && argc == 4) && !(command == "rename" && argc == 5)) {
        std::cerr << "usage: users_worker DIRECTORY delete NAME | rename NAME NEW\n";
        return 64;
    }
    const std::filesystem::path directory = std::filesystem::absolute(argv[1]);
    travoken::OwnerPasswords owners;
    std::string why;
    if (!travoken::loadOwnerPasswords(directory / travoken::kDataSettingsFile, owners, why)) {
        std::cerr << why << "\n";
        return 64;
    }
    app::DataFiles files(owners, directory);
    vtx::TableHandle users(files.declaration(app::DataFile::Users), files.registry(), directory);
    app::TextField name(users.buffer(), files.declaration(app::DataFile::Users),
                        travoken::users::kName);
    vtx::ErrorCode error = users.open();
    if (error == vtx::kOk) {
        name.set(argv[3]);
        error = users.getByKey(travoken::users::kKeyName);
    }
    if (error == vtx::kOk && command == "delete") error = users.removeRow();
    if (error == vtx::kOk && command == "rename") {
        name.set(argv[4]);
        error = users.put();
    }
    if (error == vtx::kOk) error = users.close();
    if (error != vtx::kOk) std::cerr << "users_worker: error " << error << "\n";
    return error == vtx::kOk ? 0 : 1;
}
