#include "Main.h"
#include "ErrorHandler.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Verbilo"));
    TMainForm mainForm;
    mainForm.show();
    return application.exec();
}
