// Validating typed entry text.
#include "platform/qt/input_validator.h"

namespace rt::qt {

InputValidator::InputValidator(PictureText picture, std::function<void()> refused, QObject* parent)
    : QValidator(parent), m_picture(std::move(picture)), m_refused(std::move(refused)) {}

QValidator::State InputValidator::validate(QString& input, int&) const {
    if (m_picture.acceptsTyping(input)) return Acceptable;
    if (!m_muted) m_refused();
    // Never Intermediate: a QLineEdit drops an edit judged Invalid and keeps its former text, so
    // input that half fits never shows.
    return Invalid;
}

}  // namespace rt::qt
