#include "app/ScanActions.h"

#include "app/StatusLine.h"
#include "app/StatusTexts.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanBase.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

ScanActions::ScanActions(QWidget *window, ScanBase *panel, QMenu *menu)
    : QObject(window)
    , window(window)
    , panel(panel)
{
    QAction *replaceLow = menu->addAction(tr("Replace lo&w-energy scan..."), this, [this] { chooseReplacement(0); });
    replaceLow->setObjectName(QStringLiteral("actionReplaceLow"));
    replaceLow->setStatusTip(tr("Choose a file whose points take the place of the low-energy scan's"));
    QAction *replaceHigh = menu->addAction(tr("Replace hi&gh-energy scan..."), this, [this] { chooseReplacement(1); });
    replaceHigh->setObjectName(QStringLiteral("actionReplaceHigh"));
    replaceHigh->setStatusTip(tr("Choose a file whose points take the place of the high-energy scan's"));
    reload = menu->addAction(tr("&Reload scans"), this, [this] { this->panel->requestReload(); });
    reload->setObjectName(QStringLiteral("actionReload"));
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    reload->setStatusTip(tr("Read every file of both scans again, in the order loaded, with the columns chosen now, "
                            "in place of their points"));
    clear = menu->addAction(tr("&Clear scans"), this, [this] {
        this->panel->clearScans();
        enable();
    });
    clear->setObjectName(QStringLiteral("actionClear"));
    clear->setStatusTip(tr("Empty both scans, as the window started"));
    menu->addSeparator();

    QAction *columnsLow = menu->addAction(tr("Col&umns of the low-energy scan..."), this,
                                          [this] { this->panel->chooseColumns(0); });
    columnsLow->setObjectName(QStringLiteral("actionColumnsLow"));
    columnsLow->setStatusTip(tr("Choose the low-energy scan's X and Y by number, by the header's name or as an "
                                "expression such as ln(i0/itrans), and read it again"));
    QAction *columnsHigh = menu->addAction(tr("Colu&mns of the high-energy scan..."), this,
                                           [this] { this->panel->chooseColumns(1); });
    columnsHigh->setObjectName(QStringLiteral("actionColumnsHigh"));
    columnsHigh->setStatusTip(tr("Choose the high-energy scan's X and Y by number, by the header's name or as an "
                                 "expression such as ln(i0/itrans), and read it again"));
    follow = menu->addAction(tr("&Follow growing files"));
    follow->setObjectName(QStringLiteral("actionFollow"));
    follow->setCheckable(true);
    follow->setStatusTip(tr("Add to each scan the new lines of its files as they are written, within a second"));
    connect(follow, &QAction::toggled, this, [this](bool on) { this->panel->setFollowing(on); });

    connect(panel->status(), &PanelStatus::changed, this, [this] {
        enable();
        showSources();
    });
    connect(panel->status(), &PanelStatus::loadsEnded, this, [this] { enable(); });
    enable();
}

void ScanActions::addStatusLine(StatusLines *lines)
{
    // Shown only while it has anything to say, so that the bar starts as it always has.
    sourcesLine = new StatusLine;
    sourcesLine->setObjectName(QStringLiteral("scanSources"));
    sourcesLine->hide();
    lines->add(sourcesLine);
    showSources();
}

void ScanActions::chooseReplacement(int fno)
{
    // Where the scan's own dialog is, with its filters.
    const QFileDialog *loads = panel->fileDialog(fno);
    auto *dialog = new QFileDialog(window,
                                   fno == 0 ? tr("Replace the low-energy scan") : tr("Replace the high-energy scan"),
                                   loads->directory().absolutePath());
    dialog->setObjectName(QStringLiteral("replaceDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(loads->nameFilters());
    connect(dialog, &QFileDialog::fileSelected, this, [this, fno](const QString &path) { panel->requestReplace(path, fno); });
    // Window-modal without an event loop of its own, so that nothing waits for it.
    dialog->open();
}

void ScanActions::enable()
{
    const bool files = !panel->scanOrigin(0).files.isEmpty() || !panel->scanOrigin(1).files.isEmpty();
    reload->setEnabled(files);
    clear->setEnabled((panel->scanSet(0).loaded || panel->scanSet(1).loaded) && !panel->loading());
}

void ScanActions::showSources()
{
    if (!sourcesLine)
        return;
    const StatusText text = StatusTexts::scanSources(*panel->status());
    sourcesLine->setText(text);
    sourcesLine->setVisible(!text.brief.isEmpty());
}
