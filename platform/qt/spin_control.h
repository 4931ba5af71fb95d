// SpinControl: the widget of a spin. The user may type any number of up to the picture's
// digits, also one beyond the spin's range: such a number is not taken as the spin's value, and
// the window reports it (as refused) when the user leaves the spin or presses Enter, so that
// its procedure decides what the spin then holds. Qt's own spin box would refuse the typing or
// clamp the number silently.
#pragma once

#include <QSpinBox>
#include <functional>
#include <optional>

namespace rt::qt {

class SpinControl : public QSpinBox {
    Q_OBJECT

public:
    // `digits`: the most the user may type; 0 for no limit but the number's.
    SpinControl(int digits, QWidget* parent);

    // The number the spin's text holds, whether or not in range; nullopt when it holds none.
    std::optional<int> typed() const;
    // Whether the text holds a number outside the spin's range.
    bool typedOutOfRange() const;
    // Shows the spin's value again in place of a number out of range; true when it did.
    bool putBackValue();

    // Called when the user edits the text.
    std::function<void()> onTyped;

protected:
    QValidator::State validate(QString& text, int& position) const override;
    // Leaving the spin with a number out of range shows the spin's value again: Qt would
    // otherwise correct the number and report a change. The window has heard of the number
    // already (its event filter sees the event first).
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_digits;
};

}  // namespace rt::qt
