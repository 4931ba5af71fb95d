// The system clipboard through the Qt window system: a secret carries the hint that keeps it
// out of clipboard managers' history, a plain text does not, and an empty text empties it; other
// programs' characters that Windows-1252 lacks are left out. What the program reads back is the
// contract's (window_system_contract.h).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/qt_window_system.h"

namespace rt::qt::test {
namespace {

TEST(QtClipboard, ASecretIsMarkedForClipboardManagers) {
    QtWindowSystem system;
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");

    system.setClipboardText("s3cr\xe9t", ClipboardContent::Secret);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(hint), QByteArray("secret"));
    EXPECT_EQ(data->text(), QString::fromUtf8("s3cr\u00e9t"));

    system.setClipboardText("user name");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(hint));

    system.setClipboardText("s3cret", ClipboardContent::Secret);
    system.setClipboardText("", ClipboardContent::Secret);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// Characters Windows-1252 lacks cannot reach the program's text: they are left out, never
// turned into question marks.
TEST(QtClipboard, CharactersOutsideWindows1252AreLeftOut) {
    QtWindowSystem system;
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Web\U0001F600mail \u4E2D\u20AC5"));
    EXPECT_EQ(system.clipboardText(),
              "Webmail \x80"
              "5");
}

}  // namespace
}  // namespace rt::qt::test
