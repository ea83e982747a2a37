#pragma once

// Edit, Replace: what to find in the local values and what to put in its place, with the
// options of the search. It only asks; the window plans and makes the replacement.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent);

    QString FindText() const;
    QString ReplacementText() const;
    bool MatchCase() const;
    bool WholeWords() const;
    // Comes up with find as its text to find, all of it selected, when find is not empty.
    void Present(const QString& find);

signals:
    // Replace: the shown word's hits, else the next word with one is shown.
    void ReplaceRequested();
    // Replace All: every word with a hit, once the user saw them.
    void ReplaceAllRequested();

private:
    QLineEdit* findEdit;
    QLineEdit* replacementEdit;
    QCheckBox* matchCaseBox;
    QCheckBox* wholeWordsBox;
    QPushButton* replaceButton;
    QPushButton* replaceAllButton;
    QPushButton* closeButton;
};
