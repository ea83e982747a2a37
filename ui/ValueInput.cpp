#include "ValueInput.h"

#include "ScreenText.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

bool Holds(const MyParser::TCodePage& codePage, const QString& text) {
    try {
        FromScreen(codePage, text);
        return true;
    } catch (const MyParser::EEncodingError&) {
        return false;
    }
}

} // namespace

TMendedText MendValueText(const QString& text, int backslashesBefore,
                          const MyParser::TCodePage& codePage, bool escape) {
    TMendedText mended;
    mended.Text.reserve(text.size() + 2);
    // One look at the whole text first: a paste that fits is the usual case.
    const bool allHeld = Holds(codePage, text);
    int backslashes = backslashesBefore;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (!allHeld && !Holds(codePage, character)) {
            if (!mended.Refused.contains(character)) {
                mended.Refused << character;
            }
            continue;
        }
        if (escape && character == QLatin1String("'") && backslashes % 2 == 0) {
            mended.Text += QLatin1Char('\\');
        }
        mended.Text += character;
        backslashes = character == QLatin1String("\\") ? backslashes + 1 : 0;
    }
    return mended;
}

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
    const TMendedText mended = MendValueText(inserted, 0, codePage, false);
    if (mended.Text != inserted) {
        cursor.joinPreviousEditBlock();
        cursor.insertText(mended.Text);
        cursor.endEditBlock();
    }
    return mended.Refused;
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
