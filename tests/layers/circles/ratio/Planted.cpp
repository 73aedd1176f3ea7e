// The ratio's own header and the scans' are fine; the painting's, the panel's and the window's
// are not, one offence each.
#include "ratio/Planted.h"

#include "app/Window.h"
#include "plot/Painting.h"
#include "scan/Scan.h"
#include "scan/panel/Panel.h"

#include <QWidget>
