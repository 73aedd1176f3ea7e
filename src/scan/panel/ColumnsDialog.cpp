/*
 * Lets the user edit the X and Y column texts of one scan and judges them against the header's
 * names at each change. The constructor builds the list, the fields with their messages and the
 * buttons, then has the given texts checked. Each later change goes through checkFields to check,
 * which parses the text and then resolves it; the usable flags it fills decide whether OK is
 * enabled. In the per-axis arrays index 0 is X and 1 is Y, and lastField tells insertName which
 * field gets a name.
 */
#include "scan/panel/ColumnsDialog.h"

#include "scan/ColumnChoice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

ColumnsDialog::ColumnsDialog(QWidget *parent, int fno, const ColumnNames &names, bool headerKnown, const QString &x,
                             const QString &y)
    : QDialog(parent)
    , names(names)
    , headerKnown(headerKnown)
{
    setObjectName(QStringLiteral("columnsDialog"));
    setWindowTitle(fno == 0 ? tr("Columns of the low-energy scan") : tr("Columns of the high-energy scan"));
    auto *layout = new QVBoxLayout(this);

    QLabel *about = new QLabel(this);
    about->setWordWrap(true);
    if (!names.columns().isEmpty()) {
        about->setText(tr("The columns the header of the scan's first file names. Double-click one to put its name "
                          "into the field last typed in."));
    } else {
        about->setText(headerKnown ? tr("The header of the scan's first file names no columns: give columns by "
                                        "number, as $N in an expression.")
                                   : tr("No file is loaded: names are looked up in the header of each file as it "
                                        "loads."));
    }
    layout->addWidget(about);

    table = new QTableWidget(int(names.columns().size()), 4, this);
    table->setObjectName(QStringLiteral("columnList"));
    table->setHorizontalHeaderLabels({tr("Column"), tr("XDI"), tr("Name"), tr("Unit")});
    table->horizontalHeaderItem(0)->setToolTip(tr("The column's number as the choosers count, from 0"));
    table->horizontalHeaderItem(1)->setToolTip(tr("The number the header's Column.N line gives it, counted from 1"));
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    const bool xdi = names.source() == ColumnNames::Source::XdiColumns;
    for (int row = 0; row < names.columns().size(); ++row) {
        // Both numbers come from the one that counts from 0: column 2 shows 2 here and 3 under
        // XDI. Names from another source leave the XDI cell empty.
        const ColumnNames::Column &column = names.columns().at(row);
        const QString cells[4] = {QString::number(column.number), xdi ? QString::number(column.number + 1) : QString(),
                                  column.name, column.unit};
        for (int i = 0; i < 4; ++i)
            table->setItem(row, i, new QTableWidgetItem(cells[i]));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    // Room for the first rows whole, however many messages show below.
    const int rows = std::min(int(names.columns().size()), 8);
    // Header, rows and the frame's two edges: 3 columns get room for 3 rows, 20 columns for 8, and
    // the rest is reached by scrolling.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height()
                            + table->verticalHeader()->defaultSectionSize() * rows + 2 * table->frameWidth());
    table->setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    table->setVisible(!names.columns().isEmpty());
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row) { insertName(row); });
    layout->addWidget(table);

    auto *form = new QFormLayout;
    const QString given[2] = {x, y};
    const QString labels[2] = {tr("&X:"), tr("&Y:")};
    for (int axis = 0; axis < 2; ++axis) {
        fields[axis] = new QLineEdit(given[axis], this);
        fields[axis]->setObjectName(axis == 0 ? QStringLiteral("xColumn") : QStringLiteral("yColumn"));
        fields[axis]->setToolTip(tr("A column number from 0 to %1, a name the header gives, or an expression such as "
                                    "ln(i0/itrans) of $N, names, numbers, + - * / ^, ln, log10, exp, sqrt, abs, min "
                                    "and max, as marlovex-ratio's column options take")
                                     .arg(ColumnChoice::lastColumn));
        messages[axis] = new QLabel(this);
        messages[axis]->setObjectName(axis == 0 ? QStringLiteral("xMessage") : QStringLiteral("yMessage"));
        messages[axis]->setWordWrap(true);
        // Keeps Qt from taking a message that contains characters such as < for rich text.
        messages[axis]->setTextFormat(Qt::PlainText);
        auto *box = new QVBoxLayout;
        box->addWidget(fields[axis]);
        box->addWidget(messages[axis]);
        auto *label = new QLabel(labels[axis], this);
        label->setBuddy(fields[axis]);
        form->addRow(label, box);
        // textEdited comes from typing and not from setText, so a text set by code does not change
        // which field counts as the last one typed in.
        connect(fields[axis], &QLineEdit::textEdited, this, [this, axis] {
            lastField = axis;
            checkFields();
        });
        // This one also hears setText, by which insertName may fill a field, so a name put in that
        // way is checked too.
        connect(fields[axis], &QLineEdit::textChanged, this, [this] { checkFields(); });
    }
    layout->addLayout(form);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Read the scan's files again with these columns"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Has to come after the buttons are made, since checkFields switches OK on or off.
    checkFields();
    // Y is what is chosen most often.
    fields[1]->setFocus();
    // With the whole text selected, the first key typed replaces it.
    fields[1]->selectAll();
}

QString ColumnsDialog::text(int axis) const
{
    return fields[axis]->text().trimmed();
}

QString ColumnsDialog::message(int axis) const
{
    return messages[axis]->text();
}

bool ColumnsDialog::acceptable() const
{
    // Reads the flags left by the last checkFields, and so holds for the texts as they stood then.
    return usable[0] && usable[1];
}

QString ColumnsDialog::check(const QString &text, const ColumnNames &names, bool headerKnown, bool *usable)
{
    ColumnChoice::Refusal refusal = ColumnChoice::Refusal::None;
    const ColumnChoice choice = ColumnChoice::read(text, &refusal);
    *usable = refusal == ColumnChoice::Refusal::None;
    if (!*usable)
        return choice.problem;
    // usable is already true here: without a header a name can be neither found nor refused, so
    // the text is taken with a note. A choice that needs no names goes on to be resolved even
    // then.
    if (choice.needsNames() && !headerKnown)
        return tr("Looked up in the header of each file as it loads.");
    QString why;
    const std::optional<ColumnExpression> resolved = choice.resolve(names, &why);
    // A text that parses can still be refused once it meets this header's names, so usable is
    // taken back.
    if (!resolved) {
        *usable = false;
        return why;
    }
    // A column the header's first data line lacks is no error: a later line may hold it.
    return names.missingColumn(resolved->columns());
}

// Judges both fields whichever one changed, because OK depends on the two together.
void ColumnsDialog::checkFields()
{
    for (int axis = 0; axis < 2; ++axis) {
        const QString said = check(fields[axis]->text(), names, headerKnown, &usable[axis]);
        messages[axis]->setText(said);
        // A hidden label takes no room in the layout, so a field with nothing to say has no gap
        // under it.
        messages[axis]->setVisible(!said.isEmpty());
        QPalette colours = messages[axis]->palette();
        // Set both ways, as the label's palette may still hold the red of an earlier refusal. A
        // note on a text that is taken keeps the dialog's usual colour.
        colours.setColor(QPalette::WindowText, usable[axis] ? palette().color(QPalette::WindowText) : Qt::darkRed);
        messages[axis]->setPalette(colours);
    }
    buttons->button(QDialogButtonBox::Ok)->setEnabled(acceptable());
}

// The table's row serves directly as the index into names, which holds because the constructor
// fills the rows in that order and the table is not sorted.
void ColumnsDialog::insertName(int row)
{
    QLineEdit *field = fields[lastField];
    const QString name = names.columns().at(row).name;
    // A name alone is that column whatever it holds; within an expression, one that is no plain
    // name goes in braces.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    const bool alone = field->text().trimmed().isEmpty() || field->selectedText() == field->text();
    // For a column named "my col", an empty field becomes my col, while a field holding "ln(" with
    // the cursor at its end becomes ln(${my col}. A plain name such as i0 goes in without braces.
    if (alone)
        field->setText(name);
    else
        field->insert(plainName.match(name).hasMatch() ? name : QStringLiteral("${%1}").arg(name));
    // The double click left the focus in the table; this brings it back so that typing goes on
    // after the name.
    field->setFocus();
}
