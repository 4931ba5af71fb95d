// What a procedure changes in a headless window while it runs, beyond the contract that every
// window system keeps (window_system_contract.h): run-time controls as described and with only
// their own alert keys, images that load page image files, spins that refuse text that is no
// number, and the menus, hot keys and close buttons the report preview's windows use.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_page.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/key_codes.h"
#include "runtime/scheduler.h"
#include "tests/runtime/window_builders.h"
#include "tests/support/temp_dir.h"

namespace rt {
namespace {

using headless::HeadlessWindow;

constexpr int Menu = 1;
constexpr int Item = 2;
constexpr int Spin = 3;
constexpr int Close = 4;
constexpr int Box = 104;
constexpr int Image = 204;

ControlDescription control(ControlKind kind, int field, int parent = -1) {
    ControlDescription described;
    described.kind = kind;
    described.field = field;
    described.parent = parent;
    return described;
}

ControlDescription cellImage(std::string file = {}) {
    ControlDescription image = control(ControlKind::Image, Image);
    image.text = std::move(file);
    image.x = 1;
    image.y = 1;
    image.width = 50;
    image.height = 64;
    image.cursor = Cursor::ZoomIn;
    image.alertKeys = {key::MouseLeft};
    return image;
}

// A menu with one item, a spin of 1 to 10, a button that closes the window with Enter as its hot
// key, and a status bar of three sections.
WindowDescription previewLikeWindow() {
    ControlDescription spin = control(ControlKind::Spin, Spin);
    spin.variable = "value";
    spin.low = 1;
    spin.high = 10;
    ControlDescription close = control(ControlKind::Button, Close);
    close.action = StandardAction::Close;
    close.hotKey = key::Enter;
    WindowDescription described;
    described.label = "PREVIEW$WINDOW";
    described.statusBar = {-1, 90, 70};
    described.controls = {control(ControlKind::MenuBar, 0), control(ControlKind::Menu, Menu, 0),
                          control(ControlKind::MenuItem, Item, 1), spin, close};
    return described;
}

class HeadlessRunTimeTest : public testing::Test {
protected:
    HeadlessRunTimeTest() {
        m_peer = m_system.open(previewLikeWindow(), {bind(m_value)}, nullptr, m_events);
        take();
    }
    HeadlessWindow& win() { return static_cast<HeadlessWindow&>(*m_peer); }
    std::vector<Event> take() {
        std::vector<Event> taken;
        while (!m_events.empty())
            taken.push_back(m_events.take());
        return taken;
    }
    std::string writePage(const char* name, int width, int height) {
        PageDrawing page;
        page.width = width;
        page.height = height;
        std::ofstream(m_dir.file(name)) << headless::writePageImage(page);
        return m_dir.file(name);
    }

    vtx::test::TempDir m_dir;
    Scheduler m_scheduler;
    EventQueue m_events{m_scheduler};
    headless::HeadlessWindowSystem m_system;
    std::int32_t m_value = 3;
    std::unique_ptr<WindowPeer> m_peer;
};

// The window keeps a run-time control's description for inspection; a control made again in a
// destroyed control's field has only its own alert keys.
TEST_F(HeadlessRunTimeTest, ARunTimeControlIsKeptAsDescribedWithOnlyItsOwnAlertKeys) {
    ControlDescription box = control(ControlKind::Box, Box);
    box.background = Rgb{255, 255, 255};
    win().createControl(box);
    win().createControl(cellImage());
    EXPECT_EQ(win().described(Box).background, (Rgb{255, 255, 255}));
    EXPECT_EQ(win().described(Image).cursor, Cursor::ZoomIn);
    EXPECT_TRUE(win().hasControl(Image));

    win().destroyControl(Image);
    EXPECT_FALSE(win().hasControl(Image));
    EXPECT_TRUE(win().hasControl(Box));
    ControlDescription plain = cellImage();
    plain.alertKeys.clear();
    win().createControl(plain);
    ASSERT_TRUE(win().clickMouse(Image, key::MouseLeft));
    EXPECT_TRUE(take().empty());
    EXPECT_THROW(win().createControl(control(ControlKind::Box, 0)), std::invalid_argument);
}

TEST_F(HeadlessRunTimeTest, AnImageIsAsLargeAsThePageImageItsTextNames) {
    const std::string letter = writePage("letter.page", 8500, 11000);
    const std::string wide = writePage("wide.page", 4000, 2010);
    const std::string text = m_dir.file("notes.txt");
    std::ofstream(text) << "not a page\n";
    win().createControl(cellImage(letter));
    EXPECT_EQ(win().imageSize(Image), (Size{425, 550})) << "loaded when made";
    struct Case {
        std::string file;
        Size natural;
    } const cases[] = {
        {wide, {200, 100}},   {m_dir.file("missing.page"), {}}, {text, {}}, {"", {}},
        {letter, {425, 550}},
    };
    for (const Case& c : cases) {
        win().setText(Image, c.file);
        EXPECT_EQ(win().imageSize(Image), c.natural) << c.file;
        EXPECT_EQ(win().contents(Image), c.file);
    }
    win().change(Image, wide);
    EXPECT_EQ(win().imageSize(Image), (Size{200, 100}));

    EXPECT_EQ(win().imageShownSize(Image), (Size{})) << "fits the control";
    win().setImageSize(Image, {850, 1100});
    EXPECT_EQ(win().imageShownSize(Image), (Size{850, 1100}));
    win().setScrollBars(Image, false, true);
    EXPECT_FALSE(win().described(Image).horizontalScroll);
    EXPECT_TRUE(win().described(Image).verticalScroll);
}

// Text that is no number stays shown but is written nowhere; leading blanks are no part of a
// number. The range the procedure sets is kept with the spin's description.
TEST_F(HeadlessRunTimeTest, ASpinRejectsTextThatIsNoNumber) {
    struct Case {
        const char* typed;
        std::vector<EventKind> expected;
        std::int32_t value;
    } const cases[] = {
        {"two", {EventKind::Rejected}, 3},
        {"7x", {EventKind::Rejected}, 3},
        {" 10", {EventKind::NewSelection, EventKind::Accepted}, 10},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(win().type(Spin, c.typed));
        std::vector<EventKind> kinds;
        for (const Event& e : take())
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.expected) << c.typed;
        EXPECT_EQ(m_value, c.value) << c.typed;
        EXPECT_EQ(win().contents(Spin), c.typed);
    }
    win().setRange(Spin, 1, 200);
    EXPECT_EQ(win().described(Spin).high, 200);
}

TEST_F(HeadlessRunTimeTest, ADisabledMenuRefusesItsItems) {
    win().setEnabled(Menu, false);
    EXPECT_FALSE(win().press(Item));
    win().setEnabled(Menu, true);
    EXPECT_TRUE(win().press(Item));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::Accepted, Item}}));
}

// The button's standard action closes the window, pressed or through its hot key.
TEST_F(HeadlessRunTimeTest, ACloseButtonAndItsHotKeyCloseTheWindow) {
    ASSERT_TRUE(win().press(Close));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::CloseWindow}}));
    ASSERT_TRUE(win().pressKey(Spin, key::Enter));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::CloseWindow}}));
    win().setEnabled(Close, false);
    ASSERT_TRUE(win().pressKey(Spin, key::Enter));
    EXPECT_TRUE(take().empty()) << "a disabled button's hot key does nothing";
}

}  // namespace
}  // namespace rt
