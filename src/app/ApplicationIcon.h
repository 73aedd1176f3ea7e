#pragma once

#include <QIcon>

// The application's icon at every size it is drawn in, from the embedded resources; the window
// and the file dialogs show it in their title bars and the desktop in its task switcher.
QIcon applicationIcon();
