#pragma once

// Qt's raster drawing may return with the upper halves of the x86 AVX registers still in use.
// Until something clears them, some processors make every following SSE instruction wait on
// them, which slows plain floating-point loops after a painter call several times over. The
// fast painting calls this after each painter call that fills pixels; elsewhere it does nothing.
void clearUpperVectorState();
