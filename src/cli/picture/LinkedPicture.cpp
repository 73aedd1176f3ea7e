// The picture code linked into the program itself: for the tests and the fuzz target, which run
// the command in-process, for the picture module, and for a build that loads no module. A program
// that loads the module defines pictureModule() itself (PictureLoader.cpp), and the linker then
// takes neither this file nor the painting code from the library.

#include "cli/picture/PicturePainter.h"

const PictureModule *pictureModule(QString *)
{
    static const PicturePainter painter;
    return &painter;
}
