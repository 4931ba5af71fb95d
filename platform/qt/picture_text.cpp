// Showing and reading variables through pictures.
#include "platform/qt/picture_text.h"

#include <charconv>
#include <variant>

#include "platform/qt/qt_text.h"
#include "runtime/picture_format.h"
#include "runtime/picture_input.h"
#include "text/windows1252.h"

namespace rt::qt {

namespace {

// The kinds that show() and read() convert; no picture, or one of another kind, passes the text
// through unchanged.
bool formatted(const std::optional<Picture>& picture) {
    return picture && (picture->kind == PictureKind::Text || picture->kind == PictureKind::Number ||
                       picture->kind == PictureKind::Pattern);
}

}  // namespace

PictureText::PictureText(const std::string& picture) {
    if (picture.empty()) return;
    ParseResult<Picture> parsed = parsePicture(picture);
    // A failed parse leaves m_picture empty, the same state as having no picture.
    if (parsed.ok()) m_picture = parsed.value();
}

QString PictureText::show(const std::string& value) const {
    if (!formatted(m_picture)) return fromWindows1252(value);
    if (m_picture->kind == PictureKind::Text)
        return QString::fromStdString(formatText(*m_picture, txt::utf8FromWindows1252(value)));
    // std::from_chars skips no blanks, hence the loop. It stops at the first character that is not
    // a digit and leaves number at 0 when it finds none: "  42" is formatted as 42, an empty value
    // as 0.
    std::int64_t number = 0;
    const char* begin = value.data();
    const char* end = begin + value.size();
    while (begin != end && *begin == ' ')
        ++begin;
    std::from_chars(begin, end, number);
    return QString::fromStdString(formatNumber(*m_picture, number));
}

std::optional<std::string> PictureText::read(const QString& typed) const {
    // Converting first refuses a character without a byte under every picture.
    std::optional<std::string> bytes = toWindows1252(typed);
    if (!bytes || !formatted(m_picture)) return bytes;
    ParseResult<PictureValue> value = readInput(*m_picture, typed.toStdString(), m_locale);
    if (!value.ok()) return std::nullopt;
    // A number goes back as plain decimal digits, the form show() parses; other values keep the
    // bytes as typed.
    if (const auto* number = std::get_if<std::int64_t>(&value.value()))
        return std::to_string(*number);
    return bytes;
}

bool PictureText::acceptsTyping(const QString& typed) const {
    if (!toWindows1252(typed)) return false;
    // The width counts code points, so "é" is one although UTF-8 takes two bytes.
    if (m_picture && m_picture->kind == PictureKind::Text)
        return typed.toStdU32String().size() <= static_cast<std::size_t>(m_picture->width);
    return true;
}

int PictureText::displayWidth() const {
    return m_picture ? static_cast<int>(pictureDisplayWidth(*m_picture, m_locale)) : 0;
}

}  // namespace rt::qt
