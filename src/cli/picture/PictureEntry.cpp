// The one function the picture module exports. It answers only a program of its own version: the
// interface between them is C++ and changes from version to version.

#include "cli/picture/PictureModule.h"

#include <QtGlobal>

#include <cstring>

extern "C" Q_DECL_EXPORT const PictureModule *marlovexRatioPicture(const char *version)
{
    if (!version || std::strcmp(version, MARLOVEX_VERSION) != 0)
        return nullptr;
    return pictureModule(nullptr);
}
