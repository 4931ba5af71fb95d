// The browse engine on a list of users: paging and scrolling at the ends of the file, the
// thumb, the locator, the update buttons through a form, resizing, and a highlighted record
// that another program deleted or renamed meanwhile.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/key_codes.h"
#include "tests/browse/user_list_fixture.h"

namespace browse::test {
namespace {

using rt::EventKind;

struct Case {
    const char* name;
    int users;
    int visible;
    std::function<void(class EngineCase&)> act;
    std::string page;  // after the action
    std::string highlighted;
    bool scrollBar;
};

class EngineCase : public UserListTest, public testing::WithParamInterface<Case> {
public:
    using UserListTest::alertKey;
    using UserListTest::dragThumb;
    using UserListTest::highlight;
    using UserListTest::m_form;
    using UserListTest::press;
    using UserListTest::send;
    using UserListTest::setVisible;
};

void repeat(EngineCase& t, int times, EventKind kind) {
    for (int i = 0; i < times; ++i)
        t.send(kind);
}

const Case kCases[] = {
    {"FewerRowsThanLinesPageDown", 4, 10, [](EngineCase& t) { t.send(EventKind::PageDown); },
     "Anna,Bert,Cleo,Dirk", "Dirk", false},
    {"FewerRowsThanLinesScrollDownPastTheEnd", 4, 10,
     [](EngineCase& t) { repeat(t, 6, EventKind::ScrollDown); }, "Anna,Bert,Cleo,Dirk", "Dirk",
     false},
    {"ScrollUpAtTheFirstRecord", 13, 5, [](EngineCase& t) { t.send(EventKind::ScrollUp); },
     "Anna,Bert,Cleo,Dirk,Emma", "Anna", true},
    {"ScrollDownOnTheLastLineShiftsThePage", 13, 5,
     [](EngineCase& t) {
         t.highlight(5);
         t.send(EventKind::ScrollDown);
     },
     "Bert,Cleo,Dirk,Emma,Finn", "Finn", true},
    {"ScrollDownAtTheLastRecord", 13, 5,
     [](EngineCase& t) {
         t.send(EventKind::ScrollBottom);
         t.send(EventKind::ScrollDown);
     },
     "Iris,Jack,Kate,Lars,Mona", "Mona", true},
    {"PageDownKeepsTheLine", 13, 5,
     [](EngineCase& t) {
         t.highlight(2);
         t.send(EventKind::PageDown);
     },
     "Finn,Gina,Hugo,Iris,Jack", "Gina", true},
    {"PageDownWithThreeLeftOnTenLines", 13, 10,
     [](EngineCase& t) {
         t.highlight(3);
         t.send(EventKind::PageDown);
     },
     "Dirk,Emma,Finn,Gina,Hugo,Iris,Jack,Kate,Lars,Mona", "Mona", true},
    {"PageUpAtTheStart", 13, 5,
     [](EngineCase& t) {
         t.highlight(3);
         t.send(EventKind::PageUp);
     },
     "Anna,Bert,Cleo,Dirk,Emma", "Anna", true},
    {"PageUpFromTheLastPage", 13, 5,
     [](EngineCase& t) {
         t.send(EventKind::ScrollBottom);
         t.send(EventKind::PageUp);
     },
     "Dirk,Emma,Finn,Gina,Hugo", "Hugo", true},
    {"ScrollBottom", 13, 5, [](EngineCase& t) { t.send(EventKind::ScrollBottom); },
     "Iris,Jack,Kate,Lars,Mona", "Mona", true},
    {"ScrollTopAfterScrollBottom", 13, 5,
     [](EngineCase& t) {
         t.send(EventKind::ScrollBottom);
         t.send(EventKind::ScrollTop);
     },
     "Anna,Bert,Cleo,Dirk,Emma", "Anna", true},
    {"ThumbAt0", 13, 5,
     [](EngineCase& t) {
         t.send(EventKind::ScrollBottom);
         t.dragThumb(0);
     },
     "Anna,Bert,Cleo,Dirk,Emma", "Anna", true},
    {"ThumbAt1", 13, 5,
     [](EngineCase& t) {
         t.send(EventKind::ScrollBottom);
         t.dragThumb(1);
     },
     "Anna,Bert,Cleo,Dirk,Emma", "Anna", true},
    // Step 50 between ANNA and MONA (base 27 over the letters) is GMIX.
    {"ThumbAt50", 13, 5, [](EngineCase& t) { t.dragThumb(50); }, "Hugo,Iris,Jack,Kate,Lars", "Hugo",
     true},
    {"ThumbAt100", 13, 5, [](EngineCase& t) { t.dragThumb(100); }, "Iris,Jack,Kate,Lars,Mona",
     "Mona", true},
    {"ThumbOnASingleRecord", 1, 5, [](EngineCase& t) { t.dragThumb(50); }, "Anna", "Anna", false},
    {"LocatorIgnoresCase", 13, 5, [](EngineCase& t) { t.alertKey('g'); },
     "Gina,Hugo,Iris,Jack,Kate", "Gina", true},
    {"LocatorBeyondTheLastRecord", 13, 5, [](EngineCase& t) { t.alertKey('z'); },
     "Iris,Jack,Kate,Lars,Mona", "Mona", true},
    {"LocatorNearTheEndFillsThePage", 13, 5, [](EngineCase& t) { t.alertKey('L'); },
     "Iris,Jack,Kate,Lars,Mona", "Lars", true},
    {"SpaceDoesNotMove", 13, 5,
     [](EngineCase& t) {
         t.highlight(3);
         t.alertKey(' ');
     },
     "Anna,Bert,Cleo,Dirk,Emma", "Cleo", true},
    {"DeleteHighlightsTheNextRow", 13, 5,
     [](EngineCase& t) {
         t.highlight(2);
         t.press(field::Delete);
     },
     "Anna,Cleo,Dirk,Emma,Finn", "Cleo", true},
    {"DeleteTheLastRow", 4, 10,
     [](EngineCase& t) {
         t.highlight(4);
         t.alertKey(rt::key::Delete);
     },
     "Anna,Bert,Cleo", "Cleo", false},
    {"InsertLandsOnTheTopLine", 13, 5,
     [](EngineCase& t) {
         t.m_form.name = "Hank";
         t.alertKey(rt::key::Insert);
     },
     "Hank,Hugo,Iris,Jack,Kate", "Hank", true},
    {"InsertNearTheEndEndsThePageThere", 13, 5,
     [](EngineCase& t) {
         t.m_form.name = "Zoe";
         t.press(field::Insert);
     },
     "Jack,Kate,Lars,Mona,Zoe", "Zoe", true},
    {"InsertIntoAnEmptyFile", 0, 5,
     [](EngineCase& t) {
         t.m_form.name = "Anna";
         t.alertKey(rt::key::Insert);
     },
     "Anna", "Anna", false},
    {"ChangeMovesTheRecordToTheTop", 13, 5,
     [](EngineCase& t) {
         t.m_form.name = "Iggy";
         t.highlight(2);
         t.alertKey(rt::key::CtrlEnter);
     },
     "Iggy,Iris,Jack,Kate,Lars", "Iggy", true},
    {"CancelledChangeKeepsThePage", 13, 5,
     [](EngineCase& t) {
         t.m_form.completes = false;
         t.highlight(4);
         t.press(field::Change);
     },
     "Anna,Bert,Cleo,Dirk,Emma", "Dirk", true},
    {"ResizeFillsTheLargerPageFromTheHighlight", 13, 5,
     [](EngineCase& t) {
         t.highlight(3);
         t.setVisible(8);
     },
     "Cleo,Dirk,Emma,Finn,Gina,Hugo,Iris,Jack", "Cleo", true},
    {"ResizeNearTheEndTopsUpTheFirstRows", 13, 5,
     [](EngineCase& t) {
         t.send(EventKind::ScrollBottom);
         t.setVisible(8);
     },
     "Finn,Gina,Hugo,Iris,Jack,Kate,Lars,Mona", "Mona", true},
    {"ShrinkingKeepsTheHighlightedRecord", 13, 8,
     [](EngineCase& t) {
         t.highlight(7);
         t.setVisible(3);
     },
     "Gina,Hugo,Iris", "Gina", true},
};

TEST_P(EngineCase, PageAndHighlight) {
    const Case& c = GetParam();
    seed(c.users);
    open(c.visible);
    c.act(*this);
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(highlighted(), c.highlighted);
    EXPECT_EQ(rows().scrollBarShown(), c.scrollBar);
    EXPECT_LE(static_cast<int>(rows().rows().size()), rows().visibleRows());
    EXPECT_EQ(m_windows.openMessages(), 0u) << "no notice is expected";
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& tested) {
                             return tested.param.name;
                         });

}  // namespace
}  // namespace browse::test
