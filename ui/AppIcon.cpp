#include "AppIcon.h"

QIcon AppIcon() {
    // The resources live in a static library: nothing else pulls them into the program.
    Q_INIT_RESOURCE(verbilo);
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128}) {
        icon.addFile(QStringLiteral(":/verbilo/verbilo-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
