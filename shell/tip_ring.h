// TipRing: the tips of the day read one at a time into the thread's TipOfTheDay buffer, in
// number order and round a ring: after the last comes the first again, before the first the
// last. Each tip shown is remembered in the INI file as "FirstTip" (section "TipOfDay"): the
// number after it, where the next tip-of-the-day window starts.
//
// at-first and at-end say which way paging is pointless: at-first while the tips start from
// the first (or no tip could be read), at-end while there is no tip at all. The TipOfTheDay
// file must be open on the thread.
#pragma once

#include <filesystem>

#include "base/decimal_field.h"
#include "vtx/error_codes.h"

namespace rt {
class ThreadContext;
}

namespace vtx {
class TableHandle;
}

namespace app {

class TipRing {
public:
    TipRing(rt::ThreadContext& context, std::filesystem::path iniFile)
        : m_context(context), m_iniFile(std::move(iniFile)) {}

    // Reads the remembered tip, or the first when it is past the last.
    void start();
    void next();
    void previous();
    // Paging goes on from the tip in the buffer, read again (the tip list leaves the tip it
    // highlighted there).
    void resume();

    bool atFirst() const noexcept { return m_atFirst; }
    bool atEnd() const noexcept { return m_atEnd; }

private:
    vtx::TableHandle& tips();
    DecimalField number();
    // Reads the next or previous tip, from the other end when this one is passed.
    vtx::ErrorCode readRound(bool forward);
    void remember();

    rt::ThreadContext& m_context;
    std::filesystem::path m_iniFile;
    bool m_atFirst = true;
    bool m_atEnd = true;
};

}  // namespace app
