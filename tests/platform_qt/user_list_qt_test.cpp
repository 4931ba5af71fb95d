// The user list on the Qt window system: real key presses and a real scroll-bar drag drive
// the page-loaded list of a Users file of 40 users.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <string>

#include "base/data_files.h"
#include "base/text_field.h"
#include "browse/user_lists.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "runtime/runtime.h"
#include "tests/support/temp_dir.h"
#include "ui/update_browse_controls.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace rt::qt::test {
namespace {

namespace field = ui::update_browse;

const travoken::OwnerPasswords kOwners{"passwords owner", "users owner"};

// "User 10" to "User 49": names that sort as their numbers do.
void addUsers(const std::filesystem::path& directory) {
    app::DataFiles files(kOwners, directory);
    const vtx::Declaration& users = files.declaration(app::DataFile::Users);
    vtx::TableHandle table(users, files.registry(), directory);
    ASSERT_EQ(table.create(), vtx::kOk);
    ASSERT_EQ(table.open(), vtx::kOk);
    for (int i = 10; i < 50; ++i) {
        table.buffer().image.assign(users.fields.front().elementSize, ' ');
        app::TextField(table.buffer(), users, travoken::users::kName)
            .set("User " + std::to_string(i));
        ASSERT_EQ(table.add(), vtx::kOk);
    }
}

std::string highlighted(ListControl& list) {
    QTreeWidgetItem* item = list.view().topLevelItem(list.selectedLine() - 1);
    return item ? item->text(0).trimmed().toStdString() : std::string();
}

TEST(UserListQt, KeysAndTheScrollBarDriveThePage) {
    vtx::test::TempDir data;
    vtx::test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(addUsers(data.path()));
    QtWindowSystem system;
    Runtime runtime(system);
    system.drive(runtime.scheduler());
    app::installDataFiles(runtime, kOwners, data.path());
    runtime.start(browse::BrowseUsers);

    ASSERT_TRUE(QTest::qWaitFor([&] { return system.find("BROWSEUSERS$QUICKWINDOW"); }, 5000));
    QtWindow& win = *system.find("BROWSEUSERS$QUICKWINDOW");
    auto& list = static_cast<ListControl&>(win.list(field::List));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.rowCount() > 0; }, 5000));
    const int lines = list.rowCount();
    ASSERT_GE(lines, 3);
    ASSERT_LT(lines, 40) << "the page holds what the list shows, not the file";
    EXPECT_EQ(highlighted(list), "User 10");

    QTest::keyClick(&list.view(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(list) == "User 11"; }, 5000));
    QTest::keyClick(&list.view(), Qt::Key_PageDown);
    const std::string afterPage = "User " + std::to_string(11 + lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(list) == afterPage; }, 5000))
        << highlighted(list);

    // The thumb dragged to the bottom shows the last page with its last row highlighted.
    list.scrollBar().setSliderDown(true);
    list.scrollBar().setValue(100);
    list.scrollBar().setSliderDown(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(list) == "User 49"; }, 5000))
        << highlighted(list);
    EXPECT_EQ(list.rowCount(), lines);

    QTest::keyClick(&list.view(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(list) == "User 10"; }, 5000))
        << highlighted(list);

    // The locator: "v" sorts after every name, so the last page shows with its last row.
    QTest::keyClick(&list.view(), Qt::Key_V);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(list) == "User 49"; }, 5000))
        << highlighted(list);

    QTest::mouseClick(win.widget(field::Close), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.threadCount() == 0; }, 5000));
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace rt::qt::test
