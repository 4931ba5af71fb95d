#include "base/decimal_field.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

constexpr std::uint8_t kNegative = 0xF;

int nibble(const std::string& image, std::size_t at) {
    const auto byte = static_cast<std::uint8_t>(image[at / 2]);
    return at % 2 == 0 ? byte >> 4 : byte & 0xF;
}

}  // namespace

std::int64_t DecimalField::largest() const {
    std::int64_t number = 0;
    for (std::uint32_t digit = 1; digit < 2 * m_size; ++digit)
        number = number * 10 + 9;
    return number;
}

std::int64_t DecimalField::value() const {
    if (m_row.image.size() < m_offset + m_size) return 0;
    const std::string bytes = m_row.image.substr(m_offset, m_size);
    std::int64_t number = 0;
    for (std::size_t at = 1; at < 2 * bytes.size(); ++at)
        number = number * 10 + std::min(nibble(bytes, at), 9);
    return nibble(bytes, 0) == 0 ? number : -number;
}

void DecimalField::set(std::int64_t number) {
    const std::int64_t limit = largest();
    number = std::clamp(number, -limit, limit);
    std::string bytes(m_size, '\0');
    std::uint64_t rest = number < 0 ? -static_cast<std::uint64_t>(number) : number;
    for (std::size_t at = 2 * m_size - 1; at >= 1; --at, rest /= 10) {
        const auto digit = static_cast<std::uint8_t>(rest % 10);
        char& byte = bytes[at / 2];
        byte =
            static_cast<char>(at % 2 == 0 ? (byte & 0x0F) | (digit << 4) : (byte & 0xF0) | digit);
    }
    if (number < 0) bytes[0] = static_cast<char>(bytes[0] | (kNegative << 4));
    if (m_row.image.size() < m_offset + m_size) m_row.image.resize(m_offset + m_size, ' ');
    m_row.image.replace(m_offset, m_size, bytes);
}

std::int64_t DecimalField::numberIn(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    // Digits beyond what any field holds only keep the number past every field's largest.
    constexpr std::int64_t kCeiling = (INT64_MAX - 9) / 10;
    std::int64_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        number = std::min(number, kCeiling) * 10 + (text[at] - '0');
    return negative ? -number : number;
}

}  // namespace app
