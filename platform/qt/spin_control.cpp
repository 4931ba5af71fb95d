// Typing into a spin.
#include "platform/qt/spin_control.h"

#include <QLineEdit>

namespace rt::qt {

namespace {

// Nine digits always fit the int32 a spin holds.
constexpr int kMostDigits = 9;

}  // namespace

SpinControl::SpinControl(int digits, QWidget* parent)
    : QSpinBox(parent), m_digits(digits > 0 ? std::min(digits, kMostDigits) : kMostDigits) {
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (onTyped) onTyped();
    });
}

std::optional<int> SpinControl::typed() const {
    bool ok = false;
    const int number = text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool SpinControl::typedOutOfRange() const {
    const std::optional<int> number = typed();
    return number && (*number < minimum() || *number > maximum());
}

// Digits, after a minus sign when the range goes below zero. A number out of range is
// Intermediate: Qt keeps the spin's value and shows the text as typed.
QValidator::State SpinControl::validate(QString& text, int&) const {
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith('-') && minimum() < 0;
    const QStringView digits = QStringView(trimmed).mid(negative ? 1 : 0);
    if (digits.size() > m_digits) return QValidator::Invalid;
    for (QChar c : digits)
        if (!c.isDigit()) return QValidator::Invalid;
    if (digits.isEmpty()) return QValidator::Intermediate;
    const int number = trimmed.toInt();
    return number < minimum() || number > maximum() ? QValidator::Intermediate
                                                    : QValidator::Acceptable;
}

bool SpinControl::putBackValue() {
    if (!typedOutOfRange()) return false;
    lineEdit()->setText(textFromValue(value()));
    selectAll();
    return true;
}

void SpinControl::focusOutEvent(QFocusEvent* event) {
    putBackValue();
    QSpinBox::focusOutEvent(event);
}

}  // namespace rt::qt
