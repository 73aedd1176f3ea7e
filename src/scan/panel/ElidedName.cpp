/*
 * Takes over the painting of a line edit while its text is too wide and it lacks the focus. At
 * each paint event the filter asks elided() whether the field draws itself or paint() does, which
 * draws the panel and then shownText() within textRect().
 */
#include "scan/panel/ElidedName.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The room the line edit leaves between its contents' edge and its text, as it draws.
constexpr int textMargin = 2;
// The fewest characters of a path's start shown before its file's name, the ellipsis beside them.
constexpr int shortestStart = 4;

// Describes the field to its style for both the measuring in textRect and the drawing in paint, so
// that the text stays in line with the frame.
QStyleOptionFrame frameOption(const QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

} // namespace

ElidedName::ElidedName(QLineEdit *field)
    : QObject(field)
    , field(field)
{
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
        this->field->setToolTip(text);
        this->field->update();
    });
}

QRect ElidedName::textRect() const
{
    const QStyleOptionFrame option = frameOption(field);
    QRect rect = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return rect.marginsRemoved(margins).adjusted(textMargin, 0, -textMargin, 0);
}

bool ElidedName::elided() const
{
    return !field->hasFocus() && field->fontMetrics().horizontalAdvance(field->text()) > textRect().width();
}

QString ElidedName::shownText() const
{
    const QString text = field->text();
    const QFontMetrics metrics = field->fontMetrics();
    const int width = textRect().width();
    // The file's own name whole where it fits after a few characters of the start, else the
    // middle of the whole left out.
    const int slash = int(text.lastIndexOf(QLatin1Char('/')));
    // The name keeps its slash: "/home/user/scans/cu.xdi" has its last one at 16 and gives
    // "/cu.xdi". With no slash, or only one at 0, there is no start to shorten and name stays
    // empty.
    const QString name = slash > 0 ? text.mid(slash) : QString();
    if (!name.isEmpty()) {
        const QString start = metrics.elidedText(text.left(slash), Qt::ElideRight, width - metrics.horizontalAdvance(name));
        // The ellipsis counts as a character here: "/hom…" has 5 and passes, "/ho…" has 4 and
        // falls through to the cut in the middle.
        if (start.size() > shortestStart)
            return start + name;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

bool ElidedName::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field && event->type() == QEvent::Paint && elided()) {
        paint();
        // Consuming the event keeps the field from painting its full text over this one.
        return true;
    }
    // elided() depends on the focus, so a change of focus needs a repaint; the field still gets
    // the event itself.
    if (watched == field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        field->update();
    return false;
}

void ElidedName::paint()
{
    QPainter painter(field);
    const QStyleOptionFrame option = frameOption(field);
    // The field's own painting is skipped, so its panel has to be drawn here before the text.
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field);
    const QRect rect = textRect();
    painter.setClipRect(rect);
    painter.setPen(field->palette().color(field->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
