// Draws the main window with two language folders loaded through the open wizard, as a
// translator sees it, into a PNG file. Runs on any Qt platform, offscreen included.
//
//   verbilo-screenshot ENGLISH LOCAL VARIABLE KEY OUTPUT.png
//   verbilo-screenshot --table ENGLISH LOCAL FILTER OUTPUT.png
//
// The second form shows the Table page, the filter box holding FILTER (which may be
// empty), in a window large enough for its columns.

#include "ErrorHandler.h"
#include "WindowDriver.h"
#include "WizardForms.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Verbilo"));
    const bool table = argc == 6 && std::strcmp(argv[1], "--table") == 0;
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: verbilo-screenshot ENGLISH LOCAL VARIABLE KEY OUTPUT.png\n"
                     "       verbilo-screenshot --table ENGLISH LOCAL FILTER OUTPUT.png\n");
        return 2;
    }
    char** folders = table ? argv + 2 : argv + 1;
    TWindowDriver mainForm;
    mainForm.SkipStartWizard(); // the wizard is driven below, not opened by activation
    if (table) {
        mainForm.Window().resize(820, 420);
    }
    mainForm.Window().show();

    TWizardForm wizard(&mainForm.Window(), mainForm.Opener());
    wizard.loadFilesRadio->setChecked(true);
    wizard.Next();
    wizard.englishFolderEdit->setText(QFile::decodeName(folders[0]));
    wizard.localFolderEdit->setText(QFile::decodeName(folders[1]));
    wizard.Finish();

    if (table) {
        mainForm.Trigger("tableAction");
        mainForm.TableFilterEdit()->setText(QString::fromLocal8Bit(argv[4]));
    } else {
        mainForm.Pages()->setCurrentIndex(0);
        mainForm.SelectWord(argv[3], argv[4]);
    }
    application.processEvents();
    if (!mainForm.Window().grab().save(QFile::decodeName(argv[5]))) {
        std::fprintf(stderr, "verbilo-screenshot: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
