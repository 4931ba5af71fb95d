// Conversions between Windows-1252 bytes and QString, through UTF-8.
#include "platform/qt/qt_text.h"

#include <QList>

#include "text/windows1252.h"

namespace rt::qt {

QString fromWindows1252(std::string_view bytes) {
    return QString::fromStdString(txt::utf8FromWindows1252(bytes));
}

std::optional<std::string> toWindows1252(const QString& text) {
    txt::Windows1252Text converted = txt::windows1252FromUtf8(text.toStdString());
    if (!converted.ok()) return std::nullopt;
    return std::move(converted.bytes);
}

std::string toWindows1252Lossy(const QString& text) {
    std::string bytes;
    // A character at a time, a surrogate pair (an emoji, say) as one: half of one would
    // become a question mark.
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        std::optional<std::string> one = toWindows1252(QString::fromUcs4(&c, 1));
        if (one) bytes += *one;
    }
    return bytes;
}

}  // namespace rt::qt
