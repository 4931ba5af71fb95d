// The splash window on Qt: its picture comes from the program's own resources, by the name the
// description gives it, and is scaled to the control's rectangle.
#include <gtest/gtest.h>

#include <QPixmap>

#include "platform/qt/image_control.h"
#include "qt_test_support.h"
#include "ui/splash_window.h"

namespace rt::qt::test {
namespace {

TEST(SplashPicture, TheNamedPictureIsAResourceScaledToItsControl) {
    Scheduler scheduler;
    QtWindowSystem system;
    OpenWindow win(system, scheduler, ui::splashWindow());
    auto* picture = qobject_cast<ImageControl*>(win.peer().widget(ui::splash::Picture));
    ASSERT_NE(picture, nullptr);
    const QPixmap shown = picture->pixmap();
    ASSERT_FALSE(shown.isNull()) << "no picture under :/images/MORAVSPL.GIF";
    EXPECT_EQ(shown.size(), QSize(540, 380));
    EXPECT_EQ(picture->naturalSize(), QSize(540, 380));
    EXPECT_EQ(picture->shownSize(), picture->size());
    EXPECT_EQ((win.peer().geometry(ui::splash::Picture)), (Rect{9, 7, 265, 186}));
}

}  // namespace
}  // namespace rt::qt::test
