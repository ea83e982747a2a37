// Edit, Replace: the dialog, the preview of Replace All and the replacements, which the
// session plans and makes as one step of its history.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "ReplaceDialog.h"
#include "ScreenText.h"

#include <QAction>
#include <QStatusBar>

#include <algorithm>

// Drives find and replace over the local set. The dialog is made once and kept, and its two
// signals lead to ReplaceNext and ReplaceAll. Both first turn the dialog's fields into a replacer
// through DialogReplacer, then let PlanReplace or PlanReplaceAll work out the changes and hand a
// plan to the session, so no value is edited here directly. ShowSessionWord afterwards brings the
// window in line with the session.
void TMainForm::ShowReplaceDialog() {
    if (!replaceDialog) {
        replaceDialog = new TReplaceDialog(this);
        connect(replaceDialog, &TReplaceDialog::ReplaceRequested, this,
                [this] { RunHandler([this] { ReplaceNext(); }); });
        connect(replaceDialog, &TReplaceDialog::ReplaceAllRequested, this,
                [this] { RunHandler([this] { ReplaceAll(); }); });
    }
    replaceDialog->Present(replaceDialog->FindText().isEmpty() ? FindText : QString());
}

// Reads replaceDialog without a null check, so ShowReplaceDialog must have run first. An empty
// result means that the user has already had a beep or a message; callers just return.
std::optional<MyParser::TTextReplacer> TMainForm::DialogReplacer() {
    if (!session_.Local() || replaceDialog->FindText().isEmpty()) {
        TDialogs::Current().Beep();
        return std::nullopt;
    }
    // A character that the local code page lacks throws while the replacer is built, before any
    // word is touched.
    try {
        return MyParser::TTextReplacer(session_.Local()->CodePage(),
                                       replaceDialog->FindText().toStdU16String(),
                                       replaceDialog->ReplacementText().toStdU16String(),
                                       {replaceDialog->MatchCase(), replaceDialog->WholeWords()});
    } catch (const MyParser::EEncodingError& error) {
        TDialogs::Current().ShowMessage(tr("\"%1\" is not in %2: nothing replaced")
                                            .arg(QString::fromStdString(error.character()),
                                                 QString::fromStdString(error.codePage())));
        return std::nullopt;
    }
}

void TMainForm::ShowNotFound() {
    TDialogs::Current().ShowMessage(
        tr("\"%1\" is not in the local values").arg(replaceDialog->FindText()));
}

void TMainForm::ReplaceNext() {
    const std::optional<MyParser::TTextReplacer> replacer = DialogReplacer();
    if (!replacer) {
        return;
    }
    const MyParser::TWordItem* replaced = nullptr;
    if (MyParser::TWordItem* shown = session_.CurrentWord()) {
        // The shown word is replaced first. A result of 0 leaves replaced null, so the messages
        // below do not claim a replacement.
        if (session_.Replace(MyParser::PlanReplace(*shown, *replacer)) > 0) {
            replaced = shown;
        }
    }
    // Then on to the next word to replace in, as a find goes on.
    MyParser::TWordItem* next =
        session_.NextWordOf(MyParser::PlanReplaceAll(*session_.Local(), *replacer));
    // The plan for the whole set served only to find this word and is not applied: next is
    // selected with its old text, and the following request replaces it.
    if (next) {
        session_.Select(next);
    }
    if (next || replaced) {
        ShowSessionWord();
    }
    // Names the word replaced, not the one now shown. After the last match next is null but
    // replaced is set, so the replacement is reported and "not found" stays unsaid.
    if (replaced) {
        const MyParser::TCodePage& codePage = session_.Local()->CodePage();
        statusBar()->showMessage(tr("Replaced in %1\\%2")
                                     .arg(ToScreen(codePage, replaced->Variable->Name),
                                          ToScreen(codePage, replaced->Key)));
    } else if (!next) {
        ShowNotFound();
    }
}

// Plans once, previews that plan and applies the same one, so the rows the user confirms are the
// changes asked of the session. Declining leaves every value as it was.
void TMainForm::ReplaceAll() {
    const std::optional<MyParser::TTextReplacer> replacer = DialogReplacer();
    if (!replacer) {
        return;
    }
    const MyParser::TReplacePlan plan = MyParser::PlanReplaceAll(*session_.Local(), *replacer);
    if (plan.Changes.empty()) {
        ShowNotFound();
        return;
    }
    const MyParser::TCodePage& codePage = session_.Local()->CodePage();
    QList<QStringList> rows;
    for (const MyParser::TReplacement& change : plan.Changes) {
        const MyParser::TWordItem& word = *change.Word;
        // The cells must keep the order of the headers given to ConfirmPreview below: file, key,
        // before, after.
        rows.append({QString::fromStdString(word.Variable->LangFile->FileName),
                     ToScreen(codePage, word.Variable->Name) + QLatin1Char('\\') +
                         ToScreen(codePage, word.Key),
                     ToScreen(codePage, change.Before), ToScreen(codePage, change.After)});
    }
    QString question = tr("Replace in these %n words?", nullptr, int(plan.Changes.size()));
    if (!plan.Refused.empty()) {
        question +=
            QLatin1Char('\n') + tr("%n words stay as they are: they cannot be edited or saved so.",
                                   nullptr, int(plan.Refused.size()));
        // The first few, each with its reason; the rest would only fill the screen.
        constexpr std::size_t Named = 5;
        // The smaller bound keeps the index inside a short list: 3 refused words give 3 lines,
        // while 8 give 5 lines and the ellipsis.
        for (std::size_t i = 0; i < std::min(plan.Refused.size(), Named); ++i) {
            const MyParser::TRefusedWord& refused = plan.Refused[i];
            question += QLatin1Char('\n') +
                        ToScreen(codePage, refused.Word->Variable->LangFile->FileName + ", " +
                                               MyParser::DescribeRefusal(refused));
        }
        if (plan.Refused.size() > Named) {
            question += QStringLiteral("\n…");
        }
    }
    if (!TDialogs::Current().ConfirmPreview(this, tr("Replace All"), question,
                                            {tr("File"), tr("Key"), tr("Before"), tr("After")},
                                            rows)) {
        return;
    }
    const std::size_t replaced = session_.Replace(plan);
    ShowSessionWord();
    statusBar()->showMessage(tr("Replaced in %n words", nullptr, int(replaced)));
}
