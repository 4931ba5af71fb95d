// Refusing input before it reaches a text control's document.
#include "platform/qt/memo_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

// The text a key press inserts, as QPlainTextEdit decides it: Enter inserts a line break, and a
// key whose text is printable (or a tab) inserts that text unless Ctrl makes it a command. Null
// for keys that insert nothing: movement, deletion, and commands such as Ctrl+V, whose text
// comes through insertFromMimeData().
QString insertedBy(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return QStringLiteral("\n");
    const QString text = event.text();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (text.isEmpty() || modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return {};
    if (text.front().category() == QChar::Other_Control && text.front() != u'\t') return {};
    return text;
}

}  // namespace

MemoEdit::MemoEdit(int size, QWidget* parent) : QPlainTextEdit(parent), m_size(size) {}

bool MemoEdit::takes(const QString& inserted) {
    // Every Windows-1252 character is one UTF-16 unit, and the document counts a line break as
    // one character, as the variable holds it.
    const QTextCursor cursor = textCursor();
    const qsizetype kept =
        document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    const bool fits = toWindows1252(inserted) && (m_size <= 0 || kept + inserted.size() <= m_size);
    if (!fits && onRefused) onRefused();
    return fits;
}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    const QString inserted = isReadOnly() ? QString() : insertedBy(*event);
    if (inserted.isNull() || takes(inserted))
        QPlainTextEdit::keyPressEvent(event);
    else
        event->accept();
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly() || event->commitString().isEmpty() || takes(event->commitString()))
        QPlainTextEdit::inputMethodEvent(event);
    else
        event->accept();
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || takes(source->text())) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace rt::qt
