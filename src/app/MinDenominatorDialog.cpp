/*
 * Asks for a bound as text and checks it at every keystroke. One parser, MinDenominator::parse(),
 * serves both the check and the result, so what Ok lets through is what bound() can read. An empty
 * field is a valid answer, meaning no bound.
 */
#include "app/MinDenominatorDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MinDenominatorDialog::MinDenominatorDialog(QWidget *parent, const std::optional<MinDenominator> &current)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("minDenominatorDialog"));
    setWindowTitle(tr("Minimum denominator"));
    auto *layout = new QVBoxLayout(this);
    auto *explained = new QLabel(tr("Leave out of the maximum and the ratio curve the pairs whose high-energy Y is "
                                    "below this in magnitude, as marlovex-ratio --min-denominator does: a number, or "
                                    "a percentage of the high-energy scan's Y range such as 5%. Empty: leave none "
                                    "out."),
                                 this);
    explained->setWordWrap(true);
    layout->addWidget(explained);
    // Starts with the text of the bound in force, ready to be edited.
    field = new QLineEdit(current ? current->text : QString(), this);
    field->setObjectName(QStringLiteral("minDenominator"));
    field->setPlaceholderText(tr("none"));
    layout->addWidget(field);
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("problem"));
    problem->setWordWrap(true);
    layout->addWidget(problem);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(field, &QLineEdit::textChanged, this, [this] { check(); });
    // Called by hand, since the field got its text before textChanged was connected.
    check();
}

std::optional<MinDenominator> MinDenominatorDialog::bound() const
{
    const QString text = field->text().trimmed();
    // Empty and unreadable text both give nullopt, but Ok is disabled for the latter, so after
    // accepting it means no bound.
    return text.isEmpty() ? std::nullopt : MinDenominator::parse(text);
}

void MinDenominatorDialog::check()
{
    const QString text = field->text().trimmed();
    const bool read = text.isEmpty() || MinDenominator::parse(text);
    problem->setText(read ? QString()
                          : tr("\"%1\" is neither a number from 0 up nor a percentage such as 5%.").arg(text));
    problem->setVisible(!read);
    // Enter in the field is held back too, as it clicks the default button only while that is
    // enabled.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(read);
}
