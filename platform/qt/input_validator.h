// InputValidator: refuses typing that an entry cannot hold. A character outside
// Windows-1252, or text longer than a text picture's width, leaves the entry's text as it
// was (a paste that does not fit is refused whole) and reports the refusal, on which the
// window beeps; nothing is ever silently replaced, cut or emptied.
#pragma once

#include <QValidator>
#include <functional>

#include "platform/qt/picture_text.h"

namespace rt::qt {

class InputValidator : public QValidator {
public:
    InputValidator(PictureText picture, std::function<void()> refused, QObject* parent);

    State validate(QString& input, int& position) const override;

    // While muted, a refusal is not reported (the program itself is setting the text).
    void setMuted(bool muted) noexcept { m_muted = muted; }

private:
    PictureText m_picture;
    std::function<void()> m_refused;
    bool m_muted = false;
};

}  // namespace rt::qt
