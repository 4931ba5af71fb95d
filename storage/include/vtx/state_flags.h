// The state flags of a table handle: which of the driver's conditions hold for its table.
// The handle's rules decide from them whether an operation may run.
//
//   flag  name         set while
//   O     Open         the table is open
//   C     CurrentRow   a current row exists
//   T     Transaction  a multi-file transaction is active for the table
//   M     Stream       stream mode is on
//   L     Locked       the table is locked by this program
//   S     Sequence     a sequence has been started
//   W     Write        the table was opened with write access
//   X     Exclusive    the table was opened denying others, or has been locked
//   B     Built        the dynamic index used has been built
#pragma once

#include <cstdint>

namespace vtx {

enum class StateFlag : std::uint16_t {
    Open = 1 << 0,
    CurrentRow = 1 << 1,
    Transaction = 1 << 2,
    Stream = 1 << 3,
    Locked = 1 << 4,
    Sequence = 1 << 5,
    Write = 1 << 6,
    Exclusive = 1 << 7,
    Built = 1 << 8,
};

class StateFlags {
public:
    constexpr StateFlags() = default;
    // Implicit, so that one flag reads as the set of just that flag.
    constexpr StateFlags(StateFlag flag) : m_bits(static_cast<std::uint16_t>(flag)) {}

    constexpr bool has(StateFlag flag) const { return !(*this & flag).empty(); }
    constexpr bool empty() const { return m_bits == 0; }

    constexpr StateFlags operator|(StateFlags other) const {
        return fromBits(m_bits | other.m_bits);
    }
    constexpr StateFlags operator&(StateFlags other) const {
        return fromBits(m_bits & other.m_bits);
    }
    constexpr StateFlags without(StateFlags other) const {
        return fromBits(m_bits & ~other.m_bits);
    }

    friend constexpr bool operator==(const StateFlags&, const StateFlags&) = default;

private:
    static constexpr StateFlags fromBits(unsigned bits) {
        StateFlags flags;
        flags.m_bits = static_cast<std::uint16_t>(bits);
        return flags;
    }

    std::uint16_t m_bits = 0;
};

constexpr StateFlags operator|(StateFlag a, StateFlag b) {
    return StateFlags(a) | b;
}

}  // namespace vtx
