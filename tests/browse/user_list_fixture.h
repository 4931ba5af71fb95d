// A fixture for the browse engine's tests: the program's fixture with a Users file that
// another program fills, and the user list of tests/browse/user_list.h driven through its
// headless window.
#pragma once

#include <string>
#include <vector>

#include "base/text_field.h"
#include "data/data_dictionary.h"
#include "tests/base/program_fixture.h"
#include "tests/browse/user_list.h"
#include "ui/update_browse_controls.h"
#include "vtx/store_registry.h"

namespace browse::test {

namespace field = ui::update_browse;

// Names in key order.
inline const std::vector<std::string> kNames = {"Anna", "Bert", "Cleo", "Dirk", "Emma",
                                                "Finn", "Gina", "Hugo", "Iris", "Jack",
                                                "Kate", "Lars", "Mona"};

class UserListTest : public app::test::ProgramTest {
protected:
    void seed(int users) {
        ASSERT_EQ(m_users.create(), vtx::kOk);
        ASSERT_EQ(m_users.open(), vtx::kOk);
        for (int i = 0; i < users; ++i) {
            setName(kNames[i]);
            ASSERT_EQ(m_users.add(), vtx::kOk);
        }
    }

    // Opens the list showing `visible` lines: the first display, then a resize to that height.
    void open(int visible) {
        start([this](rt::ThreadContext& ctx) { return RunUserList(ctx, &m_form); });
        ASSERT_NE(win(), nullptr);
        setVisible(visible);
    }

    void setVisible(int visible) {
        win()->list(field::List).setVisibleRows(visible);
        win()->resize(200, 121);
        run();
    }

    rt::headless::HeadlessWindow* win() const { return window("BROWSEUSERS$QUICKWINDOW"); }
    rt::headless::HeadlessList& rows() const { return win()->list(field::List); }

    // The names the list shows, joined by commas.
    std::string page() const {
        std::string shown;
        for (const auto& row : rows().rows())
            shown += (shown.empty() ? "" : ",") + row.at(0);
        return shown;
    }
    std::string highlighted() const {
        const int line = rows().selectedLine();
        return line == 0 ? "" : rows().rows().at(line - 1).at(0);
    }

    void send(rt::EventKind kind) {
        ASSERT_TRUE(win()->send({kind, field::List}));
        run();
    }
    void alertKey(int key) {
        ASSERT_TRUE(win()->send({rt::EventKind::AlertKey, field::List, key}));
        run();
    }
    void highlight(int line) {
        ASSERT_TRUE(win()->highlight(field::List, line));
        run();
    }
    void press(int button) {
        ASSERT_TRUE(win()->press(button));
        run();
    }
    void dragThumb(int position) {
        rows().setThumb(position);
        send(rt::EventKind::ScrollDrag);
    }

    // Another program's writes to the Users file.
    void setName(const std::string& name) {
        app::TextField(m_users.buffer(), dataFiles().declaration(app::DataFile::Users),
                       travoken::users::kName)
            .set(name);
    }
    void findUser(const std::string& name) {
        setName(name);
        ASSERT_EQ(m_users.getByKey(travoken::users::kKeyName), vtx::kOk) << name;
    }

    FormScript m_form;
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_users{dataFiles().declaration(app::DataFile::Users), m_otherProgram,
                             m_data.path()};
};

}  // namespace browse::test
