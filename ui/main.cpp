#include "Main.h"
#include "ErrorHandler.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Verbilo"));
    TMainForm mainForm;
    mainForm.show();
    // Its first activation opens the wizard; ask for it also where nothing else gives it.
    mainForm.activateWindow();
    return application.exec();
}
