// Building and showing a message box.
#include "platform/qt/message_box_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <array>
#include <utility>

#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

constexpr std::array<std::pair<int, QMessageBox::StandardButton>, 5> kButtons{{
    {button::Ok, QMessageBox::Ok},
    {button::Yes, QMessageBox::Yes},
    {button::No, QMessageBox::No},
    {button::Retry, QMessageBox::Retry},
    {button::Cancel, QMessageBox::Cancel},
}};

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Hand:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A window manager elides a caption that does not fit its title bar beside the window's icon
// and buttons, and Qt leaves a box only 50 pixels for those. The box is made wide enough for
// its caption in bold and six title-bar heights: the icon, three buttons and the gaps.
void makeRoomForCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 6 * titleBar;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QMessageBox* showMessageBox(const MessageBox& box, QWidget* parent,
                            std::function<void(int)> answered) {
    auto* dialog =
        new QMessageBox(iconOf(box.icon), fromWindows1252(box.caption),
                        fromWindows1252(messageLines(box.text)), QMessageBox::NoButton, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    bool first = true;
    for (auto [value, standard] : kButtons) {
        if (!box.offers(value)) continue;
        QPushButton* added = dialog->addButton(standard);
        if (value == box.defaultButton || (box.defaultButton == 0 && first))
            dialog->setDefaultButton(standard);
        first = false;
        QObject::connect(added, &QPushButton::clicked, dialog,
                         [answered, value] { answered(value); });
    }
    makeRoomForCaption(*dialog);
    dialog->show();
    return dialog;
}

}  // namespace rt::qt
