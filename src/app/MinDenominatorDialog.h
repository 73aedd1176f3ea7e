#pragma once

#include "ratio/MinDenominator.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for the smallest denominator of View > Minimum denominator, as marlovex-ratio
// --min-denominator takes it (MinDenominator::parse, the same code): a number, or a percentage of
// the high-energy scan's Y range; an empty field leaves no pair out. OK waits for a text it reads.
class MinDenominatorDialog : public QDialog
{
    Q_OBJECT

public:
    MinDenominatorDialog(QWidget *parent, const std::optional<MinDenominator> &current);

    // What the field holds: none for an empty field (or one that is not read).
    std::optional<MinDenominator> bound() const;

private:
    void check();

    QLineEdit *field = nullptr;
    QLabel *problem = nullptr;
    QDialogButtonBox *buttons = nullptr;
};
