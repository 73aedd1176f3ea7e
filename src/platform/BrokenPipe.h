#pragma once

// A write to a pipe or socket whose reader has gone (a closed terminal, `| head`, a log reader
// that quit) ends the process by default on Unix. Both programs turn that into an ordinary
// failed write, which they report or skip like any other. Nothing to do elsewhere.
void ignoreBrokenPipe();
