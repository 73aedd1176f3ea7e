// A core file with one include of each kind the check refuses, among includes it allows. Never
// compiled: the check reads it as text.
#include "scan/Planted.h"

#include "platform/BrokenPipe.h"
#include "scan/ScanFile.h"
#include <QImage>
#include <QString>

#include <QWidget>
#include <qlabel.h>
#include <QtWidgets/QDialog>
#include "ui_ScanBase.h"
#include "scan/panel/ScanBase.h"
#include "plot/view/ScanView.h"
#include "app/MainWindow.h"
#include "cli/io/OutputFile.h"
#include "ratio/RatioPairs.h"
