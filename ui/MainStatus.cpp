// The main window's status bar: what the last command did, where the shown word sits,
// and how far the translation is.

#include "Main.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>

void TMainForm::CreateStatusBar() {
    statusLine = statusBar();
    statusLine->setObjectName(QStringLiteral("statusLine"));
    wordPlaceLabel = new QLabel(statusLine);
    wordPlaceLabel->setObjectName(QStringLiteral("wordPlaceLabel"));
    wordPlaceLabel->setTextFormat(Qt::PlainText);
    translatedCountLabel = new QLabel(statusLine);
    translatedCountLabel->setObjectName(QStringLiteral("translatedCountLabel"));
    translatedCountLabel->setTextFormat(Qt::PlainText);
    for (QLabel* label : {wordPlaceLabel, translatedCountLabel}) {
        label->setContentsMargins(6, 0, 6, 0);
    }
    statusLine->addPermanentWidget(wordPlaceLabel);
    statusLine->addPermanentWidget(translatedCountLabel);
}

void TMainForm::ShowStatus(const QString& message) {
    // It stays until the next command says what it did.
    statusLine->showMessage(message);
}

void TMainForm::ShowWordPlace() {
    const MyParser::TWordItem* word = session_.CurrentWord();
    if (!word || !word->Variable || !word->Variable->LangFile) {
        wordPlaceLabel->clear();
        return;
    }
    const QString file =
        QFile::decodeName(QByteArray::fromStdString(word->Variable->LangFile->FileName));
    // A mail template is one word that fills its file.
    wordPlaceLabel->setText(MyParser::IsWholeTextWord(*word)
                                ? file
                                : tr("%1, line %2").arg(file).arg(word->LineIndex + 1));
}

void TMainForm::ShowTranslatedCount() {
    if (!session_.Local() || !session_.English() || session_.ChecksPending()) {
        translatedCountLabel->clear();
        return;
    }
    const MyParser::TCheckResult& checks = session_.Checks();
    translatedCountLabel->setText(
        tr("%1 / %2 translated").arg(checks.TranslatedWords()).arg(checks.Words()));
}
