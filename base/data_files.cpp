#include "base/data_files.h"

#include <memory>
#include <stdexcept>

#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "vtx/file_name.h"

namespace app {

namespace {

// One table handle per declaration, the thread's own.
struct ThreadTables {
    explicit ThreadTables(DataFiles& files)
        : handles{handle(files, DataFile::Passwords), handle(files, DataFile::Users),
                  handle(files, DataFile::Tips), handle(files, DataFile::OldPasswords),
                  handle(files, DataFile::NewPasswords)} {}

    static std::unique_ptr<vtx::TableHandle> handle(DataFiles& files, DataFile file) {
        return std::make_unique<vtx::TableHandle>(files.declaration(file), files.registry(),
                                                  files.directory());
    }

    std::array<std::unique_ptr<vtx::TableHandle>, kDataFileCount> handles;
};

}  // namespace

const char* label(DataFile file) {
    switch (file) {
        case DataFile::Passwords:
            return "Passwords";
        case DataFile::Users:
            return "Users";
        case DataFile::Tips:
            return "TipOfTheDay";
        case DataFile::OldPasswords:
            return "OldPasswords";
        case DataFile::NewPasswords:
            return "NewPasswords";
    }
    return "";
}

DataFiles::DataFiles(const travoken::OwnerPasswords& owners, std::filesystem::path directory)
    : m_declarations{travoken::passwordsDeclaration(owners), travoken::usersDeclaration(owners),
                     travoken::tipOfTheDayDeclaration(), travoken::oldPasswordsDeclaration(owners),
                     travoken::newPasswordsDeclaration(owners)},
      m_directory(std::move(directory)) {}

std::string DataFiles::pathOf(DataFile file) const {
    vtx::TableName name;
    if (vtx::parseTableName(nameOnDisk(file), m_directory, name) != vtx::kOk)
        return nameOnDisk(file);
    return name.path;
}

void installDataFiles(rt::Runtime& runtime, const travoken::OwnerPasswords& owners,
                      std::filesystem::path directory) {
    runtime.values().findOrMake<DataFiles>(
        [&] { return std::make_unique<DataFiles>(owners, std::move(directory)); });
}

DataFiles& dataFiles(rt::ThreadContext& context) {
    DataFiles* files = context.runtime().values().find<DataFiles>();
    if (files == nullptr) throw std::logic_error("the data files are not installed");
    return *files;
}

vtx::TableHandle& table(rt::ThreadContext& context, DataFile file) {
    ThreadTables& tables = context.values().findOrMake<ThreadTables>(
        [&] { return std::make_unique<ThreadTables>(dataFiles(context)); });
    return *tables.handles[static_cast<std::size_t>(file)];
}

void clearRecord(rt::ThreadContext& context, DataFile file) {
    const vtx::Declaration& declaration = dataFiles(context).declaration(file);
    vtx::Row& row = table(context, file).buffer();
    row.image.assign(declaration.fields.front().elementSize, ' ');
    for (std::size_t i = 1; i < declaration.fields.size(); ++i) {
        const vtx::FieldDeclaration& field = declaration.fields[i];
        if (field.typeCode == static_cast<std::uint8_t>(vtx::FieldType::PackedDecimal))
            row.image.replace(field.offset, field.elementSize, field.elementSize, '\0');
    }
    row.memos.assign(declaration.memos.size(), std::string());
}

}  // namespace app
