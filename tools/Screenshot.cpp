// Draws the main window with two language folders loaded through the open wizard, as a
// translator sees it, into a PNG file. Runs on any Qt platform, offscreen included.
//
//   verbilo-screenshot ENGLISH LOCAL VARIABLE KEY OUTPUT.png

#include "ErrorHandler.h"
#include "Main.h"
#include "WizardForms.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Verbilo"));
    if (argc != 6) {
        std::fprintf(stderr, "usage: verbilo-screenshot ENGLISH LOCAL VARIABLE KEY OUTPUT.png\n");
        return 2;
    }
    TMainForm mainForm;
    mainForm.Activated = true; // the wizard is driven below, not opened by activation
    mainForm.show();

    TWizardForm wizard(&mainForm);
    wizard.LoadFilesChk->setChecked(true);
    wizard.NextBtnClick();
    wizard.OrgLangFolderEdit->setText(QFile::decodeName(argv[1]));
    wizard.LclLangFolderEdit->setText(QFile::decodeName(argv[2]));
    wizard.FinishBtnClick();

    mainForm.PageControl->setCurrentIndex(0);
    mainForm.SelectWord(argv[3], argv[4]);
    application.processEvents();
    if (!mainForm.grab().save(QFile::decodeName(argv[5]))) {
        std::fprintf(stderr, "verbilo-screenshot: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
