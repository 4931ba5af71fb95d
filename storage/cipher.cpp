// The cipher's key schedule and its sixteen word steps per block.
#include "storage/cipher.h"

#include <cassert>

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
    for (std::size_t at = 0; at < blocks.size(); at += kCipherBlock) {
        Words x = loadWords(&blocks[at]);
        encipherWords(m_key, x);
        storeWords(x, &blocks[at]);
    }
}

void Cipher::decipher(std::span<std::uint8_t> blocks) const {
    assert(blocks.size() % kCipherBlock == 0);
    for (std::size_t at = 0; at < blocks.size(); at += kCipherBlock) {
        Words x = loadWords(&blocks[at]);
        decipherWords(m_key, x);
        storeWords(x, &blocks[at]);
    }
}

}  // namespace vtx
