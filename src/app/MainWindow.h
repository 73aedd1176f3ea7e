#pragma once

#include "ui_MainWindow.h"

#include <QMainWindow>

// The only top-level window: a tab widget whose single page is the scan panel.
class MainWindow : public QMainWindow, private Ui::MainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;
};
