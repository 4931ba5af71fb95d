// MemoEdit: the editor of a text control. Input that the control's variable cannot hold, text
// beyond its size or a character Windows-1252 lacks, is refused before it reaches the document:
// typed keys, input-method text, pastes and drops alike. A refusal leaves the text, the caret
// and the undo history as they were and calls onRefused; what the editor held is never lost.
#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace rt::qt {

class MemoEdit : public QPlainTextEdit {
public:
    // A size of 0 sets no limit on the length.
    MemoEdit(int size, QWidget* parent);

    std::function<void()> onRefused;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether the text fits with `inserted` in place of the selection; calls onRefused if not.
    bool takes(const QString& inserted);

    int m_size;
};

}  // namespace rt::qt
