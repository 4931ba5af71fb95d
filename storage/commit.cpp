// The two-phase commit and discard.
//
// Phase 1 sizes and places every changed page, then writes each one either in place (when
// it lies at or past the old end of data, where no byte of the committed state lives) or
// into the shadow area past both ends of data, followed by a copy of the new header. After
// a flush, the old header is written back at offset 0 with its committed end and shadow
// end pointing at that area, and flushed. That write is the commit point: from here on a
// crash completes the commit.
//
// Phase 2 writes the shadowed pages at their own offsets and the new header at offset 0,
// flushes, then closes the shadow area in the header at offset 0 and flushes again.
//
// A write or flush that fails before the commit point leaves the old state, and the commit
// fails with its error. One that fails after it (the flush of the announcing header, any
// step of phase 2) leaves a file that recovery completes: the commit has stored its changes
// and succeeds with the error kept as unsettled.
//
// The old state is the one at offset 0 (m_diskHeader), not the header in memory: pages
// that left the tree during the operation already changed the bands in memory, but their
// bytes still belong to the committed state until the commit point.
#include <algorithm>
#include <array>
#include <tuple>

#include "storage/store.h"

namespace vtx {

ErrorCode Store::commit() {
    if (m_refusal != kOk) return m_refusal;
    m_unsettled = kOk;
    if (!m_changed) return kOk;
    ErrorCode phaseError = kOk;
    const ErrorCode error = guarded([&] {
        phaseError = commitPhaseOne();
        if (phaseError == kOk) phaseError = commitPhaseTwo();
    });
    if (error != kOk && m_announced) return leaveUnsettled(error);
    return error != kOk ? error : phaseError;
}

void Store::discard() {
    m_changed = false;
    m_prepared = false;
    m_announced = false;
    m_headerValid = false;  // the next header check takes the header from the file
    m_headerChecked = false;
    dropCache();
    m_shadowCopies.clear();
    m_shadowOf.clear();
}

ErrorCode Store::commitPhaseOne() {
    m_file.clearError();
    m_announced = false;
    // A new file first gets its empty header, so that a crash in its first commit leaves
    // an empty data file rather than bytes without a header. A failed attempt leaves the
    // file empty again.
    if (!m_headerOnDisk) {
        writeHeader(0, m_diskHeader);
        m_file.flush();
        if (const ErrorCode error = m_file.error(); error != kOk) {
            // The write's error is the one to report; a file that stays longer than its
            // header is refused when it is opened.
            std::ignore = m_file.truncate(0);
            discard();
            return error;
        }
        m_headerOnDisk = true;
    }
    const FileHeader oldHeader = m_diskHeader;
    const std::uint32_t oldEnd = std::max(oldHeader.endOfData(), m_header.endOfData());

    placeChangedPages();
    m_header.committedEnd = std::max(m_header.endOfData(), oldEnd);
    m_header.shadowEnd = m_header.committedEnd;
    // 0 means a new file that has no tree yet, so a wrapping count skips it.
    if (++m_header.changeCount == 0) m_header.changeCount = 1;

    WriteRun inPlace(m_file);
    WriteRun shadow(m_file);
    for (Page* page : changedPagesInFileOrder()) {
        stampPageImage(page->image, page->number, page->records);
        const std::uint64_t offset = pageOffset(page->number);
        if (offset >= oldEnd) {
            inPlace.write(offset, page->image);
            m_cache.markClean(*page);
        } else {
            shadow.write(m_header.shadowEnd, page->image);
            m_header.shadowEnd += static_cast<std::uint32_t>(page->image.size());
        }
    }
    inPlace.finish();
    const std::uint32_t headerCopyAt = m_header.shadowEnd;
    m_header.shadowEnd += kHeaderSize;
    std::array<std::uint8_t, kHeaderSize> headerCopy{};
    m_header.encode(headerCopy);
    shadow.write(headerCopyAt, headerCopy);
    shadow.finish();

    if (const ErrorCode error = m_file.error(); error != kOk) {
        discard();
        return error;
    }
    m_file.flush();
    if (m_file.error() != kOk) failWrites();

    FileHeader announce = oldHeader;
    announce.committedEnd = m_header.committedEnd;
    announce.shadowEnd = m_header.shadowEnd;
    writeHeader(0, announce);
    if (m_file.error() != kOk) failWrites();
    m_diskHeader = announce;
    m_announced = true;
    m_file.flush();
    if (m_file.error() != kOk) failWrites();
    return kOk;
}

ErrorCode Store::commitPhaseTwo() {
    const CommitLock lock(*this);
    WriteRun inPlace(m_file);
    for (Page* page : changedPagesInFileOrder()) {
        inPlace.write(pageOffset(page->number), page->image);
        m_cache.markClean(*page);
    }
    inPlace.finish();
    writeHeader(0, m_header);
    m_file.flush();
    if (m_file.error() != kOk) failWrites();

    m_header = readHeaderAtZero();
    if (!writeSettledHeader()) failWrites();
    m_announced = false;
    m_changed = false;
    m_tree.resetTempNumbers();
    return kOk;
}

std::vector<Page*> Store::changedPagesInFileOrder() {
    std::vector<Page*> pages;
    pages.reserve(m_cache.changedCount());
    m_cache.forEachChanged([&](Page& page) { pages.push_back(&page); });
    std::sort(pages.begin(), pages.end(),
              [](const Page* a, const Page* b) { return a->number < b->number; });
    return pages;
}

// Builds the image of every changed page and gives each a slot of its size class, then
// closes the gaps between bands. Moving pages changes their parents, whose images are
// then built too, until every changed page has an image and sits in its band.
void Store::placeChangedPages() {
    for (;;) {
        while (placeMisplacedPages()) {
        }
        m_bands.compact();
        bool imagesMissing = false;
        m_cache.forEachChanged([&](Page& page) { imagesMissing |= page.image.empty(); });
        if (!imagesMissing) return;
    }
}

bool Store::placeMisplacedPages() {
    std::vector<Page*> misplaced;
    m_cache.forEachChanged([&](Page& page) {
        if (page.image.empty()) page.image = buildPageImage(page.records, page.level, page.fill);
        if (page.number < 0 || m_header.classOfPage(page.number) != sizeClassOf(page.image))
            misplaced.push_back(&page);
    });
    // Smallest classes first: a band grows by moving the pages of the bands above it, which
    // are still empty while the larger pages wait. Pages that placement moves may have no
    // image yet: the next pass builds them.
    std::stable_sort(misplaced.begin(), misplaced.end(), [](const Page* a, const Page* b) {
        return sizeClassOf(a->image) < sizeClassOf(b->image);
    });
    for (Page* page : misplaced)
        place(*page);
    return !misplaced.empty();
}

void Store::place(Page& page) {
    const int sizeClass = sizeClassOf(page.image);
    if (page.number >= 0) {
        const int oldClass = m_header.classOfPage(page.number);
        if (oldClass == sizeClass) return;
        const std::int32_t oldNumber = page.number;
        m_tree.movePage(oldNumber, m_tree.newTempNumber());
        m_bands.freeSlot(oldNumber, oldClass);
    }
    m_tree.movePage(page.number, m_bands.takeSlot(sizeClass));
}

}  // namespace vtx
