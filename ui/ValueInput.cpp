#include "ValueInput.h"

#include "TypedText.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

int BackslashesBefore(const QTextDocument& document, int position) {
    int backslashes = 0;
    while (position > 0 && document.characterAt(position - 1) == QLatin1Char('\\')) {
        --position;
        ++backslashes;
    }
    return backslashes;
}

QStringList MendInsertedRange(QTextDocument& document, int from, int count,
                              const MyParser::TCodePage& codePage) {
    // The document's last position is the end of its last block, which holds nothing.
    const int end = std::min(from + count, document.characterCount() - 1);
    if (from < 0 || end <= from) {
        return {};
    }
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Block separators read as U+2029; every code page holds a line break.
    QString inserted = cursor.selectedText();
    inserted.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const Session::TMendedText mended =
        Session::MendTypedText(inserted.toStdU16String(), 0, codePage, false);
    const QString text = QString::fromStdU16String(mended.Text);
    if (text != inserted) {
        cursor.joinPreviousEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
    }
    QStringList refused;
    for (const std::u16string& character : mended.Refused) {
        refused << QString::fromStdU16String(character);
    }
    return refused;
}

bool TValueEdit::InsertMended(const QString& text) {
    if (!mender_ || isReadOnly()) {
        return false;
    }
    QTextCursor cursor = textCursor();
    const QString mended = mender_(text, BackslashesBefore(*document(), cursor.selectionStart()));
    if (mended == text) {
        return false;
    }
    // An input that loses every character changes nothing, not even the selection.
    if (!mended.isEmpty()) {
        cursor.insertText(mended);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    return true;
}

void TValueEdit::keyPressEvent(QKeyEvent* event) {
    // The keys that the editor itself would type as text; shortcuts and keys that
    // edit or move pass on.
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool typed = !text.isEmpty() && text[0].isPrint() &&
                       (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier));
    if (typed && InsertMended(text)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TValueEdit::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText()) {
        QString text = source->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (InsertMended(text)) {
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
