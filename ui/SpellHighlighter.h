#pragma once

// The marks of an editor's text: placeholders, HTML tags and entities and PHP escapes
// in a colour of their own, so that the translator sees what must be kept, and the
// misspelled words underlined with a red wavy line.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <string>

namespace Spelling {
class TSpeller;
}

class TSpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TSpellHighlighter(QTextDocument* document);

    // The spell checker of the words from now on; none to underline nothing. It must
    // outlive its use here.
    void SetSpeller(const Spelling::TSpeller* speller);
    // The English text of the word shown, whose words are taken as they stand.
    void SetEnglish(const QString& english);
    // The colour of the marks that must be kept.
    static QColor MarkupColour();

protected:
    // Only the block that changed comes here, so typing checks the words of one block.
    void highlightBlock(const QString& text) override;

private:
    const Spelling::TSpeller* speller_ = nullptr;
    std::u16string english_;
    QTextCharFormat markup_;
};
