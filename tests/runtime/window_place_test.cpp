// Window placement memory, driven through a fake window over a temporary INI file.
#include "runtime/window_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// The placement a window has from its description, before anything is restored.
constexpr Rect kDescribed{10, 12, 150, 100};
// Where a maximised window sits: the whole of its parent.
constexpr Rect kParentArea{0, 0, 400, 220};

// A window that remembers its normal placement while maximised or minimised, as a real one
// does. Minimising keeps the maximised state to return to; entering or leaving the maximised
// state shows a minimised window again.
class FakeWindow : public PlacedWindow {
public:
    explicit FakeWindow(bool resizable = true, Rect normal = kDescribed)
        : m_normal(normal), m_resizable(resizable) {}

    Rect rect() const override { return m_maximised ? kParentArea : m_normal; }
    void setRect(const Rect& rect) override { m_normal = rect; }
    Rect normalRect() const override { return m_normal; }
    bool isMaximised() const override { return m_maximised; }
    void setMaximised(bool maximised) override {
        if (maximised || m_maximised) m_minimised = false;
        m_maximised = maximised;
    }
    bool isMinimised() const override { return m_minimised; }
    bool isResizable() const override { return m_resizable; }

    void minimise() { m_minimised = true; }

private:
    Rect m_normal;
    bool m_resizable;
    bool m_maximised = false;
    bool m_minimised = false;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowPlaceTest : public ::testing::Test {
protected:
    vtx::test::TempDir m_dir;
    const fs::path m_ini = m_dir.path() / "TRAVOKEN.INI";
};

TEST_F(WindowPlaceTest, RoundTripWritesTheKeysInOrderAndKeepsOtherEntries) {
    std::ofstream(m_ini) << "[BrowseUsers]\n?Browse:1=80L(2)|M~Name~@s30@\n";
    FakeWindow closing;
    closing.setRect({30, 40, 200, 120});
    ASSERT_TRUE(SaveWindowPlace(closing, m_ini, "BrowseUsers"));
    EXPECT_EQ(readText(m_ini),
              "[BrowseUsers]\n?Browse:1=80L(2)|M~Name~@s30@\n"
              "Maximize=No\nXPosit=30\nYPosit=40\nWidth=200\nHeight=120\n");

    FakeWindow opening;
    RestoreWindowPlace(opening, m_ini, "BrowseUsers");
    EXPECT_EQ(opening.rect(), (Rect{30, 40, 200, 120}));
    EXPECT_FALSE(opening.isMaximised());

    // Another procedure's section is separate.
    FakeWindow other;
    RestoreWindowPlace(other, m_ini, "UpdateUsers");
    EXPECT_EQ(other.rect(), kDescribed);
}

TEST_F(WindowPlaceTest, MaximisedWindowReopensMaximisedOverItsNormalPlacement) {
    FakeWindow closing;
    closing.setRect({30, 40, 200, 120});
    closing.setMaximised(true);
    ASSERT_TRUE(SaveWindowPlace(closing, m_ini, "DisplayAll"));
    EXPECT_EQ(readText(m_ini),
              "[DisplayAll]\nMaximize=Yes\nXPosit=30\nYPosit=40\nWidth=200\nHeight=120\n");
    EXPECT_TRUE(closing.isMaximised()) << "saving leaves the window as it is on screen";

    FakeWindow opening;
    RestoreWindowPlace(opening, m_ini, "DisplayAll");
    EXPECT_TRUE(opening.isMaximised());
    opening.setMaximised(false);
    EXPECT_EQ(opening.rect(), (Rect{30, 40, 200, 120}));
}

TEST_F(WindowPlaceTest, MinimisedWindowLeavesTheStoredPlacementAlone) {
    FakeWindow first;
    first.minimise();
    ASSERT_TRUE(SaveWindowPlace(first, m_ini, "Main"));
    EXPECT_FALSE(fs::exists(m_ini));

    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "minimised from maximised" : "minimised from normal");
        FakeWindow stored(true, {30, 40, 200, 120});
        ASSERT_TRUE(SaveWindowPlace(stored, m_ini, "Main"));
        const std::string text = readText(m_ini);

        FakeWindow window(true, {50, 60, 70, 80});
        window.setMaximised(maximised);
        window.minimise();
        ASSERT_TRUE(SaveWindowPlace(window, m_ini, "Main"));
        EXPECT_EQ(readText(m_ini), text);
        EXPECT_TRUE(window.isMinimised()) << "the window is left minimised";
        EXPECT_EQ(window.isMaximised(), maximised);
    }
}

TEST_F(WindowPlaceTest, LeftEdgeZeroMeansNothingStored) {
    FakeWindow closing;
    closing.setRect({0, 40, 200, 120});
    closing.setMaximised(true);
    ASSERT_TRUE(SaveWindowPlace(closing, m_ini, "BrowsePasswords"));

    FakeWindow opening;
    RestoreWindowPlace(opening, m_ini, "BrowsePasswords");
    EXPECT_EQ(opening.rect(), kDescribed);
    EXPECT_FALSE(opening.isMaximised());
}

TEST_F(WindowPlaceTest, FixedFrameMovesButKeepsItsDescribedSize) {
    FakeWindow closing(true, {30, 40, 500, 300});
    ASSERT_TRUE(SaveWindowPlace(closing, m_ini, "ConfirmPassword"));

    FakeWindow opening(false);
    RestoreWindowPlace(opening, m_ini, "ConfirmPassword");
    EXPECT_EQ(opening.rect(), (Rect{30, 40, kDescribed.width, kDescribed.height}));
}

TEST_F(WindowPlaceTest, DeletedIniResetsTheWindow) {
    FakeWindow closing(true, {30, 40, 200, 120});
    closing.setMaximised(true);
    ASSERT_TRUE(SaveWindowPlace(closing, m_ini, "About"));
    fs::remove(m_ini);

    FakeWindow opening;
    RestoreWindowPlace(opening, m_ini, "About");
    EXPECT_EQ(opening.rect(), kDescribed);
    EXPECT_FALSE(opening.isMaximised());
}

TEST_F(WindowPlaceTest, SaveFailsWhenTheIniCannotBeWritten) {
    fs::create_directory(m_ini);
    FakeWindow window;
    EXPECT_FALSE(SaveWindowPlace(window, m_ini, "Main"));
}

TEST_F(WindowPlaceTest, RestoreFromStoredValues) {
    struct Case {
        const char* name;
        std::string section;  // the lines of [Main]
        bool resizable;
        bool openMaximised;
        Rect expectedRect;
        bool expectedMaximised;
    };
    const Case cases[] = {
        {"all stored",
         "XPosit=30\nYPosit=40\nWidth=200\nHeight=120\nMaximize=No",
         true,
         false,
         {30, 40, 200, 120},
         false},
        {"negative position",
         "XPosit=-20\nYPosit=-5\nWidth=200\nHeight=120",
         true,
         false,
         {-20, -5, 200, 120},
         false},
        {"left edge 0 keeps the maximised state", "XPosit=0\nYPosit=40\nMaximize=No", true, true,
         kDescribed, true},
        {"left edge not a number", "XPosit=30px\nYPosit=40\nWidth=200\nHeight=120", true, false,
         kDescribed, false},
        {"left edge empty", "XPosit=\nYPosit=40\nWidth=200\nHeight=120\nMaximize=Yes", true, false,
         kDescribed, false},
        {"top edge 0 still maximises", "XPosit=30\nYPosit=0\nWidth=200\nHeight=120\nMaximize=Yes",
         true, false, kDescribed, true},
        {"width 0 does not even move", "XPosit=30\nYPosit=40\nWidth=0\nHeight=120", true, false,
         kDescribed, false},
        {"negative height", "XPosit=30\nYPosit=40\nWidth=200\nHeight=-1", true, false, kDescribed,
         false},
        {"fixed frame without a size",
         "XPosit=30\nYPosit=40",
         false,
         false,
         {30, 40, kDescribed.width, kDescribed.height},
         false},
        {"maximised at open is not moved", "XPosit=30\nYPosit=40\nWidth=200\nHeight=120", true,
         true, kDescribed, false},
        {"Maximize is matched exactly",
         "XPosit=30\nYPosit=40\nWidth=200\nHeight=120\nMaximize=yes",
         true,
         false,
         {30, 40, 200, 120},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_ini, std::ios::trunc) << "[Main]\n" << c.section << "\n";
        FakeWindow window(c.resizable);
        if (c.openMaximised) window.setMaximised(true);
        RestoreWindowPlace(window, m_ini, "Main");
        EXPECT_EQ(window.isMaximised(), c.expectedMaximised);
        window.setMaximised(false);
        EXPECT_EQ(window.rect(), c.expectedRect);
    }
}

}  // namespace
}  // namespace rt
