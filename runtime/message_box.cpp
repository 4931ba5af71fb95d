// Message box buttons and text lines.
#include "runtime/message_box.h"

#include <algorithm>

namespace rt {

bool MessageBox::offers(int value) const noexcept {
    const int all[] = {button::Ok, button::Yes, button::No, button::Retry, button::Cancel};
    // Testing bits alone would accept sums: 6 overlaps a Yes/No set but is no single button. With
    // buttons 0, offeredButtons() makes Ok the one match.
    return std::find(std::begin(all), std::end(all), value) != std::end(all) &&
           (offeredButtons() & value) != 0;
}

std::string messageLines(std::string_view text) {
    std::string lines(text);
    std::replace(lines.begin(), lines.end(), '|', '\n');
    return lines;
}

}  // namespace rt
