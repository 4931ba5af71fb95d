// PictureText: a control's variable shown through its picture, and typed text read back.
//
// Variables hold Windows-1252 bytes: text as it is, numbers as decimal digits. Without a
// picture (or with a date or time picture, whose variables this program never binds to a
// control) the text is shown and read as it is. Reading refuses text that does not fit the
// picture or holds a character Windows-1252 lacks; the caller answers with Rejected.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "runtime/picture.h"
#include "runtime/picture_locale.h"

namespace rt::qt {

class PictureText {
public:
    // An empty or malformed picture shows the text as it is.
    explicit PictureText(const std::string& picture);

    QString show(const std::string& value) const;
    std::optional<std::string> read(const QString& typed) const;
    // Whether a partly typed text can still become valid: its characters are Windows-1252 and
    // a text picture's width is not exceeded.
    bool acceptsTyping(const QString& typed) const;
    // Characters the picture displays at most; 0 when it sets no width.
    int displayWidth() const;

private:
    std::optional<Picture> m_picture;
    PictureLocale m_locale;
};

}  // namespace rt::qt
