#include "scan/panel/ElidedName.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The room the line edit leaves between its contents' edge and its text, as it draws.
constexpr int textMargin = 2;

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
    return field->fontMetrics().elidedText(field->text(), Qt::ElideMiddle, textRect().width());
}

bool ElidedName::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field && event->type() == QEvent::Paint && elided()) {
        paint();
        return true;
    }
    if (watched == field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        field->update();
    return false;
}

void ElidedName::paint()
{
    QPainter painter(field);
    const QStyleOptionFrame option = frameOption(field);
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field);
    const QRect rect = textRect();
    painter.setClipRect(rect);
    painter.setPen(field->palette().color(field->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shownText());
}
