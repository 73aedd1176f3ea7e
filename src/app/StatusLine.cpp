#include "app/StatusLine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>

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
    // The lines beside it share the bar anew.
    if (auto *lines = dynamic_cast<StatusLines *>(parentWidget()))
        lines->arrange();
    update();
}

int StatusLine::textLeft() const
{
    const int side = fontMetrics().height();
    return shown.level == StatusText::Level::None ? 0 : side + side / 3;
}

QSize StatusLine::sizeHint() const
{
    const int side = fontMetrics().height();
    if (shown.level == StatusText::Level::None && shown.brief.isEmpty())
        return {0, side}; // nothing to show takes no room
    return {textLeft() + fontMetrics().horizontalAdvance(shown.brief), side};
}

QSize StatusLine::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

QString StatusLine::wordElided(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    QString best = ellipsis;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        const QString kept = text.left(at).trimmed() + ellipsis;
        if (metrics.horizontalAdvance(kept) > width)
            break;
        best = kept;
    }
    return best;
}

QString StatusLine::shownText() const
{
    return wordElided(shown.brief, fontMetrics(), std::max(width() - textLeft(), 0));
}

void StatusLine::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (shown.level == StatusText::Level::None && shown.brief.isEmpty())
        return;
    QPainter painter(this);
    const int side = height();
    if (shown.level != StatusText::Level::None) {
        const QStyle::StandardPixmap kind = shown.level == StatusText::Level::Failure
            ? QStyle::SP_MessageBoxCritical
            : QStyle::SP_MessageBoxWarning;
        style()->standardIcon(kind, nullptr, this).paint(&painter, QRect(0, 0, side, side));
    }
    const int x = textLeft();
    painter.drawText(QRect(x, 0, width() - x, side), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

StatusLines::StatusLines(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusLines"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLines::add(StatusLine *line, bool ownLine)
{
    line->setParent(this);
    line->installEventFilter(this);
    entries.append({line, ownLine});
    arrange();
}

QSize StatusLines::sizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize StatusLines::minimumSizeHint() const
{
    return sizeHint();
}

bool StatusLines::event(QEvent *event)
{
    // The bar gave this another width, or shows it.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        arrange();
    return QWidget::event(event);
}

bool StatusLines::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        arrange();
    return QWidget::eventFilter(watched, event);
}

void StatusLines::arrange()
{
    // A hidden line, or one with nothing to say, takes no room and no gap; a line of its own that
    // shows takes all of it.
    const auto shows = [](const Entry &entry) {
        return !entry.line->isHidden() && entry.line->sizeHint().width() > 0;
    };
    const auto alone = std::find_if(entries.cbegin(), entries.cend(),
                                    [&shows](const Entry &entry) { return entry.ownLine && shows(entry); });
    const int gap = fontMetrics().height() / 2;
    int x = 0;
    for (const Entry &entry : qAsConst(entries)) {
        const bool served = alone != entries.cend() ? entry.line == alone->line : !entry.ownLine && shows(entry);
        if (!served) {
            entry.line->setGeometry(0, 0, 0, height());
            continue;
        }
        const int room = std::max(0, width() - x);
        const int w = alone != entries.cend() ? width() : std::min(entry.line->sizeHint().width(), room);
        entry.line->setGeometry(x, 0, w, height());
        x += w + gap;
    }
}
