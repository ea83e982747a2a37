#pragma once

// The step of the history that a mark the set stores for a word makes: a review mark, a
// finding dismissed.

#include "EditSession.h"

#include <functional>
#include <utility>

namespace Session {

// A mark given to a word, and the set marked modified with it: Undo puts back the mark
// and Redo the mark as it was given, each leaving the set modified unless it is then as
// its folder holds it.
template <class TMark> class TMarkChange : public TEditCommand {
public:
    // Stores mark, as before or after, for word among the set's marks.
    using TPut = std::function<void(MyParser::TReviewMarks&, MyParser::TWordItem&, const TMark&)>;

    TMarkChange(TEditSession& session, MyParser::TWordItem& word, TMark before, TMark after,
                bool setModifiedBefore, TPut put)
        : session_(session), word_(word), before_(std::move(before)), after_(std::move(after)),
          setModifiedBefore_(setModifiedBefore), put_(std::move(put)) {}

    void Undo() override {
        put_(session_.Local()->ReviewMarks, word_, before_);
        // Against what the folder holds where that is known: after a save the mark taken
        // back is a change again.
        if (!session_.UnmarkSetIfAsOnDisk()) {
            session_.Local()->Modified = setModifiedBefore_;
        }
        session_.WordEdited(word_);
    }
    void Redo() override {
        put_(session_.Local()->ReviewMarks, word_, after_);
        session_.Local()->SetModified();
        session_.UnmarkSetIfAsOnDisk();
        session_.WordEdited(word_);
    }
    MyParser::TWordItem* Word() const override { return &word_; }

private:
    TEditSession& session_;
    MyParser::TWordItem& word_;
    TMark before_;
    TMark after_;
    bool setModifiedBefore_;
    TPut put_;
};

} // namespace Session
