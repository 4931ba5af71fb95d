// Spot checks of the windows whose content the procedures lean on most: the password form's
// tab order and bindings, the frame's menu numbers, the reports' bands and the preview's
// numbering. Field numbers here are written as the windows' owners number them, not taken from
// the ui headers, so that a slip in either shows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/key_codes.h"
#include "ui/window_descriptions.h"

namespace ui {
namespace {

using rt::ControlDescription;
using rt::ControlKind;
using rt::StandardAction;
using rt::WindowDescription;

const WindowDescription& window(const char* label) {
    const WindowDescription* found = describe(label);
    if (!found) throw std::invalid_argument(label);
    return *found;
}

int indexOf(const WindowDescription& w, int field) {
    for (std::size_t i = 0; i < w.controls.size(); ++i)
        if (w.controls[i].field == field) return static_cast<int>(i);
    ADD_FAILURE() << w.label << " has no field " << field;
    return 0;
}

const ControlDescription& control(const WindowDescription& w, int field) {
    return w.controls[indexOf(w, field)];
}

const ControlDescription* parentOf(const WindowDescription& w, const ControlDescription& c) {
    return c.parent < 0 ? nullptr : &w.controls[c.parent];
}

std::vector<std::string> boundVariables(const WindowDescription& w) {
    std::vector<std::string> names;
    for (const ControlDescription& c : w.controls)
        if (c.bound()) names.push_back(c.variable);
    return names;
}

// The texts of the children of the control at `parent`, in order; "-" for a separator.
std::vector<std::string> childTexts(const WindowDescription& w, int parent) {
    std::vector<std::string> texts;
    for (const ControlDescription& c : w.controls)
        if (c.parent == parent) texts.push_back(c.separator ? "-" : c.text);
    return texts;
}

TEST(PasswordForm, TabOrderPutsTheClipboardEntryBeforeItsPrompt) {
    const WindowDescription& form = window("UPDATEPASSWORDS$QUICKWINDOW");
    EXPECT_EQ(control(form, 28).kind, ControlKind::Entry);
    EXPECT_EQ(control(form, 28).variable, "ClipboardText");
    EXPECT_EQ(control(form, 29).kind, ControlKind::Prompt);
    EXPECT_EQ(control(form, 29).text, "Clipboard Contents:");
    EXPECT_LT(indexOf(form, 28), indexOf(form, 29));
    EXPECT_EQ(control(form, 28).font.colour, (rt::Rgb{0, 0, 255}));
    EXPECT_EQ(control(form, 29).font.colour, (rt::Rgb{0, 0, 128}));

    EXPECT_EQ(boundVariables(form),
              (std::vector<std::string>{"P_:Service", "P_:URL", "P_:Name", "P_:Password",
                                        "P_:ConfirmPassword", "P_:Notes", "P_:MoreNotes",
                                        "ClipboardText"}));
}

TEST(PasswordForm, TabsHoldTheirFieldsAndButtonsFollowTheirField) {
    const WindowDescription& form = window("UPDATEPASSWORDS$QUICKWINDOW");
    struct Range {
        int first, last;
        const char* tab;
    };
    for (Range r :
         {Range{2, 19, "&General"}, Range{20, 23, "&Notes"}, Range{24, 27, "&More Notes"}}) {
        for (int field = r.first; field <= r.last; ++field) {
            const ControlDescription* tab = parentOf(form, control(form, field));
            ASSERT_NE(tab, nullptr) << field;
            EXPECT_EQ(tab->kind, ControlKind::Tab);
            EXPECT_EQ(tab->text, r.tab) << field;
        }
    }
    for (int field = 28; field <= 31; ++field)
        EXPECT_EQ(control(form, field).parent, -1) << field;

    // A paste button stands right after its field, a copy button one further on.
    for (int paste : {4, 8, 12, 16, 22, 26}) {
        EXPECT_EQ(control(form, paste).text, "<");
        EXPECT_EQ(control(form, paste + 1).text, ">");
        EXPECT_TRUE(control(form, paste - 1).bound()) << paste;
        EXPECT_EQ(control(form, paste).tooltip, control(form, paste).message);
    }
    EXPECT_EQ(control(form, 16).message, "Paste Password");
    EXPECT_EQ(control(form, 27).message, "Copy More Notes");

    for (int field = 1; field <= 31; ++field) {
        const ControlDescription& c = control(form, field);
        EXPECT_EQ(c.required, field == 3 || field == 11) << field;
        EXPECT_EQ(c.password, field == 15 || field == 19) << field;
        EXPECT_EQ(c.isDefault, field == 30) << field;
    }
}

TEST(MainFrame, MenusCarryTheCommandNumbersAndThePrintSubmenu) {
    const WindowDescription& frame = window("MAIN$APPFRAME");
    ASSERT_EQ(frame.controls[0].kind, ControlKind::MenuBar);
    EXPECT_EQ(childTexts(frame, 0),
              (std::vector<std::string>{"&File", "&Edit", "&Window", "&Help"}));

    const int file = frame.controls[indexOf(frame, -1)].parent;
    EXPECT_EQ(childTexts(frame, file),
              (std::vector<std::string>{"&Passwords", "-", "Moravent &User Setup",
                                        "Print &Setup ...", "&Print", "-", "E&xit"}));
    const ControlDescription& print = control(frame, -4);
    EXPECT_EQ(print.kind, ControlKind::Menu);
    EXPECT_EQ(print.parent, file);
    EXPECT_EQ(print.message, "Print Report");
    EXPECT_EQ(childTexts(frame, indexOf(frame, -4)),
              (std::vector<std::string>{"by Service", "by URL", "by Name"}));
    for (int field : {-5, -6, -7})
        EXPECT_EQ(control(frame, field).parent, indexOf(frame, -4));

    EXPECT_EQ(
        childTexts(frame, control(frame, -9).parent),
        (std::vector<std::string>{"Cu&t", "&Copy", "&Paste", "-", "Filter Clipboard Contents"}));

    EXPECT_EQ(control(frame, -1).hotKey, rt::key::CtrlP);
    struct Action {
        int field;
        StandardAction action;
    };
    for (Action a : {Action{-3, StandardAction::PrintSetup}, Action{-8, StandardAction::Close},
                     Action{-9, StandardAction::Cut}, Action{-10, StandardAction::Copy},
                     Action{-11, StandardAction::Paste}, Action{-13, StandardAction::Tile},
                     Action{-14, StandardAction::Cascade},
                     Action{-15, StandardAction::ArrangeIcons}, Action{-1, StandardAction::None},
                     Action{-12, StandardAction::None}, Action{-16, StandardAction::None}})
        EXPECT_EQ(control(frame, a.field).action, a.action) << a.field;
    EXPECT_EQ(frame.controls[control(frame, -13).parent].action, StandardAction::WindowList);
    EXPECT_EQ(control(frame, -12).message, "Remove excess spaces and non-alphanumeric characters");
    EXPECT_EQ(frame.statusBar, (std::vector<int>{-1, 80, 120, 45}));
}

struct ReportCase {
    const char* label;
    const char* title;
    int notesCaptionY;
    int notesY;
};

TEST(PasswordListReports, BandsAndTheNotesPositionOfEachOrder) {
    for (ReportCase r : {ReportCase{"PRINTP_:KEYSERVICE$REPORT", "Passwords by Service", 500, 250},
                         ReportCase{"PRINTP_:KEYURL$REPORT", "Passwords by URL", 490, 229},
                         ReportCase{"PRINTP_:KEYNAME$REPORT", "Passwords by Name", 490, 229}}) {
        SCOPED_TRACE(r.label);
        const WindowDescription& report = window(r.label);
        EXPECT_EQ(report.x, 1000);
        EXPECT_EQ(report.y, 1720);

        std::vector<ControlKind> bands;
        for (const ControlDescription& c : report.controls)
            if (c.parent == -1) bands.push_back(c.kind);
        EXPECT_EQ(bands, (std::vector<ControlKind>{ControlKind::PageHeader, ControlKind::Detail,
                                                   ControlKind::PageFooter}));

        const int detail = indexOf(report, -1);
        EXPECT_EQ(report.controls[detail].kind, ControlKind::Detail);
        EXPECT_EQ(report.controls[detail].height, 458);
        const int header = 0;
        EXPECT_EQ(childTexts(report, header)[0], r.title);
        EXPECT_EQ(report.controls[1].font.weight, 700);
        EXPECT_EQ(childTexts(report, header).back(), "Notes");
        EXPECT_EQ(report.controls[detail - 1].y, r.notesCaptionY);

        EXPECT_EQ(boundVariables(report),
                  (std::vector<std::string>{"U_:Name", "P_:Service", "P_:URL", "P_:Name",
                                            "P_:Password", "P_:Notes"}));
        const ControlDescription& notes = control(report, 5);
        EXPECT_EQ(notes.parent, detail);
        EXPECT_EQ(notes.kind, ControlKind::Text);
        EXPECT_EQ(notes.y, r.notesY);
        EXPECT_EQ(control(report, 4).picture, "@s30") << "the whole password";

        const ControlDescription& page = control(report, 6);
        EXPECT_TRUE(page.pageNumber);
        EXPECT_EQ(page.picture, "@pPage <<<#p");
        EXPECT_EQ(report.controls[page.parent].kind, ControlKind::PageFooter);
        EXPECT_EQ(report.controls[page.parent].y, 9000);
    }
}

TEST(ReportPreview, MenusAreNumberedOneToSixteenAndTheToolBarOnTo22) {
    const WindowDescription& preview = window("REPORTPREVIEW$PREVIEW:WINDOW");
    const int bar = 0;
    ASSERT_EQ(preview.controls[bar].kind, ControlKind::MenuBar);
    for (int field = 1; field <= 16; ++field) {
        const ControlDescription& c = control(preview, field);
        const bool menu = field == 1 || field == 4 || field == 9;
        EXPECT_EQ(c.kind, menu ? ControlKind::Menu : ControlKind::MenuItem) << field;
        if (menu) {
            EXPECT_EQ(c.parent, bar) << field;  // Zoom stays usable with View disabled
        }
    }
    for (int field = 17; field <= 22; ++field)
        EXPECT_EQ(preview.controls[control(preview, field).parent].kind, ControlKind::ToolBar);

    EXPECT_EQ(
        childTexts(preview, indexOf(preview, 9)),
        (std::vector<std::string>{"No &Zoom", "-", "Page &Width", "-", "&50 Percent", "&75 Percent",
                                  "&100 Percent", "&200 Percent", "&300 Percent"}));
    for (int field = 10; field <= 16; ++field) {
        EXPECT_TRUE(control(preview, field).check) << field;
        EXPECT_TRUE(control(preview, field).bound()) << field;
    }
    EXPECT_TRUE(control(preview, 6).disabled);
    EXPECT_EQ(childTexts(preview, indexOf(preview, 4)),
              (std::vector<std::string>{"&Next Page(s)", "&Previous Page(s)", "-",
                                        "&Jump to a page", "-", "&Change Display"}));

    // Bound in description order: seven zoom flags, then the page, across and down spins.
    EXPECT_EQ(boundVariables(preview).size(), 10u);
    EXPECT_EQ(boundVariables(preview)[7], control(preview, 20).variable);
    for (int spin : {21, 22}) {
        EXPECT_EQ(control(preview, spin).low, 1);
        EXPECT_EQ(control(preview, spin).high, 10);
    }
    EXPECT_EQ(preview.alertKeys, (std::vector<int>{rt::key::PageDown, rt::key::PageUp}));
    EXPECT_EQ(preview.statusBar, (std::vector<int>{-1, 90, 70}));
    EXPECT_TRUE(preview.maximised);
}

TEST(SelectDisplay, SpinsStandInTheirGroupsAndEnterPressesOk) {
    const WindowDescription& dialog = window("PREVIEW:SELECTDISPLAY$SELECTWINDOW");
    for (int spin : {2, 3}) {
        const ControlDescription* group = parentOf(dialog, control(dialog, spin));
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->boxed);
        EXPECT_EQ(group->parent, indexOf(dialog, 1));
    }
    EXPECT_EQ(control(dialog, 4).hotKey, rt::key::Enter);
    EXPECT_EQ(control(dialog, 4).action, StandardAction::Close);
}

TEST(About, TipStandsInItsGroupAndPagingHasHotKeys) {
    const WindowDescription& about = window("ABOUT$WINDOW");
    EXPECT_EQ(control(about, 11).parent, indexOf(about, 10));
    EXPECT_EQ(control(about, 11).variable, "TIP:TipDesc");
    EXPECT_TRUE(control(about, 11).readOnly);
    EXPECT_EQ(control(about, 12).hotKey, rt::key::PageDown);
    EXPECT_EQ(control(about, 13).hotKey, rt::key::PageUp);
}

}  // namespace
}  // namespace ui
