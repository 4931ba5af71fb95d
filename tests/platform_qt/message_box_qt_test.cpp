// Message boxes on real widgets: a caption longer than the box's text is not cut in the
// title bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include "platform/qt/message_box_dialog.h"

namespace rt::qt::test {
namespace {

TEST(QtMessageBox, ABoxIsWideEnoughForItsCaption) {
    struct Case {
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"Cannot Save Changes", "Passwords do not match."},
        {"Record Update Error", "?"},
    };
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        MessageBox box;
        box.caption = c.caption;
        box.text = c.text;
        QMessageBox* shown = showMessageBox(box, nullptr, [](int) {});
        QApplication::processEvents();
        // Beside the caption, a window manager's title bar holds the window's icon and two or
        // three buttons.
        EXPECT_GE(shown->width(), QFontMetrics(title).horizontalAdvance(c.caption) + 120);
        delete shown;
    }
}

}  // namespace
}  // namespace rt::qt::test
