#pragma once

// The Suggestions panel: what the translation memory offers for the word shown, filled
// in as the answers come, so that typing never waits for it.

#include "MyParser.h"
#include "Suggester.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QToolButton;
class QTreeWidget;

class TSuggestionsPanel : public QWidget {
    Q_OBJECT
public:
    // The most suggestions shown, each with its shortcut Ctrl+1 ... Ctrl+5.
    static constexpr int MaxSuggestions = 5;

    explicit TSuggestionsPanel(QWidget* parent);
    ~TSuggestionsPanel() override;

    // Looks up in the database at path from now on, each wait for another process's
    // write at most busyTimeoutMs long.
    void UseMemory(const std::string& path,
                   int busyTimeoutMs = Memory::TTranslationMemory::DefaultBusyTimeoutMs);
    // Asks for what the memory offers for word, a word of local, whose English
    // counterpart is en, a word of english; empties the list without both.
    void Follow(const MyParser::TLangFiles* local, const MyParser::TLangFiles* english,
                const MyParser::TWordItem* word, const MyParser::TWordItem* en);
    // The bytes that the place-th suggestion (from 0) puts between the apostrophes of the
    // word followed; none where there is no such suggestion or its set cannot hold it.
    std::optional<std::string> Value(int place) const;
    // Says, the first time only, that the memory cannot be used and why.
    void ShowFailure(const QString& message);

signals:
    // The user asked to see every word with the English text of the word followed.
    void sameEnglishClicked();
    // A look-up failed, with the error's message.
    void failed(const QString& message);

private:
    void ShowAnswer(const Memory::TAnswer& answer);

    QTreeWidget* suggestionList;
    QToolButton* sameEnglishButton;
    QLabel* suggestionNoticeLabel;
    std::unique_ptr<Memory::TSuggester> suggester_;
    std::uint64_t asked_ = 0;
    std::string codePage_; // the followed word's set's
    std::vector<std::optional<std::string>> values_;
    bool failureShown_ = false;
};
