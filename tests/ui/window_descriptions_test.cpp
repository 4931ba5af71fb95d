// Every window and report of the program, as the table of window descriptions lists it: found
// by its label with its title, size and kind, its field numbers as the owning window numbers
// them, its tree well formed, and its pictures and list formats readable.
#include "ui/window_descriptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/column_format.h"
#include "runtime/picture.h"

namespace ui {
namespace {

using rt::WindowKind;

// from, from+1, ..., to (or downwards when to < from).
std::vector<int> run(int from, int to) {
    std::vector<int> fields;
    const int step = to >= from ? 1 : -1;
    for (int f = from; f != to + step; f += step)
        fields.push_back(f);
    return fields;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* label;
    const char* title;
    int width, height;
    WindowKind kind;
    bool document;
    int timer;
    std::vector<int> fields;  // the non-zero field numbers in description order
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"MAIN$APPFRAME", "Travoken", 400, 220, WindowKind::Frame, false, 100, run(-1, -16)},
        {"SPLASH$WINDOW", "", 283, 200, WindowKind::Window, false, 0, run(1, 3)},
        {"ABOUT$WINDOW", "About", 296, 147, WindowKind::Window, true, 0, run(1, 5) + run(10, 14)},
        {"CONFIRMPASSWORD$WINDOW", "Security Check", 185, 65, WindowKind::Window, true, 0,
         run(1, 4)},
        {"DISPLAYALL$WINDOW", "Display All Information", 356, 213, WindowKind::Window, true, 0,
         run(1, 15)},
        {"UPGRADEFILES$PROGRESSWINDOW", "Progress...", 142, 59, WindowKind::Window, false, 1,
         run(1, 4)},
        {"BROWSEPASSWORDS$QUICKWINDOW", "Passwords", 383, 191, WindowKind::Window, true, 100,
         run(1, 17)},
        {"BROWSEUSERS$QUICKWINDOW", "Users", 200, 121, WindowKind::Window, true, 0, run(1, 6)},
        {"SELECTUSERS$QUICKWINDOW", "Select User", 200, 171, WindowKind::Window, true, 0,
         run(1, 4)},
        {"BROWSETIPS$QUICKWINDOW", "Browse Tips", 215, 128, WindowKind::Window, true, 0, run(1, 6)},
        {"UPDATEPASSWORDS$QUICKWINDOW", "Update the Passwords File", 358, 139, WindowKind::Window,
         true, 0, run(1, 31)},
        {"UPDATEUSERS$QUICKWINDOW", "Update User Information", 212, 114, WindowKind::Window, true,
         0, run(1, 12)},
        {"UPDATETIPS$QUICKWINDOW", "Update Tip", 151, 78, WindowKind::Window, true, 0, run(1, 5)},
        {"PRINTP_:KEYSERVICE$REPORT", "", 6000, 7281, WindowKind::Report, false, 0,
         run(-1, -1) + run(1, 6)},
        {"PRINTP_:KEYURL$REPORT", "", 6000, 7281, WindowKind::Report, false, 0,
         run(-1, -1) + run(1, 6)},
        {"PRINTP_:KEYNAME$REPORT", "", 6000, 7281, WindowKind::Report, false, 0,
         run(-1, -1) + run(1, 6)},
        {"PRINTP_:KEYSERVICE$PROGRESSWINDOW", "Progress...", 142, 59, WindowKind::Window, false, 1,
         run(1, 4)},
        {"PRINTP_:KEYURL$PROGRESSWINDOW", "Progress...", 142, 59, WindowKind::Window, false, 1,
         run(1, 4)},
        {"PRINTP_:KEYNAME$PROGRESSWINDOW", "Progress...", 142, 59, WindowKind::Window, false, 1,
         run(1, 4)},
        {"REPORTPREVIEW$PREVIEW:WINDOW", "Report Preview", 0, 0, WindowKind::Window, true, 0,
         run(1, 22)},
        {"PREVIEW:JUMPTOPAGE$JUMPWINDOW", "Jump to a Report Page", 181, 26, WindowKind::Window,
         false, 0, run(1, 4)},
        {"PREVIEW:SELECTDISPLAY$SELECTWINDOW", "Change the Report Display", 141, 64,
         WindowKind::Window, false, 0, run(1, 4)},
    };
    return all;
}

bool holdsControls(rt::ControlKind kind) {
    using enum rt::ControlKind;
    for (rt::ControlKind container :
         {MenuBar, Menu, ToolBar, Sheet, Tab, Group, PageHeader, Detail, PageFooter})
        if (kind == container) return true;
    return false;
}

TEST(WindowDescriptions, EveryLabelOfTheProgramIsDescribedAsItsTableSays) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const rt::WindowDescription* window = describe(c.label);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->label, c.label);
        EXPECT_EQ(window->title, c.title);
        EXPECT_EQ(window->width, c.width);
        EXPECT_EQ(window->height, c.height);
        EXPECT_EQ(window->kind, c.kind);
        EXPECT_EQ(window->documentWindow, c.document);
        EXPECT_EQ(window->timer, c.timer);

        std::vector<int> fields;
        for (const rt::ControlDescription& control : window->controls)
            if (control.field != 0) fields.push_back(control.field);
        EXPECT_EQ(fields, c.fields);
    }
    EXPECT_EQ(windowDescriptions().size(), cases().size());
    EXPECT_EQ(describe("NOSUCH$WINDOW"), nullptr);
}

TEST(WindowDescriptions, TreesPicturesAndFormatsAreWellFormed) {
    for (const rt::WindowDescription& window : windowDescriptions()) {
        SCOPED_TRACE(window.label);
        std::set<int> seen;
        for (std::size_t i = 0; i < window.controls.size(); ++i) {
            const rt::ControlDescription& control = window.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " \"" + control.text + "\"");
            if (control.field != 0) {
                EXPECT_TRUE(seen.insert(control.field).second);
            }
            if (control.parent != -1) {
                ASSERT_GE(control.parent, 0);
                ASSERT_LT(control.parent, static_cast<int>(i));
                EXPECT_TRUE(holdsControls(window.controls[control.parent].kind));
            }
            if (!control.picture.empty()) {
                auto picture = rt::parsePicture(control.picture);
                EXPECT_TRUE(picture.ok()) << control.picture;
            }
            if (control.kind == rt::ControlKind::List) {
                auto columns = rt::parseColumnFormat(control.format);
                ASSERT_TRUE(columns.ok()) << control.format;
                EXPECT_FALSE(columns.value().empty());
                EXPECT_TRUE(control.pageLoaded) << "every list of the program shows one page";
            }
            // Tabs stand on sheets; menu items, separators included, in menus.
            if (control.kind == rt::ControlKind::Tab) {
                ASSERT_NE(control.parent, -1);
                EXPECT_EQ(window.controls[control.parent].kind, rt::ControlKind::Sheet);
            }
            if (control.kind == rt::ControlKind::MenuItem) {
                ASSERT_NE(control.parent, -1);
                EXPECT_EQ(window.controls[control.parent].kind, rt::ControlKind::Menu);
            }
        }
    }
}

}  // namespace
}  // namespace ui
