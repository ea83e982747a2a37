#pragma once

// The About box: the program's name, version and purpose, two web sites and the
// licence notice.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* owner);

    // Components, each with its object name equal to the member's name.
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QLabel* ForumSiteLbl;
    QLabel* ForumAddressLbl;
    QLabel* ProjectSiteLbl;
    QLabel* ProjectAddressLbl;
    QPlainTextEdit* LicenceMemo;
    QPushButton* CloseBtn;
};
