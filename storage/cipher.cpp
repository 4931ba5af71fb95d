// The cipher's key schedule and its sixteen word steps per block.
//
// Blocks are independent and share the schedule, so on a little-endian machine four of them
// go through the steps side by side: word w of the four blocks sits in one vector of four
// lanes (the 4x4 transposes below), and every step works on all four at once. Blocks left
// over past a multiple of four, and every block on other machines, take the word-by-word path.
#include "storage/cipher.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "storage/byte_order.h"

namespace vtx {

namespace {

using Words = std::array<std::uint32_t, 16>;

Words loadWords(const std::uint8_t* bytes) {
    Words words{};
    for (std::size_t w = 0; w < words.size(); ++w)
        words[w] = getU32(bytes + 4 * w);
    return words;
}

void storeWords(const Words& words, std::uint8_t* bytes) {
    for (std::size_t w = 0; w < words.size(); ++w)
        putU32(bytes + 4 * w, words[w]);
}

// One enciphering pass. key and block may be the same words: each step then reads its key
// word as the steps before it left it.
void encipherWords(const Words& key, Words& x) {
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint32_t a = key[i];
        const std::size_t j = a % 16;
        const std::uint32_t xi = x[i];
        const std::uint32_t xj = x[j];
        x[j] = ((xj & a) | (xi & ~a)) + a;
        x[i] = ((xi & a) | (xj & ~a)) + a;
    }
}

void decipherWords(const Words& key, Words& x) {
    for (std::size_t n = 16; n-- > 0;) {
        const std::uint32_t a = key[n];
        const std::size_t j = a % 16;
        const std::uint32_t yi = x[n] - a;
        const std::uint32_t yj = x[j] - a;
        x[n] = (yi & a) | (yj & ~a);
        x[j] = (yj & a) | (yi & ~a);
    }
}

// Word w of four blocks side by side, one block per lane.
using Lanes = std::uint32_t __attribute__((vector_size(16)));
using LaneWords = std::array<Lanes, 16>;
constexpr std::size_t kLanes = 4;
constexpr std::size_t kLaneBytes = kLanes * kCipherBlock;
constexpr bool kLanesFitBytes = std::endian::native == std::endian::little;

// Turns four rows of four words into four columns: the same call turns them back.
void transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d) {
    const Lanes ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Lanes cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Lanes ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Lanes cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// Four blocks (kLaneBytes bytes) as lane words, and back.
LaneWords loadLanes(const std::uint8_t* bytes) {
    LaneWords x{};
    for (std::size_t w = 0; w < 16; w += kLanes) {
        for (std::size_t block = 0; block < kLanes; ++block)
            std::memcpy(&x[w + block], bytes + block * kCipherBlock + 4 * w, sizeof(Lanes));
        transpose(x[w], x[w + 1], x[w + 2], x[w + 3]);
    }
    return x;
}

void storeLanes(LaneWords& x, std::uint8_t* bytes) {
    for (std::size_t w = 0; w < 16; w += kLanes) {
        transpose(x[w], x[w + 1], x[w + 2], x[w + 3]);
        for (std::size_t block = 0; block < kLanes; ++block)
            std::memcpy(bytes + block * kCipherBlock + 4 * w, &x[w + block], sizeof(Lanes));
    }
}

void encipherLanes(const Words& key, LaneWords& x) {
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint32_t word = key[i];
        const Lanes a = Lanes{} + word;
        const std::size_t j = word % 16;
        const Lanes xi = x[i];
        const Lanes xj = x[j];
        x[j] = ((xj & a) | (xi & ~a)) + a;
        x[i] = ((xi & a) | (xj & ~a)) + a;
    }
}

void decipherLanes(const Words& key, LaneWords& x) {
    for (std::size_t n = 16; n-- > 0;) {
        const std::uint32_t word = key[n];
        const Lanes a = Lanes{} + word;
        const std::size_t j = word % 16;
        const Lanes yi = x[n] - a;
        const Lanes yj = x[j] - a;
        x[n] = (yi & a) | (yj & ~a);
        x[j] = (yj & a) | (yi & ~a);
    }
}

// Runs the lane steps over every whole group of four blocks; returns the bytes it covered.
template <typename Steps>
std::size_t inLanes(const Words& key, std::span<std::uint8_t> blocks, Steps steps) {
    if constexpr (!kLanesFitBytes) return 0;
    const std::size_t covered = blocks.size() / kLaneBytes * kLaneBytes;
    for (std::size_t at = 0; at < covered; at += kLaneBytes) {
        LaneWords x = loadLanes(&blocks[at]);
        steps(key, x);
        storeLanes(x, &blocks[at]);
    }
    return covered;
}

}  // namespace

Cipher::Cipher(std::string_view password) {
    assert(!password.empty());
    std::array<std::uint8_t, kCipherBlock> bytes{};
    const std::size_t cycle = password.size() + 1;  // the password and its zero byte
    for (std::size_t i = 0; i < kCipherBlock; ++i) {
        const std::size_t at = (i + 1) % cycle;
        const auto c = at < password.size() ? static_cast<std::uint8_t>(password[at]) : 0;
        bytes[(i * kScheduleStride) % kCipherBlock] = static_cast<std::uint8_t>(c + i);
    }
    Words schedule = loadWords(bytes.data());
    for (int pass = 0; pass < 2; ++pass)
        encipherWords(schedule, schedule);
    m_key = schedule;
}

void Cipher::encipher(std::span<std::uint8_t> blocks) const {
    assert(blocks.size() % kCipherBlock == 0);
    for (std::size_t at = inLanes(m_key, blocks, encipherLanes); at < blocks.size();
         at += kCipherBlock) {
        Words x = loadWords(&blocks[at]);
        encipherWords(m_key, x);
        storeWords(x, &blocks[at]);
    }
}

void Cipher::decipher(std::span<std::uint8_t> blocks) const {
    assert(blocks.size() % kCipherBlock == 0);
    for (std::size_t at = inLanes(m_key, blocks, decipherLanes); at < blocks.size();
         at += kCipherBlock) {
        Words x = loadWords(&blocks[at]);
        decipherWords(m_key, x);
        storeWords(x, &blocks[at]);
    }
}

}  // namespace vtx
