// Default options of the sanitizer runtimes, compiled into every executable of the sanitizer
// build, so that the tests, the fuzz targets and the program behave the same whether they are
// started by ctest, by scripts/test or by hand. Options set in the environment still win.

extern "C" {

// Stack traces for every report of undefined behaviour; the build already makes each one fatal.
__attribute__((used, visibility("default"))) const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}

// The list of suppressions used is left out of every report-free run's output.
__attribute__((used, visibility("default"))) const char *__lsan_default_options()
{
    return "print_suppressions=0";
}

// Leak detection stays on. Exempt are only blocks that the toolkit and the system libraries under
// it keep to the end of the process: the screen of the offscreen platform, which every test and
// fuzz target runs on (with the screen's object data and shared-pointer bookkeeping), the font
// configuration's pattern caches, and the message bus connection of the X11 platform. The
// patterns name only allocations made inside those libraries' own functions, so an object our
// code leaks is still reported from its own allocation. (The program's main window, which is never
// deleted, is not reported: the toolkit still refers to it when the process ends.)
__attribute__((used, visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

}
