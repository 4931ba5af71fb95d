// The program's data-file declarations, field by field.
#include "data/data_dictionary.h"

#include <initializer_list>
#include <utility>

namespace travoken {

namespace {

using vtx::Declaration;
using vtx::FieldDeclaration;
using vtx::KeyDeclaration;
using vtx::MemoDeclaration;

// File attributes: may be created, per thread, and the two bits every enciphered file
// carries (01h, 02h); the tips file carries 08h instead.
constexpr std::uint8_t kEncipheredAttributes = 0x17;
constexpr std::uint8_t kTipsAttributes = 0x1C;

constexpr std::uint8_t kUniqueOptionalNoCase = vtx::kKeyOptional | vtx::kKeyNoCase;  // 06h
constexpr std::uint8_t kDuplicatesNoCase = vtx::kKeyDuplicates | vtx::kKeyNoCase;    // 05h
constexpr std::uint8_t kDuplicatesOptionalNoCase =
    vtx::kKeyDuplicates | vtx::kKeyOptional | vtx::kKeyNoCase;  // 07h

// A record of STRING fields laid out one after the other.
void addStrings(Declaration& d,
                std::initializer_list<std::pair<const char*, std::uint32_t>> fields) {
    FieldDeclaration record;
    record.level = 0;
    record.typeCode = static_cast<std::uint8_t>(vtx::FieldType::Group);
    d.fields.push_back(record);
    std::uint32_t offset = 0;
    for (const auto& [name, size] : fields) {
        FieldDeclaration field;
        field.name = name;
        field.offset = offset;
        field.typeCode = static_cast<std::uint8_t>(vtx::FieldType::FixedString);
        field.elementSize = size;
        field.picture = "@s" + std::to_string(size);
        d.fields.push_back(field);
        offset += size;
    }
    d.fields.front().elementSize = offset;
}

MemoDeclaration memo(const char* name, std::uint32_t size) {
    MemoDeclaration m;
    m.name = name;
    m.size = size;
    return m;
}

KeyDeclaration key(const char* name, std::uint8_t flags,
                   std::initializer_list<std::uint16_t> fields) {
    KeyDeclaration k;
    k.name = name;
    k.flags = flags;
    for (const std::uint16_t field : fields)
        k.components.push_back({field, false});
    return k;
}

// The record of every layout of the password file.
Declaration passwordRecord(const char* fileName, const OwnerPasswords& owners) {
    Declaration d;
    d.fileName = fileName;
    d.ownerPassword = owners.passwords;
    d.attributes = kEncipheredAttributes;
    addStrings(d, {{"P_:USER", 30},
                   {"P_:SERVICE", 30},
                   {"P_:URL", 90},
                   {"P_:NAME", 30},
                   {"P_:PASSWORD", 30},
                   {"P_:CONFIRMPASSWORD", 30}});
    return d;
}

// The current layout: the declaration of Passwords and of its new-layout copy.
Declaration currentPasswordLayout(const char* fileName, const OwnerPasswords& owners) {
    using namespace passwords;
    Declaration d = passwordRecord(fileName, owners);
    d.memos = {memo("P_:NOTES", 10000), memo("P_:MORENOTES", 5000)};
    d.keys = {key("P_:KEYSERVICE", kUniqueOptionalNoCase, {kUser, kService, kName}),
              key("P_:KEYNAME", kUniqueOptionalNoCase, {kUser, kName, kService}),
              key("P_:KEYURL", kDuplicatesNoCase, {kUser, kUrl, kName}),
              key("P_:KEYPASSWORD", kDuplicatesOptionalNoCase, {kPassword, kName, kService})};
    return d;
}

}  // namespace

Declaration passwordsDeclaration(const OwnerPasswords& owners) {
    return currentPasswordLayout("Travo_P", owners);
}

Declaration newPasswordsDeclaration(const OwnerPasswords& owners) {
    return currentPasswordLayout("Travo_N", owners);
}

// The previous layout: a shorter second memo, three keys in another order, a unique URL key.
Declaration oldPasswordsDeclaration(const OwnerPasswords& owners) {
    using namespace passwords;
    Declaration d = passwordRecord("Travo_P", owners);
    d.memos = {memo("P_:NOTES", 10000), memo("P_:MORENOTES", 1000)};
    d.keys = {key("P_:KEYSERVICE", kUniqueOptionalNoCase, {kUser, kService, kName}),
              key("P_:KEYURL", kUniqueOptionalNoCase, {kUser, kUrl, kName}),
              key("P_:KEYNAME", kUniqueOptionalNoCase, {kUser, kName, kService})};
    return d;
}

Declaration usersDeclaration(const OwnerPasswords& owners) {
    Declaration d;
    d.fileName = "Travo_U";
    d.ownerPassword = owners.users;
    d.attributes = kEncipheredAttributes;
    addStrings(d, {{"U_:NAME", 30}, {"U_:PASSWORD", 25}, {"U_:CONFIRMPASSWORD", 25}});
    d.keys = {key("U_:KEYNAME", kUniqueOptionalNoCase, {users::kName})};
    return d;
}

Declaration tipOfTheDayDeclaration() {
    Declaration d;
    d.fileName = "TRAVO_T";
    d.attributes = kTipsAttributes;
    FieldDeclaration record;
    record.level = 0;
    record.typeCode = static_cast<std::uint8_t>(vtx::FieldType::Group);
    record.elementSize = 6;
    FieldDeclaration tipId;
    tipId.name = "TIP:TIPID";
    tipId.typeCode = static_cast<std::uint8_t>(vtx::FieldType::PackedDecimal);
    tipId.elementSize = 6;
    d.fields = {record, tipId};
    d.memos = {memo("TIP:TIPDESC", 1000)};
    d.keys = {key("TIP:KEYTIPID", kUniqueOptionalNoCase | vtx::kKeyUncompared10, {tips::kTipId})};
    return d;
}

}  // namespace travoken
