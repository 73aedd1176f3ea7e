#include "ScanBase.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

ScanBase::ScanBase(QWidget *parent)
    : QFrame(parent)
{
    setupUi(this);

    const QStringList filters{QStringLiteral("*.dat"), QStringLiteral("*.*"), QStringLiteral("*")};
    for (QFileDialog *&dialog : fileDialogs) {
        // Top-level and modeless: each Load click shows the same dialog again. The working
        // directory is asked for each time, as it is at this moment.
        dialog = new QFileDialog(nullptr, QString(), QString(), QString());
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setDirectory(QDir::currentPath());
        dialog->setNameFilters(filters);
    }

    colBoxes[0][0] = Col11;
    colBoxes[0][1] = Col12;
    colBoxes[1][0] = Col21;
    colBoxes[1][1] = Col22;

    connect(Load1, SIGNAL(clicked()), fileDialogs[0], SLOT(show()));
    connect(Load2, SIGNAL(clicked()), fileDialogs[1], SLOT(show()));
    connect(View, SIGNAL(maxP(int,double,double)), this, SLOT(maxP(int,double,double)));

    // The view only reads the scan sets; they outlive it because it is our child.
    View->scanSets = scans;
}

ScanBase::~ScanBase()
{
    // The dialogs have no parent, so nothing else would release them.
    delete fileDialogs[0];
    delete fileDialogs[1];
}

void ScanBase::LoadFile(const QString &fname)
{
    Q_UNUSED(fname)
}

void ScanBase::load(const QString &fname, int fno)
{
    Q_UNUSED(fname)
    Q_UNUSED(fno)
}

void ScanBase::maxP(int p, double x1, double x2)
{
    MaxP->setText(QString::number(p, 10));
    MaxX1->setText(QString::number(x1, 'g', 6));
    MaxX2->setText(QString::number(x2, 'g', 6));
}
