// Translating between Qt keys and key codes.
#include "platform/qt/key_translation.h"

#include <array>
#include <utility>

#include "platform/qt/qt_text.h"
#include "runtime/key_codes.h"

namespace rt::qt {

namespace {

// Flags added to a virtual-key number, which fits in the low byte: Tab gives 109h alone and 209h
// with Ctrl. keySequenceOf() splits a code at that byte, so both flags must stay clear of it.
constexpr int kNamed = 0x100;
constexpr int kCtrl = 0x200;

// Named keys: Qt key and Windows virtual-key number.
constexpr std::array<std::pair<int, int>, 20> kNamedKeys{{
    {Qt::Key_Tab, 0x09},    {Qt::Key_Backtab, 0x09},  {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},  {Qt::Key_Escape, 0x1B},   {Qt::Key_Backspace, 0x08},
    {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},   {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},  {Qt::Key_Down, 0x28},     {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E}, {Qt::Key_Space, 0x20},    {Qt::Key_F1, 0x70},
    {Qt::Key_F2, 0x71},     {Qt::Key_F3, 0x72},
}};

int virtualKeyOf(int qtKey) {
    for (auto [key, vk] : kNamedKeys)
        if (key == qtKey) return vk;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same numbers as 'A'-'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    return 0;
}

}  // namespace

// Ctrl is settled first, from the key and not its text, so Ctrl+A gives 241h whatever the event's
// text is.
int keyCodeOf(const QKeyEvent& event) {
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    const int vk = virtualKeyOf(event.key());
    if (ctrl && vk != 0) return kCtrl + vk;
    const bool letterOrDigit = (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) ||
                               (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9);
    // Letters, digits and Space go on to the event's text, which carries case and layout: the A
    // key gives 61h for "a" and 41h for "A".
    if (!letterOrDigit && vk != 0 && event.key() != Qt::Key_Space) return kNamed + vk;
    const std::optional<std::string> typed = toWindows1252(event.text());
    // The cast keeps codes above 7Fh positive where char is signed: E9h would otherwise read as
    // -23 and fail the test.
    if (typed && typed->size() == 1 && static_cast<unsigned char>((*typed)[0]) >= 0x20)
        return static_cast<unsigned char>((*typed)[0]);
    return vk != 0 ? kNamed + vk : 0;
}

int mouseCodeOf(const QMouseEvent& event) {
    switch (event.button()) {
        case Qt::LeftButton:
            return event.type() == QEvent::MouseButtonDblClick ? key::MouseLeftDouble
                                                               : key::MouseLeft;
        case Qt::RightButton:
            return key::MouseRight;
        default:
            return 0;
    }
}

QKeySequence keySequenceOf(int code) {
    const int modifier = code & ~0xFF;
    const int vk = code & 0xFF;
    int qtKey = 0;
    // The first match wins where two keys share a number, so 09h gives Tab, not Backtab, and 0Dh
    // gives Return, not Enter.
    for (auto [key, number] : kNamedKeys)
        if (number == vk && qtKey == 0) qtKey = key;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) qtKey = vk;
    // A typed character's code has no flag, so 41h gives no sequence while 241h gives Ctrl+A.
    if (qtKey == 0 || (modifier != kNamed && modifier != kCtrl)) return {};
    return QKeySequence(modifier == kCtrl ? QKeyCombination(Qt::ControlModifier, Qt::Key(qtKey))
                                          : QKeyCombination(Qt::Key(qtKey)));
}

}  // namespace rt::qt
