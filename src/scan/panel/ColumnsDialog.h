#pragma once

#include "scan/ColumnNames.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The columns of one scan, chosen by number, by a name its header gives or by an expression of
// columns: the header's columns listed (our number from 0, the header's own from 1 where it counts
// so, the name and the unit), and X and Y each in a field that takes what marlovex-ratio's column
// options take. What is wrong with a field's text shows under it as it is typed, in the command
// line's words, with where the mistake lies; OK waits until both fields hold a choice. A double
// click on a column puts its name into the field last typed in.
class ColumnsDialog : public QDialog
{
    Q_OBJECT

public:
    // names: the header of the scan's first file, known where headerKnown (a file was loaded
    // and could be read again); otherwise a name is looked up in each file as it loads.
    ColumnsDialog(QWidget *parent, int fno, const ColumnNames &names, bool headerKnown, const QString &x,
                  const QString &y);

    QString text(int axis) const;
    // What shows under axis's field; empty when there is nothing to say.
    QString message(int axis) const;
    bool acceptable() const;

    // What to say of text as one axis's column with the header names (known or not): empty for a
    // plain choice, a note for one that is taken, the reason for one that is not (usable false).
    static QString check(const QString &text, const ColumnNames &names, bool headerKnown, bool *usable);

private:
    void checkFields();
    void insertName(int row);

    const ColumnNames names;
    const bool headerKnown;
    QLineEdit *fields[2] = {nullptr, nullptr};
    QLabel *messages[2] = {nullptr, nullptr};
    bool usable[2] = {true, true};
    int lastField = 1;
    QTableWidget *table = nullptr;
    QDialogButtonBox *buttons = nullptr;
};
