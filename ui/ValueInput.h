#pragma once

// The value editor, which passes text on its way in, typed, pasted or dropped, through
// the session's rule for typed text before it is stored: what the editor shows is what
// the word holds.

#include "MyParser.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <functional>

class QTextDocument;

// How many backslashes come just before position in document.
int BackslashesBefore(const QTextDocument& document, int position);

// Takes the characters that codePage cannot hold (MendTypedText, nothing escaped) out of
// document's range
// [from, from + count), which some other way of input or the program put there, as one
// step of the document's undo; the rest stays as it is. Answers the characters taken
// out.
QStringList MendInsertedRange(QTextDocument& document, int from, int count,
                              const MyParser::TCodePage& codePage);

// The value editor: typed keys and pasted or dropped text pass through its mender, so
// that what it shows never differs from what it hands on and one undo takes each input
// back whole. Without a mender it is a plain editor.
class TValueEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // Answers the mended form of text about to be inserted after backslashesBefore
    // backslashes; the characters it refused are its own to report.
    using TMender = std::function<QString(const QString& text, int backslashesBefore)>;

    explicit TValueEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    void SetMender(TMender mender) { mender_ = std::move(mender); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Inserts text mended in place of the selection; false when the mender leaves it as
    // it is, for the editor's own insertion to go on.
    bool InsertMended(const QString& text);

    TMender mender_;
};
