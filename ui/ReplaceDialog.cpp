/*
 * Builds the replace dialog once in its constructor and from then on only reports what it holds.
 * The two action buttons pass their clicks on as signals, and the text and option getters read the
 * widgets live, so whoever receives a signal sees the state at that moment. Present fills in the
 * text to find and brings the dialog to the front.
 */
#include "ReplaceDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hands the same pointer back, so a widget can be created, named and stored in one expression.
template <class T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("replaceDialog"));
    // A window of its own takes no font from its owner by itself.
    if (parent) {
        setFont(parent->font());
    }
    setWindowTitle(tr("Replace"));
    findEdit = Named(new QLineEdit(this), "replaceFindEdit");
    replacementEdit = Named(new QLineEdit(this), "replacementEdit");
    matchCaseBox = Named(new QCheckBox(tr("Match &case"), this), "matchCaseBox");
    wholeWordsBox = Named(new QCheckBox(tr("&Whole words"), this), "wholeWordsBox");

    auto* fields = new QFormLayout;
    fields->addRow(tr("&Find:"), findEdit);
    fields->addRow(tr("Replace &with:"), replacementEdit);
    fields->addRow(matchCaseBox);
    fields->addRow(wholeWordsBox);

    // Buttons of the action role neither accept nor reject the dialog, so it stays open after a
    // replacement and the next one can follow at once.
    auto* buttons = new QDialogButtonBox(this);
    replaceButton =
        Named(buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole), "replaceButton");
    replaceAllButton = Named(buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole),
                             "replaceAllButton");
    closeButton = Named(buttons->addButton(QDialogButtonBox::Close), "closeButton");
    // Enter in either text field then presses Replace, not Replace All.
    replaceButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    connect(replaceButton, &QPushButton::clicked, this, &TReplaceDialog::ReplaceRequested);
    connect(replaceAllButton, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAllRequested);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

QString TReplaceDialog::FindText() const {
    return findEdit->text();
}

QString TReplaceDialog::ReplacementText() const {
    return replacementEdit->text();
}

bool TReplaceDialog::MatchCase() const {
    return matchCaseBox->isChecked();
}

bool TReplaceDialog::WholeWords() const {
    return wholeWordsBox->isChecked();
}

void TReplaceDialog::Present(const QString& find) {
    // With nothing to find given, the text of the last search stays and is offered again.
    if (!find.isEmpty()) {
        findEdit->setText(find);
    }
    show();
    // The dialog may already be open behind the main window, where show alone changes nothing.
    raise();
    activateWindow();
    findEdit->setFocus();
    // Typing then replaces the offered text at once.
    findEdit->selectAll();
}
