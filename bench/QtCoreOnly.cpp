// The least a Qt Core program does to start: the application object and one line of output. The
// benchmark times marlovex-ratio's start-up against it.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(QCoreApplication::applicationName()));
    return 0;
}
