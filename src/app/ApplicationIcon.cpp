/*
 * Builds one icon from six embedded square PNGs, 16 to 256 pixels.
 */
#include "app/ApplicationIcon.h"

#include <QString>

QIcon applicationIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/marlovex-%1.png").arg(side), QSize(side, side));
    return icon;
}
