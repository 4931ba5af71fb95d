// Our driver behind PasswordFile: the program's declaration of the password file, a table
// handle opened read and write, deny none, and its record buffer filled as the program fills
// it. Every operation commits at its end unless stream mode or a transaction defers it.
#include <memory>
#include <stdexcept>
#include <string>

#include "base/text_field.h"
#include "bench/entry_buffer.h"
#include "bench/password_file.h"
#include "bench/vtx_store.h"
#include "data/data_dictionary.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx::bench {

travoken::OwnerPasswords benchOwnerPasswords() {
    return {.passwords = "bench-only owner password", .users = "bench-only users password"};
}

namespace {

class DriverPasswordFile final : public PasswordFile {
public:
    DriverPasswordFile(const std::filesystem::path& directory, BulkMode bulk, Env& env)
        : m_declaration(travoken::passwordsDeclaration(benchOwnerPasswords())),
          m_registry(env),
          m_table(m_declaration, m_registry, directory),
          m_bulk(bulk) {
        ErrorCode opened = m_table.open();
        if (opened == kFileNotFound) {
            require(m_table.create(), "create");
            opened = m_table.open();
        }
        require(opened, "open");
    }

    void add(const PasswordEntry& entry) override {
        fillBuffer(entry, m_table.buffer());
        require(m_table.add(), "add");
    }

    void beginBulk() override {
        if (m_bulk == BulkMode::Stream) {
            require(m_table.stream(), "stream");
        } else {
            require(m_table.beginTransaction(), "beginTransaction");
        }
    }
    void endBulk() override {
        if (m_bulk == BulkMode::Stream) {
            require(m_table.flush(), "flush");
        } else {
            require(m_table.commitTransaction(), "commitTransaction");
        }
    }

    std::size_t readUserEntries(std::size_t key, std::string_view user,
                                std::size_t limit) override {
        Row& buffer = m_table.buffer();
        fillUserOnly(user, buffer.image);
        require(m_table.startAtKeyValue(static_cast<std::uint8_t>(key)), "startAtKeyValue");
        std::size_t count = 0;
        while (count < limit) {
            const ErrorCode read = m_table.next();
            if (read == kRecordNotAvailable) break;  // the end of the file
            require(read, "next");
            if (!holdsUser(buffer.image, user)) break;
            ++count;
        }
        return count;
    }

private:
    vtx::Declaration m_declaration;
    StoreRegistry m_registry;
    TableHandle m_table;  // on m_declaration and m_registry
    BulkMode m_bulk;
};

}  // namespace

std::unique_ptr<PasswordFile> openDriverPasswordFile(const std::filesystem::path& directory,
                                                     BulkMode bulk, Env& env) {
    return std::make_unique<DriverPasswordFile>(directory, bulk, env);
}

void createSingleUserFile(const std::filesystem::path& directory, const std::string& user) {
    const Declaration declaration = travoken::usersDeclaration(benchOwnerPasswords());
    StoreRegistry registry;
    TableHandle users(declaration, registry, directory);
    const auto require = [](ErrorCode error, const char* what) {
        if (error != kOk) throw std::runtime_error(std::string("users file: ") + what);
    };
    require(users.create(), "create");
    require(users.open(), "open");
    namespace us = travoken::users;
    for (const int field : {us::kPassword, us::kConfirmPassword})
        app::TextField(users.buffer(), declaration, field).set("Pass Omitted");
    app::TextField(users.buffer(), declaration, us::kName).set(user);
    require(users.add(), "add");
}

}  // namespace vtx::bench
