#include "app/MainWindow.h"

#include "scan/panel/ScanBase.h"

MainWindow::MainWindow()
    : QMainWindow(nullptr)
{
    setupUi(this);
    // The tab widget takes ownership of the panel; the tab label is deliberately not translated.
    ViewTab->addTab(new ScanBase(nullptr), QStringLiteral("page 0"));
}

MainWindow::~MainWindow() = default;
