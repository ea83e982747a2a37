#pragma once

// Mends text on its way into the value editor, typed, pasted or dropped, before it is
// stored: what the editor shows is what the word holds, and an apostrophe goes in
// escaped so that the value can be saved.

#include "MyParser.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <functional>

class QTextDocument;

// text as it goes into a value after backslashesBefore backslashes: without the
// characters that codePage cannot hold and, where escape is true, each apostrophe that
// an odd number of backslashes does not already escape given a backslash.
struct TMendedText {
    QString Text;
    // The characters taken out, each once, in the order found.
    QStringList Refused;
};
TMendedText MendValueText(const QString& text, int backslashesBefore,
                          const MyParser::TCodePage& codePage, bool escape = true);

// How many backslashes come just before position in document.
int BackslashesBefore(const QTextDocument& document, int position);

// Takes the characters that codePage cannot hold out of document's range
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
