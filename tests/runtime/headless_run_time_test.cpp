// What a procedure changes in a headless window while it runs: controls made and destroyed at
// run time with their own alert keys, images that load page image files, status sections, spins
// that refuse numbers beyond their range, the minimum width, and the menus, hot keys and close
// buttons the report preview's windows use.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_page.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/key_codes.h"
#include "runtime/scheduler.h"
#include "tests/support/temp_dir.h"

namespace rt {

static void PrintTo(const Event& event, std::ostream* out) {
    *out << "{kind " << static_cast<int>(event.kind) << ", field " << event.field << ", key "
         << event.key << "}";
}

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

TEST_F(HeadlessRunTimeTest, ControlsAreMadeWhereDescribedAndDestroyedWithTheirAlertKeys) {
    ControlDescription box = control(ControlKind::Box, Box);
    box.x = 1;
    box.y = 1;
    box.width = 50;
    box.height = 64;
    box.background = Rgb{255, 255, 255};
    win().createControl(box);
    win().createControl(cellImage());
    EXPECT_EQ(win().geometry(Box), (Rect{1, 1, 50, 64}));
    EXPECT_EQ(win().geometry(Image), (Rect{1, 1, 50, 64}));
    EXPECT_EQ(win().described(Box).background, (Rgb{255, 255, 255}));
    EXPECT_EQ(win().described(Image).cursor, Cursor::ZoomIn);

    ASSERT_TRUE(win().clickMouse(Image, key::MouseLeft));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::AlertKey, Image, key::MouseLeft}}));
    win().setHidden(Image, true);
    EXPECT_FALSE(win().clickMouse(Image, key::MouseLeft)) << "a hidden image takes no click";

    win().destroyControl(Image);
    EXPECT_FALSE(win().hasControl(Image));
    EXPECT_TRUE(win().hasControl(Box));
    EXPECT_THROW(win().geometry(Image), std::invalid_argument);
    // The field is free again, and the new control has only its own alert keys.
    ControlDescription plain = cellImage();
    plain.alertKeys.clear();
    win().createControl(plain);
    ASSERT_TRUE(win().clickMouse(Image, key::MouseLeft));
    EXPECT_TRUE(take().empty());

    for (int field : {0, 999, Spin})
        EXPECT_THROW(win().destroyControl(field), std::invalid_argument) << field;
    EXPECT_THROW(win().createControl(cellImage()), std::invalid_argument) << "taken";
    EXPECT_THROW(win().createControl(control(ControlKind::Box, Spin)), std::invalid_argument);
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

TEST_F(HeadlessRunTimeTest, StatusSectionsCountFromOne) {
    win().setStatusText(2, "Page 1 of 3");
    win().setStatusText(3, "No Zoom");
    win().setStatusText(0, "ignored");
    win().setStatusText(4, "ignored");
    EXPECT_EQ(win().statusText(2), "Page 1 of 3");
    EXPECT_EQ(win().statusText(3), "No Zoom");
    EXPECT_EQ(win().statusText(1), "");
    EXPECT_EQ(win().statusText(0), "");
    EXPECT_EQ(win().statusText(4), "");
}

// A number beyond the range stays shown but is written nowhere; one in range is a new selection
// when it changes the number.
TEST_F(HeadlessRunTimeTest, ASpinRejectsANumberBeyondItsRange) {
    struct Case {
        const char* typed;
        std::vector<EventKind> expected;
        std::int32_t value;
    } const cases[] = {
        {"7", {EventKind::NewSelection, EventKind::Accepted}, 7},
        {"7", {EventKind::Accepted}, 7},
        {"99", {EventKind::Rejected}, 7},
        {"0", {EventKind::Rejected}, 7},
        {"two", {EventKind::Rejected}, 7},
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
    ASSERT_TRUE(win().type(Spin, "99"));
    EXPECT_EQ(m_value, 99);
}

TEST_F(HeadlessRunTimeTest, AResizeKeepsTheMinimumWidth) {
    win().setMinimumWidth(315);
    EXPECT_EQ(win().minimumWidth(), 315);
    ASSERT_TRUE(win().resize(100, 40));
    EXPECT_EQ(win().geometry(0), (Rect{0, 0, 315, 40}));
    ASSERT_TRUE(win().resize(500, 300));
    EXPECT_EQ(win().geometry(0), (Rect{0, 0, 500, 300}));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::Sized}, {EventKind::Sized}}));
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
