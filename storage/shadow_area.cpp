// Walking the shadow area of an unfinished commit.
#include "storage/shadow_area.h"

#include <algorithm>
#include <array>

#include "storage/page_image.h"

namespace vtx {

namespace {
std::string at(std::uint64_t offset) {
    return " at " + std::to_string(offset);
}

// Page sizes lie far below 2^32 - kUnitSize, so the rounded size still fits.
std::uint32_t roundedToUnit(std::uint32_t size) {
    return static_cast<std::uint32_t>((size + kUnitSize - 1) / kUnitSize * kUnitSize);
}
}  // namespace

std::optional<ShadowArea> readShadowArea(const FileHeader& announcing, std::uint64_t fileLength,
                                         const BlockReader& read, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<ShadowArea> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const std::uint32_t begin = announcing.committedEnd;
    const std::uint32_t end = announcing.shadowEnd;
    if (begin >= end || begin % kUnitSize != 0 || end % kUnitSize != 0 || begin < kHeaderSize)
        return refuse("shadow bounds " + std::to_string(begin) + " to " + std::to_string(end) +
                      " are not an area of whole units");
    if (end > fileLength)
        return refuse("shadow end " + std::to_string(end) + " lies past the file's " +
                      std::to_string(fileLength) + " bytes");

    ShadowArea area;
    for (std::uint32_t offset = begin; offset < end;) {
        std::array<std::uint8_t, kHeaderSize> head{};
        const std::size_t length = std::min<std::size_t>(kHeaderSize, end - offset);
        if (read(offset, std::span(head).first(length)) != length)
            return refuse("shadow block" + at(offset) + " cannot be read");
        const PageHeader page = readPageHeader(head);
        if (page.ownOffset == 0) {
            if (offset + kHeaderSize != end)
                return refuse("header copy" + at(offset) + " is not the last block");
            if (const std::string defect = FileHeader::defects(head); !defect.empty())
                return refuse("header copy" + at(offset) + ": " + defect);
            area.header = FileHeader::decode(head);
            if (area.header.committedEnd != begin || area.header.shadowEnd != end)
                return refuse("header copy" + at(offset) + " names another shadow area");
            return area;
        }
        const std::uint32_t rounded = roundedToUnit(page.storedSize);
        if (page.ownOffset < kHeaderSize || page.ownOffset % kUnitSize != 0 ||
            page.storedSize < kPageHeaderSize || rounded > end - offset)
            return refuse("shadow block" + at(offset) + " is not a page copy");
        area.copies.push_back({page.ownOffset, offset, rounded});
        offset += rounded;
    }
    return refuse("shadow area ends without a header copy");
}

}  // namespace vtx
