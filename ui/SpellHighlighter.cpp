/*
 * Colours the parts of a text that a translation must keep and underlines its misspelled words,
 * one block at a time. SetSpeller and SetEnglish store what the spelling pass depends on and
 * repaint only on a change. highlightBlock colours the tokens first and adds the underlines
 * second, so the second pass has to preserve the formats of the first.
 */
#include "SpellHighlighter.h"

#include "SpellChecks.h"
#include "Tokenizer.h"

namespace {

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

} // namespace

TSpellHighlighter::TSpellHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    markup_.setForeground(MarkupColour());
}

QColor TSpellHighlighter::MarkupColour() {
    return QColor(0, 112, 160);
}

void TSpellHighlighter::SetSpeller(const Spelling::TSpeller* speller) {
    // Compares addresses only; after words are accepted into the same speller the caller has to
    // call rehighlight.
    if (speller != speller_) {
        speller_ = speller;
        rehighlight();
    }
}

void TSpellHighlighter::SetEnglish(const QString& english) {
    std::u16string text(View(english));
    if (text != english_) {
        english_ = std::move(text);
        // The English text matters to the misspellings alone, so without a speller there is
        // nothing to repaint.
        if (speller_) {
            rehighlight();
        }
    }
}

void TSpellHighlighter::highlightBlock(const QString& text) {
    const std::u16string_view view = View(text);
    for (const Spelling::TToken& token : Spelling::Tokenize(view)) {
        switch (token.Kind) {
        case Spelling::TTokenKind::Placeholder:
        case Spelling::TTokenKind::Tag:
        case Spelling::TTokenKind::Entity:
        case Spelling::TTokenKind::Escape:
            setFormat(static_cast<int>(token.Start), static_cast<int>(token.Length), markup_);
            break;
        case Spelling::TTokenKind::Word:
            // The escaped apostrophe of "l\'équipe" is kept as much as one between words.
            for (std::size_t i = token.Start; i + 1 < token.Start + token.Length; ++i) {
                if (view[i] == u'\\' && view[i + 1] == u'\'') {
                    setFormat(static_cast<int>(i), 2, markup_);
                }
            }
            break;
        default:
            break;
        }
    }
    if (!speller_) {
        return;
    }
    for (const Spelling::TMisspelling& m : Spelling::Misspellings(*speller_, view, english_)) {
        // Over the colour of an escape inside the word ("n\'avez"), character by character.
        for (std::size_t i = m.Start; i < m.Start + m.Length; ++i) {
            // setFormat replaces the whole format, so the present one is read back and the
            // underline added to it.
            QTextCharFormat underlined = format(static_cast<int>(i));
            underlined.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            underlined.setUnderlineColor(Qt::red);
            setFormat(static_cast<int>(i), 1, underlined);
        }
    }
}
