#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class ScanBase;
class StatusLine;
class StatusLines;

// The File menu's ways to correct the scans without a new window, each reached only through its
// own action and none used at start: replace a scan's points by another file's, read every scan's
// files again (F5), clear both scans, choose a scan's columns by name or expression (the Columns
// dialog), and follow the files as they grow (checkable, off at start). A line of the status bar
// shows, while there is anything to show, what the scans are read from beyond the Load buttons'
// files and the choosers' numbers.
class ScanActions : public QObject
{
    Q_OBJECT

public:
    // Adds the actions to menu, for the panel of window.
    ScanActions(QWidget *window, ScanBase *panel, QMenu *menu);

    // Adds the line of the status bar, after the lines already there.
    void addStatusLine(StatusLines *lines);

private:
    // A dialog of the window for the file whose points replace scan fno's.
    void chooseReplacement(int fno);
    // Reload and Clear need something loaded, and Clear no load running.
    void enable();
    void showSources();

    QWidget *const window;
    ScanBase *const panel;
    QAction *reload = nullptr;
    QAction *clear = nullptr;
    QAction *follow = nullptr;
    StatusLine *sourcesLine = nullptr;
};
