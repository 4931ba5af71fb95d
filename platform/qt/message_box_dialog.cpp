// Building and showing a message box.
#include "platform/qt/message_box_dialog.h"

#include <QPushButton>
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
    dialog->show();
    return dialog;
}

}  // namespace rt::qt
