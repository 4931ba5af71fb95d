// Showing a box and ending the program when it is closed.
#include "platform/qt/fatal_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

void showAndExit(const QString& title, const std::string& text, int exitCode) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, title, fromWindows1252(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The program is ending: nothing else may be used meanwhile.
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, qApp,
                     [exitCode] { QApplication::exit(exitCode); });
    box->show();
}

}  // namespace

void showHaltBox(const std::string& text) {
    showAndExit(QStringLiteral("Halt"), text, 1);
}

void showRuntimeErrorBox(const std::string& text) {
    showAndExit(QStringLiteral("Runtime error"), text, 2);
}

}  // namespace rt::qt
