// A fixture for the procedures over the TipOfTheDay file: the program's fixture, and another
// program that writes tips to the file and reads them back.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/decimal_field.h"
#include "base/text_field.h"
#include "tests/base/program_fixture.h"
#include "text/ascii.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace app::test {

struct Tip {
    std::int64_t number;
    std::string text;
    bool operator==(const Tip&) const = default;
};

inline void PrintTo(const Tip& tip, std::ostream* os) {
    *os << tip.number << ":\"" << tip.text << "\"";
}

// "Tip 7" for tip 7.
inline std::string tipText(std::int64_t number) {
    return "Tip " + std::to_string(number);
}

class TipFileTest : public ProgramTest {
protected:
    // Creates the file with the tips numbered so, each saying its number.
    void seed(const std::vector<std::int64_t>& numbers) {
        ASSERT_EQ(m_tips.create(), vtx::kOk);
        ASSERT_EQ(m_tips.open(), vtx::kOk);
        ASSERT_EQ(m_tips.stream(), vtx::kOk);  // one commit for them all
        for (const std::int64_t number : numbers) {
            m_tips.buffer().image.assign(6, '\0');
            m_tips.buffer().memos.assign(1, tipText(number));
            tipNumber().set(number);
            ASSERT_EQ(m_tips.add(), vtx::kOk) << number;
        }
        ASSERT_EQ(m_tips.flush(), vtx::kOk);
    }

    // Every tip in number order, its text without padding.
    std::vector<Tip> stored() {
        std::vector<Tip> found;
        static_cast<void>(m_tips.open());  // the file the program made, when the test did not
        EXPECT_EQ(m_tips.startOfKey(travoken::tips::kKeyTipId), vtx::kOk);
        while (m_tips.next() == vtx::kOk)
            found.push_back(
                {tipNumber().value(), std::string(txt::trimmedRight(m_tips.buffer().memos.at(0)))});
        return found;
    }

    DecimalField tipNumber() {
        return DecimalField(m_tips.buffer(), dataFiles().declaration(DataFile::Tips).fields.at(1));
    }

    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_tips{dataFiles().declaration(DataFile::Tips), m_otherProgram, m_data.path()};
};

}  // namespace app::test
