/*
 * Paints one line of status text with an optional icon. setText stores the text and schedules a
 * repaint; paintEvent draws from that stored copy, and sizeHint measures it in the widget's font.
 */
#include "app/StatusLine.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>

#include <algorithm>

StatusLine::StatusLine(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusLine"));
    // The ignored width keeps a long text from widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::setText(const StatusText &text)
{
    shown = text;
    setToolTip(text.full);
    update();
}

QSize StatusLine::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(shown.brief) + fontMetrics().height() * 2, fontMetrics().height()};
}

QSize StatusLine::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void StatusLine::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (shown.level == StatusText::Level::None && shown.brief.isEmpty())
        return;
    QPainter painter(this);
    const int side = height();
    int x = 0;
    if (shown.level != StatusText::Level::None) {
        const QStyle::StandardPixmap kind = shown.level == StatusText::Level::Failure
            ? QStyle::SP_MessageBoxCritical
            : QStyle::SP_MessageBoxWarning;
        style()->standardIcon(kind, nullptr, this).paint(&painter, QRect(0, 0, side, side));
        // The gap is a third of the icon's side: at height 18 the text starts at 24.
        x = side + side / 3;
    }
    // A widget narrower than the icon would give a negative width, hence the clamp to 0.
    const QString text = fontMetrics().elidedText(shown.brief, Qt::ElideRight, std::max(width() - x, 0));
    painter.drawText(QRect(x, 0, width() - x, side), Qt::AlignLeft | Qt::AlignVCenter, text);
}
