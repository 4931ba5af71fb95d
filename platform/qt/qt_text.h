// Text at the widget boundary. Variables and description texts are Windows-1252 bytes; widgets
// hold QString. Every byte has a character, so showing never fails; reading back fails for a
// character that Windows-1252 has no byte for, and the caller refuses such input.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace rt::qt {

QString fromWindows1252(std::string_view bytes);

// The text as Windows-1252 bytes; nullopt when a character has no byte.
std::optional<std::string> toWindows1252(const QString& text);

// The text as Windows-1252 bytes with the characters that have no byte left out.
std::string toWindows1252Lossy(const QString& text);

}  // namespace rt::qt
