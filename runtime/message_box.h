// MessageBox: what a message box shows and which buttons it offers.
//
// Button values add up to a set (Yes/No 6, Yes/No/Cancel 70, OK/Cancel 65, Retry/Cancel 80);
// the box answers the value of the button pressed. A `|` in the text starts a new line.
#pragma once

#include <string>
#include <string_view>

namespace rt {

namespace button {
inline constexpr int Ok = 1;
inline constexpr int Yes = 2;
inline constexpr int No = 4;
inline constexpr int Retry = 16;
inline constexpr int Cancel = 64;
}  // namespace button

enum class MessageIcon { None, Information, Question, Exclamation, Hand };

struct MessageBox {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    int buttons = 0;        // a sum of button values; 0 = OK only
    int defaultButton = 0;  // 0 = the first button offered

    int offeredButtons() const noexcept { return buttons == 0 ? button::Ok : buttons; }
    bool offers(int value) const noexcept;
};

// The text as lines: each `|` becomes a line break.
std::string messageLines(std::string_view text);

}  // namespace rt
