// Page images: packing, run-length compression, building, stamping and reading back, and
// reading damaged images without ever touching a byte outside them.
#include "storage/page_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "storage/internal_check.h"

namespace vtx {
namespace {

// Checks how records turn into a stored page image and back again. Small helpers build records and
// hand-written byte strings, and most tests run a table of named cases in a loop, feeding each
// result to the inverse function where there is one. Whole pages go through fillMeasure,
// buildPageImage and stampPageImage, then back through parsePageImage; the damage tests change
// bytes of an image made that way. The expected offsets count a 13-byte header with the record
// area behind it. Random inputs come from generators with fixed seeds, so a failing case can be
// repeated.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// The view's length decides how much is copied, so a plain string literal passed here ends at its
// first zero byte. Expected bytes that contain zeros are written with the list form instead.
Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The child defaults to 0, which is also what unpacking and leaf pages give back, so leaf cases
// can leave it out.
Record rec(std::string_view key, std::string_view data, std::int32_t child = 0) {
    Record r = Record::make(key, data);
    r.child = child;
    return r;
}

// Takes one draw per byte, so the text depends on the generator's seed and on all draws made
// before it. Adding a draw earlier in a test changes every later record.
std::string randomBytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Rows with ordered keys and data of varied lengths, some of it blank padding.
std::vector<Record> smallRecords(std::size_t count, std::uint8_t level) {
    // A seed of its own makes the rows independent of the caller's generator.
    std::mt19937 rng(7);
    std::vector<Record> records;
    for (std::size_t i = 0; i < count; ++i) {
        char key[16];
        // The zero padding makes byte order agree with number order while i * 3 has at most five
        // digits: row:00009 sorts before row:00012, where unpadded numbers would not.
        std::snprintf(key, sizeof key, "row:%05zu", i * 3);
        // The two operands draw from the generator in an order the language leaves open, so no
        // exact bytes or sizes can be written down for these rows.
        std::string data = randomBytes(rng, rng() % 24) + std::string(rng() % 12, ' ');
        // Index levels carry keys without data. The children 1000, 1001 and so on are set at level
        // 0 as well, where a parsed page must give 0 instead.
        records.push_back(rec(key, level > 0 ? "" : data, static_cast<std::int32_t>(1000 + i)));
    }
    return records;
}

// Returns the number of the InternalError that f raises, or 0 when f returns normally. Another
// kind of exception passes through and fails the test.
template <class F>
int internalErrorOf(F&& f) {
    try {
        f();
    } catch (const InternalError& e) {
        return e.number;
    }
    return 0;
}

// Passes the exact fill measure, the smallest value that buildPageImage is sure to accept.
// Stamping comes second because a freshly built image still has 0 as its own offset.
Bytes buildAndStamp(const std::vector<Record>& records, std::uint8_t level,
                    std::int32_t pageNumber) {
    Bytes image = buildPageImage(records, level, fillMeasure(records, level));
    stampPageImage(image, pageNumber, records);
    return image;
}

// With withChildren false the actual children must be 0, whatever the expected records hold,
// because packed records and leaf pages do not carry them.
void expectSameRecords(const std::vector<Record>& actual, const std::vector<Record>& expected,
                       bool withChildren) {
    // Guards the indexing below. It leaves this helper alone, so the calling test goes on with its
    // next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].bytes, expected[i].bytes) << "record " << i;
        EXPECT_EQ(actual[i].keyLength, expected[i].keyLength) << "record " << i;
        EXPECT_EQ(actual[i].child, withChildren ? expected[i].child : 0) << "record " << i;
    }
}

TEST(FillMeasure, CountsHeaderReferencesAndFiveBytesPerRecord) {
    const std::vector<Record> records = {rec("ab", "cde"), rec("b", "")};
    EXPECT_EQ(fillMeasure({}, 0), 13u);
    EXPECT_EQ(fillMeasure(records, 0), 13u + (5 + 5) + (1 + 5));
    // Traced: 13 for the header, 10 for "ab" + "cde" and 6 for "b" make 29, and two 4-byte child
    // references bring it to 37. The five bytes per record are the largest cost of flag and
    // lengths; shared prefixes are not deducted.
    EXPECT_EQ(fillMeasure(records, 2), 13u + 2 * 4 + (5 + 5) + (1 + 5));
}

// --- Packing -------------------------------------------------------------------------------

TEST(PackRecords, WritesFlagsLengthsAndSharedPrefixes) {
    const std::string prefix70(70, 'x');
    struct Case {
        const char* name;
        std::vector<Record> records;
        Bytes packed;
    };
    // Each record starts with a flag byte. Bit 7 announces a two-byte record length, bit 6 a
    // two-byte key length, and the low six bits count the bytes shared with the record before, so
    // at most 63. In the second case 70 bytes match but 63 are shared, which leaves seven x in
    // front of "B2". In the fourth, 0x81 means a new record length of 13, the old key length of 2
    // and one shared byte, the k.
    const Case cases[] = {
        {"first record gives both lengths and shares nothing",
         {rec("ab", "cd")},
         concat({bytes({0xC0, 4, 0, 2, 0}), bytes("abcd")})},
        {"same length and first 70 bytes: flag 3Fh, no lengths",
         {rec(prefix70 + "A", "1"), rec(prefix70 + "B", "2")},
         concat({bytes({0xC0, 72, 0, 71, 0}), bytes(prefix70 + "A1"), bytes({0x3F}),
                 bytes(std::string(7, 'x') + "B2")})},
        {"a key length change alone emits bit 6",
         {rec("abc", "12"), rec("abcd", "9")},
         concat({bytes({0xC0, 5, 0, 3, 0}), bytes("abc12"), bytes({0x43, 4, 0}), bytes("d9")})},
        {"a record length change alone emits bit 7",
         {rec("k1", "data"), rec("k2", "data-longer")},
         concat({bytes({0xC0, 6, 0, 2, 0}), bytes("k1data"), bytes({0x81, 13, 0}),
                 bytes("2data-longer")})},
        {"sharing stops at the shorter record",
         {rec("ab", ""), rec("abc", "")},
         concat({bytes({0xC0, 2, 0, 2, 0}), bytes("ab"), bytes({0xC2, 3, 0, 3, 0}), bytes("c")})},
        {"empty records", {rec("", ""), rec("", "")}, bytes({0xC0, 0, 0, 0, 0, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packRecords(c.records), c.packed);
        std::vector<Record> unpacked;
        // The record count is passed separately because the packed bytes do not contain it.
        ASSERT_TRUE(unpackRecords(c.packed, c.records.size(), unpacked));
        expectSameRecords(unpacked, c.records, false);
    }
}

// The unpacker must use up the bytes exactly with the given number of records: too few bytes,
// bytes left over and impossible lengths are all refused.
TEST(UnpackRecords, RefusesRecordsThatDoNotEndAtTheEnd) {
    struct Case {
        const char* name;
        Bytes packed;
        std::size_t count;
    };
    // In the sharing cases 0x82 asks for two bytes of a one-byte record, and 0x83 asks for three
    // bytes while the record itself is one byte long. The first record has nothing before it, so
    // it must give both lengths and share nothing.
    const Case cases[] = {
        {"more records than bytes", concat({bytes({0xC0, 1, 0, 1, 0}), bytes("a")}), 2},
        {"bytes after the last record", concat({bytes({0xC0, 1, 0, 1, 0}), bytes("az")}), 1},
        {"record runs past the end", concat({bytes({0xC0, 5, 0, 1, 0}), bytes("a")}), 1},
        {"length cut off", bytes({0xC0, 5}), 1},
        {"first record without its key length", concat({bytes({0x80, 1, 0}), bytes("a")}), 1},
        {"first record sharing bytes", concat({bytes({0xC1, 1, 0, 1, 0}), bytes("a")}), 1},
        {"sharing more than the previous record holds",
         concat({bytes({0xC0, 1, 0, 1, 0}), bytes("a"), bytes({0x82, 3, 0}), bytes("b")}), 2},
        {"sharing more than the record's own length",
         concat({bytes({0xC0, 3, 0, 1, 0}), bytes("abc"), bytes({0x83, 1, 0})}), 2},
        {"key longer than the record", concat({bytes({0xC0, 1, 0, 2, 0}), bytes("a")}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases fail after a good first record, so this entry also shows that records
        // unpacked before the failure do not reach the caller's list.
        std::vector<Record> records = {rec("kept", "")};
        EXPECT_FALSE(unpackRecords(c.packed, c.count, records));
        ASSERT_EQ(records.size(), 1u);  // untouched on failure
    }
}

// --- Run-length compression ----------------------------------------------------------------

TEST(CompressRecordArea, EncodesRunsOfFourOrMore) {
    Bytes noRunsThenRun;  // 200 bytes without a run, then a run of 4
    // The last of these values is 199, not Q, so the run behind them is exactly four long. Its
    // first Q joins the literals, giving a literal count of 201 and a repeat of 3.
    for (int i = 0; i < 200; ++i)
        noRunsThenRun.push_back(static_cast<std::uint8_t>(i));
    noRunsThenRun.insert(noRunsThenRun.end(), 4, 'Q');

    struct Case {
        const char* name;
        Bytes area;
        std::optional<Bytes> compressed;  // nullopt: not compressed
    };
    // A block is a literal count, that many bytes, and a count of further repeats of the last
    // byte. Counts are written in groups of seven bits, lowest first, with the top bit set while
    // more follow: 999 is 7 * 128 + 103, so 0xE7 0x07. The last block holds literals without a
    // repeat, and its count is 0 when the area ends in a run.
    const Case cases[] = {
        {"1,000 equal bytes: one literal, repeat 999 in two bytes, empty final block",
         Bytes(1000, 'z'), bytes({0x01, 'z', 0xE7, 0x07, 0x00})},
        {"a run of 3 stays literal", bytes("abcXXXd"), std::nullopt},
        {"a run of 4 compresses", bytes("abcXXXXd"), bytes({4, 'a', 'b', 'c', 'X', 3, 1, 'd'})},
        {"runs at both ends with a run of 3 between", bytes("XXXXabYYYdZZZZZ"),
         bytes({1, 'X', 3, 7, 'a', 'b', 'Y', 'Y', 'Y', 'd', 'Z', 4, 0})},
        {"a repeat of 128 takes two groups", Bytes(129, 'a'), bytes({1, 'a', 0x80, 0x01, 0})},
        {"a literal count of 201 takes two groups", noRunsThenRun,
         concat({bytes({0xC9, 0x01}), Bytes(noRunsThenRun.begin(), noRunsThenRun.end() - 3),
                 bytes({3, 0})})},
        {"no run at all", bytes("abcdefgabc"), std::nullopt},
        {"empty area", Bytes{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with contents so that the refused cases can show that the output is left alone.
        Bytes out = bytes("untouched");
        const bool compressed = compressRecordArea(c.area, out);
        ASSERT_EQ(compressed, c.compressed.has_value());
        if (!compressed) {
            EXPECT_EQ(out, bytes("untouched"));
            continue;
        }
        EXPECT_EQ(out, *c.compressed);
        Bytes expanded;
        ASSERT_TRUE(expandRecordArea(out, c.area.size(), expanded));
        EXPECT_EQ(expanded, c.area);
    }
}

TEST(ExpandRecordArea, StopsAtTheExpectedLength) {
    struct Case {
        const char* name;
        Bytes compressed;
        std::size_t expectedLength;
        Bytes expanded;
    };
    // In the first case the 0xFF behind the three literals would start a count that is cut off, so
    // it succeeds because reading stops once three bytes are out. In the second, one literal and
    // three repeats make the four bytes.
    const Case cases[] = {
        {"ends right after the literals of a block", bytes({3, 'a', 'b', 'c', 0xFF}), 3,
         bytes("abc")},
        {"ends right after a repeat, the empty final block unread", bytes({1, 'a', 3}), 4,
         bytes("aaaa")},
        {"nothing expected", Bytes{}, 0, Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        ASSERT_TRUE(expandRecordArea(c.compressed, c.expectedLength, out));
        EXPECT_EQ(out, c.expanded);
    }
}

TEST(ExpandRecordArea, RefusesMalformedInput) {
    struct Case {
        const char* name;
        Bytes compressed;
    };
    // All cases are expanded with an expected length of 5. The repeat of 9 would give ten bytes.
    // The huge count uses five groups, the most that pass as a count, and comes to 2^35 - 1, more
    // than 32 bits hold, so it must not wrap round to a small number.
    const Case cases[] = {
        {"input ends before the expected length", bytes({3, 'a', 'b', 'c'})},
        {"empty input", Bytes{}},
        {"a repeat before any byte was copied", bytes({0, 5})},
        {"a count of six groups", bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
        {"a literal count beyond the input", bytes({5, 'a'})},
        {"literals beyond the expected length", bytes({6, 'a', 'b', 'c', 'd', 'e', 'f'})},
        {"a repeat beyond the expected length", bytes({1, 'a', 9})},
        {"a count cut off", bytes({1, 'a', 0x83})},
        {"a huge count", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike compressRecordArea, a failed expansion empties the output: neither the old
        // contents nor a half-expanded area may remain.
        Bytes out = bytes("old");
        EXPECT_FALSE(expandRecordArea(c.compressed, 5, out));
        EXPECT_TRUE(out.empty());
    }
}

// --- Building and reading pages ------------------------------------------------------------

TEST(BuildPageImage, StoresDistinctBytesUnpacked) {
    // The two records cover the values 0 to 249 once each, so there is no run to compress and no
    // prefix to share.
    std::string first, second;
    for (int i = 0; i < 100; ++i)
        first.push_back(static_cast<char>(i));
    for (int i = 100; i < 250; ++i)
        second.push_back(static_cast<char>(i));
    const std::vector<Record> records = {rec(first.substr(0, 10), first.substr(10)),
                                         rec(second.substr(0, 10), second.substr(10))};
    const std::uint32_t fill = fillMeasure(records, 0);

    const Bytes image = buildPageImage(records, 0, fill);

    const PageHeader header = readPageHeader(image);
    // The first record needs five bytes for flag and lengths. The second has the same key length
    // and gives only its record length, so three bytes do. That makes 271 bytes, in two units of
    // 256.
    const std::size_t unpacked = 13 + (5 + 100) + (3 + 150);
    EXPECT_EQ(header.ownOffset, 0u);
    EXPECT_EQ(header.unpackedSize, unpacked);
    EXPECT_EQ(header.storedSize, unpacked);
    // The header keeps the fill measure, here 273, beside the real unpacked size of 271. They
    // differ because the measure counts five bytes for the second record too.
    EXPECT_EQ(header.expandedSize, fill);
    EXPECT_EQ(header.recordCount, 2);
    EXPECT_EQ(header.level, 0);
    ASSERT_EQ(image.size(), 512u);
    EXPECT_EQ(sizeClassOf(image), 2);
    EXPECT_EQ(Bytes(image.begin() + 13, image.begin() + unpacked), packRecords(records));
    EXPECT_EQ(Bytes(image.begin() + unpacked, image.end()), Bytes(512 - unpacked, kFiller));
}

TEST(BuildPageImage, CompressesOnlyWhenThatSavesAUnit) {
    // Unpacked this page takes 1,019 bytes, or four units. The compressed area of 11 bytes brings
    // it to 24 bytes in one unit.
    const std::vector<Record> saves = {rec("k", std::string(1000, 'x'))};
    const Bytes image = buildPageImage(saves, 0, fillMeasure(saves, 0));
    const PageHeader header = readPageHeader(image);
    EXPECT_EQ(header.unpackedSize, 13 + 5 + 1001);
    // Packed: C0 E9 03 01 00 'k' then 1,000 x; one block of 7 literals and 999 repeats.
    const Bytes area = bytes({7, 0xC0, 0xE9, 0x03, 0x01, 0x00, 'k', 'x', 0xE7, 0x07, 0x00});
    EXPECT_EQ(header.storedSize, 13 + area.size());
    ASSERT_EQ(image.size(), 256u);
    EXPECT_EQ(Bytes(image.begin() + 13, image.begin() + 13 + area.size()), area);

    // At 13 + 5 + 201 = 219 bytes this page already fits one unit, so compressing its run would
    // shorten the data without freeing a unit.
    const std::vector<Record> savesNothing = {rec("k", std::string(200, 'x'))};
    const Bytes small = buildPageImage(savesNothing, 0, fillMeasure(savesNothing, 0));
    EXPECT_EQ(readPageHeader(small).storedSize, readPageHeader(small).unpackedSize);
    EXPECT_EQ(small.size(), 256u);
}

TEST(BuildPageImage, RaisesWhenTheImageDoesNotFit) {
    std::mt19937 rng(3);
    const std::vector<Record> small = {rec("a", "b")};
    // Unpacked this comes to 13 + 5 + 1 + 15,092 = 15,111 bytes. That is seven more than 59 units
    // hold, and random bytes offer next to nothing to compress.
    const std::vector<Record> tooLarge = {rec("k", randomBytes(rng, 15092))};
    // The real measure is 20, so a limit of 19 is one byte too small and the image must be
    // refused.
    EXPECT_EQ(internalErrorOf([&] { buildPageImage(small, 0, fillMeasure(small, 0) - 1); }),
              internal::kImageExceedsFill);
    EXPECT_EQ(internalErrorOf([&] { buildPageImage(tooLarge, 0, fillMeasure(tooLarge, 0)); }),
              internal::kImageTooLarge);
}

TEST(PageImage, RoundTripsThroughBuildStampAndParse) {
    std::mt19937 rng(11);
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::uint8_t level;
        // The expected number of 256-byte units, or 0 where the size is not checked.
        int sizeClass;
    };
    // The near-largest leaf needs 13 + 5 + 15,080 = 15,098 of the 15,104 bytes in 59 units, and
    // the index page 15,102 with its 4-byte child. The blank record measures 15,111, more than 59
    // units hold, yet passes because its 15,000 spaces shrink to a repeat count.
    const Case cases[] = {
        {"empty leaf", {}, 0, 1},
        {"many small rows", smallRecords(300, 0), 0, 0},
        {"near-largest incompressible record", {rec("big", randomBytes(rng, 15077))}, 0, 59},
        {"largest record, compressed",
         {rec("blank", randomBytes(rng, 88) + std::string(15000, ' '))},
         0,
         1},
        {"index page of separators", smallRecords(120, 1), 1, 0},
        {"index page with one near-largest key", {rec(randomBytes(rng, 15080), "", 77)}, 2, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes image = buildAndStamp(c.records, c.level, 4321);
        if (c.sizeClass != 0) {
            EXPECT_EQ(sizeClassOf(image), c.sizeClass);
        }

        ParsedPage page;
        std::string why;
        ASSERT_EQ(parsePageImage(image, page, &why), 0) << why;
        // The own offset is page number times 256 plus 512, so page 4321 gives 1,106,688.
        EXPECT_EQ(page.header.ownOffset, 4321u * 256 + 512);
        EXPECT_EQ(page.header.level, c.level);
        EXPECT_EQ(page.header.expandedSize, fillMeasure(c.records, c.level));
        EXPECT_EQ(page.header.recordCount, c.records.size());
        expectSameRecords(page.records, c.records, c.level > 0);
    }
}

// A one-record leaf: unpacked and stored size 26, one unit.
//   C0 08 00 03 00 "keyvalue" at byte 13
Bytes smallPage() {
    // The damage cases rely on this layout: flag at byte 13, record length 8 at bytes 14 and 15,
    // key length 3 at bytes 16 and 17.
    const std::vector<Record> records = {rec("key", "value")};
    return buildAndStamp(records, 0, 5);
}

// Writes the low byte first and drops whatever lies above 16 bits. Both bytes must lie inside the
// image, as nothing is checked here.
void setU16(Bytes& image, std::size_t at, std::size_t value) {
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(ParsePageImage, ReportsWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        int number;
        std::string why;
    };
    // Offsets 4, 6, 10 and 12 hold the stored size, the unpacked size, the record count and the
    // level. A stored size below the unpacked size marks the area as compressed, so an unpacked
    // size of 31 makes the parser expand plain records to 31 - 13 = 18 bytes. Level 1 puts a
    // 4-byte child per record behind the header, so the first record is looked for at byte 17,
    // where the zero high byte of the key length reads as a flag without lengths.
    const Case cases[] = {
        {"stored size beyond the bytes read",
         [](Bytes& p) {
             setU16(p, 4, 700);
             p.resize(512, kFiller);
         },
         internal::kStoredSizeMismatch, "stored size 700 does not fill 512 bytes read"},
        {"a unit more than the stored size", [](Bytes& p) { p.resize(512, kFiller); },
         internal::kStoredSizeMismatch, "stored size 26 does not fill 512 bytes read"},
        {"cut short", [](Bytes& p) { p.resize(10); }, internal::kStoredSizeMismatch,
         "10 bytes read cannot hold a page header"},
        {"record count too large", [](Bytes& p) { setU16(p, 10, 2); }, internal::kRecordsMismatch,
         "record 2 of 2 at byte 26 runs past the end of the records at byte 26"},
        {"records end early", [](Bytes& p) { setU16(p, 10, 0); }, internal::kRecordsMismatch,
         "records end at byte 13, unpacked size is 26"},
        {"key longer than its record", [](Bytes& p) { p[16] = 9; }, internal::kRecordsMismatch,
         "record 1 of 1 at byte 13 has key length 9 beyond its length 8"},
        {"stored size beyond the unpacked size", [](Bytes& p) { setU16(p, 6, 20); },
         internal::kRecordsMismatch, "stored size 26 exceeds unpacked size 20"},
        {"header part beyond the unpacked size",
         [](Bytes& p) {
             p[12] = 1;
             // Five records at 4 bytes each behind the 13-byte header make the 33 bytes of the
             // message.
             setU16(p, 10, 5);
         },
         internal::kRecordsMismatch,
         "unpacked size 26 is smaller than the header part of 33 bytes"},
        {"plain records read as compressed", [](Bytes& p) { setU16(p, 6, 31); },
         internal::kRecordsMismatch, "compressed record area does not expand to 18 bytes"},
        {"leaf read as index page", [](Bytes& p) { p[12] = 1; }, internal::kRecordsMismatch,
         "record 1 of 1 at byte 17 does not give its lengths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = smallPage();
        c.damage(image);
        ParsedPage page;
        std::string why;
        EXPECT_EQ(parsePageImage(image, page, &why), c.number);
        EXPECT_EQ(why, c.why);
        // The explanation is optional: without a place for it the same number must come back.
        EXPECT_EQ(parsePageImage(image, page, nullptr), c.number);
    }
}

TEST(ParsePageImage, RefusesADamagedCompressedArea) {
    const std::vector<Record> records = {rec("k", std::string(1000, 'x'))};
    Bytes image = buildAndStamp(records, 0, 1);
    // The byte changed below is a repeat count only if the area really is compressed.
    ASSERT_LT(readPageHeader(image).storedSize, readPageHeader(image).unpackedSize);
    // The area starts with the literal count and seven literals, so its byte 8 is the low group of
    // the repeat. 0xE8 0x07 is 104 + 896 = 1,000, which gives 1,007 bytes where 1,019 - 13 = 1,006
    // are expected.
    image[13 + 8] = 0xE8;  // repeat 1,000 instead of 999: one byte too many
    ParsedPage page;
    std::string why;
    EXPECT_EQ(parsePageImage(image, page, &why), internal::kRecordsMismatch);
    EXPECT_EQ(why, "compressed record area does not expand to 1006 bytes");
}

// Damaged and random images: parsing must answer 0, 1477 or 1602, and the sanitizers watch
// every byte it touches.
TEST(ParsePageImage, SurvivesRandomAndMutatedImages) {
    std::mt19937 rng(2024);
    // The seeds cover a tiny leaf, a leaf with many rows, an index page and a compressed page, so
    // that damage reaches each way of reading.
    const std::vector<Bytes> seeds = {
        smallPage(),
        buildAndStamp(smallRecords(60, 0), 0, 9),
        buildAndStamp(smallRecords(40, 1), 1, 10),
        buildAndStamp({rec("k", std::string(3000, 'x')), rec("l", std::string(900, 'y'))}, 0, 11),
    };
    int accepted = 0;
    for (int iteration = 0; iteration < 4000; ++iteration) {
        // Damages a fresh copy, so changes do not pile up from one round to the next.
        Bytes image = seeds[rng() % seeds.size()];
        switch (rng() % 4) {
            case 0:  // a few bytes anywhere
                for (int n = 1 + rng() % 4; n > 0; --n)
                    image[rng() % image.size()] = static_cast<std::uint8_t>(rng());
                break;
            case 1:  // header fields, kept within the bytes read now and then
                // Picks one of bytes 4 to 12, which is the whole header except the page's own
                // offset.
                image[4 + rng() % 9] = static_cast<std::uint8_t>(rng());
                // A value up to 255 below the image size still rounds up to the same number of
                // units, so the parser gets past the size check and on to the records.
                if (rng() % 2) setU16(image, 4, image.size() - rng() % 256);
                break;
            case 2:  // cut or grown by units
                // Growing adds a whole unit of zeros. Halving plus 5 cannot give a whole number of
                // units, since half of such an image is a multiple of 128.
                image.resize(rng() % 2 ? image.size() + kUnitSize : image.size() / 2 + 5);
                break;
            default: {  // random bytes behind a plausible header
                std::string noise = randomBytes(rng, kUnitSize * (1 + rng() % 3));
                image.assign(noise.begin(), noise.end());
                setU16(image, 4, image.size() - rng() % 256);
                // The unpacked size lands anywhere from 255 below the image size to 511 above it,
                // so it may be smaller than, equal to or larger than the stored size. These lead
                // to refusal, plain reading and expansion.
                setU16(image, 6, image.size() - rng() % 256 + rng() % 512);
                setU16(image, 10, rng() % 8);
                image[12] = rng() % 3 == 0;
            }
        }
        ParsedPage page;
        std::string why;
        const int number = parsePageImage(image, page, &why);
        if (number == 0) {
            ++accepted;
            EXPECT_EQ(page.records.size(), page.header.recordCount);
        } else {
            ASSERT_TRUE(number == internal::kStoredSizeMismatch ||
                        number == internal::kRecordsMismatch)
                << number;
            EXPECT_FALSE(why.empty());
        }
    }
    EXPECT_GT(accepted, 0);  // some mutations leave a readable page (filler, data bytes)
}

TEST(ExpandRecordArea, SurvivesRandomInput) {
    std::mt19937 rng(99);
    for (int iteration = 0; iteration < 4000; ++iteration) {
        const std::string input = randomBytes(rng, rng() % 48);
        const std::size_t expected = rng() % 400;
        Bytes out;
        if (expandRecordArea(Bytes(input.begin(), input.end()), expected, out)) {
            EXPECT_EQ(out.size(), expected);
        } else {
            EXPECT_TRUE(out.empty());
        }
        // The memory taken must follow the expected length and not a count found in the input, or
        // a few bytes could ask for gigabytes.
        EXPECT_LE(out.capacity(), expected);
    }
}

}  // namespace
}  // namespace vtx
