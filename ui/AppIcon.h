#pragma once

#include <QIcon>

// The program's icon, in the sizes it is drawn in.
QIcon AppIcon();
