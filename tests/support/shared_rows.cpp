// Encoding and checking of the shared table's rows (layout in shared_rows.h).
#include "tests/support/shared_rows.h"

#include <cstdio>
#include <utility>

#include "storage/byte_order.h"
#include "tests/support/declaration_builders.h"
#include "text/ascii.h"

namespace vtx::test {

namespace {

constexpr std::size_t kIdOffset = 0, kWriterOffset = 4, kSerialOffset = 8, kPayloadOffset = 12;
constexpr std::size_t kPayloadSize = 44, kChecksumOffset = 56;

// FNV-1a over the bytes before the checksum.
std::uint32_t checksumOf(const std::string& image) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < kChecksumOffset; ++i) {
        hash ^= static_cast<std::uint8_t>(image[i]);
        hash *= 16777619u;
    }
    return hash;
}

std::uint8_t* bytesAt(std::string& image, std::size_t offset) {
    return reinterpret_cast<std::uint8_t*>(image.data() + offset);
}

std::int32_t longAt(const std::string& image, std::size_t offset) {
    return static_cast<std::int32_t>(
        getU32(reinterpret_cast<const std::uint8_t*>(image.data() + offset)));
}

}  // namespace

Declaration sharedRowsDeclaration(std::string path) {
    Declaration d;
    d.fileName = std::move(path);
    d.attributes = kAttributeCreate;
    d.fields = {field("RECORD", 0, 0, kGroupType, kSharedRecordLength),
                field("ID", 1, kIdOffset, kLongType, 4),
                field("WRITER", 1, kWriterOffset, kLongType, 4),
                field("SERIAL", 1, kSerialOffset, kLongType, 4),
                field("PAYLOAD", 1, kPayloadOffset, kStringType, kPayloadSize),
                field("CHECKSUM", 1, kChecksumOffset, kLongType, 4)};
    d.keys = {key("KEYID", 0, {{0, false}}), key("KEYWRITER", 0, {{1, false}, {2, false}})};
    return d;
}

std::string sharedRowImage(const SharedRow& row) {
    std::string image(kSharedRecordLength, '\0');
    putU32(bytesAt(image, kIdOffset), static_cast<std::uint32_t>(row.id));
    putU32(bytesAt(image, kWriterOffset), static_cast<std::uint32_t>(row.writer));
    putU32(bytesAt(image, kSerialOffset), static_cast<std::uint32_t>(row.serial));
    image.replace(kPayloadOffset, kPayloadSize, sharedPayload(row));
    putU32(bytesAt(image, kChecksumOffset), checksumOf(image));
    return image;
}

std::string sharedPayload(const SharedRow& row) {
    char text[kPayloadSize + 1];
    std::snprintf(text, sizeof text, "row %d of writer %d, its add %d", row.id, row.writer,
                  row.serial);
    std::string payload(text);
    payload.resize(kPayloadSize, ' ');
    return payload;
}

std::uint32_t sharedChecksum(const SharedRow& row) {
    return checksumOf(sharedRowImage(row));
}

SharedRow sharedRowOf(const Row& row) {
    return {longAt(row.image, kIdOffset), longAt(row.image, kWriterOffset),
            longAt(row.image, kSerialOffset)};
}

void setSharedId(Row& row, std::int32_t id) {
    row.image.resize(kSharedRecordLength, '\0');
    putU32(bytesAt(row.image, kIdOffset), static_cast<std::uint32_t>(id));
}

std::string sharedPayloadOf(const Row& row) {
    return std::string(
        txt::trimmedRight(std::string_view(row.image).substr(kPayloadOffset, kPayloadSize)));
}

void setSharedPayload(Row& row, std::string_view text) {
    std::string payload(text.substr(0, kPayloadSize));
    payload.resize(kPayloadSize, ' ');
    row.image.replace(kPayloadOffset, kPayloadSize, payload);
    putU32(bytesAt(row.image, kChecksumOffset), checksumOf(row.image));
}

std::optional<std::string> rowProblem(const Row& row) {
    if (row.image.size() != kSharedRecordLength)
        return "a row of " + std::to_string(row.image.size()) + " bytes";
    const SharedRow numbers = sharedRowOf(row);
    const std::string where = "row " + std::to_string(numbers.id) + ": ";
    if (static_cast<std::uint32_t>(longAt(row.image, kChecksumOffset)) != checksumOf(row.image))
        return where + "checksum does not match its fields";
    if (row.image != sharedRowImage(numbers)) return where + "payload does not match its numbers";
    if (numbers.id != numbers.writer + numbers.serial)
        return where + "ID is not WRITER + SERIAL (writer " + std::to_string(numbers.writer) +
               ", serial " + std::to_string(numbers.serial) + ")";
    return std::nullopt;
}

}  // namespace vtx::test
