#pragma once

#include "app/StatusTexts.h"

#include <QVector>
#include <QWidget>

class QFontMetrics;

// The status bar's report: an icon for a failure or a doubt and the short text, cut after its last
// whole word that fits with an ellipsis where its room is too narrow, the whole text in its
// tooltip; empty when there is nothing to say. It is one line of the status bar's font high
// whatever it shows, so the bar, and with it the panel above, keeps the height it has without it.
// Its room comes from the lines beside it (StatusLines).
class StatusLine : public QWidget
{
public:
    explicit StatusLine(QWidget *parent = nullptr);

    void setText(const StatusText &text);
    const StatusText &text() const { return shown; }
    // The short text as it is painted at the line's width.
    QString shownText() const;

    // The width the whole short text takes, with its icon.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // text cut after its last whole word (at a place where a line may break, so within Japanese
    // too) that fits in width with an ellipsis; the ellipsis alone where no word fits.
    static QString wordElided(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the text starts, after the icon.
    int textLeft() const;

    StatusText shown;
};

// The status bar's lines side by side in one widget that takes the bar's width. Each line gets
// the width its whole text needs in turn, in the order they were added, and the last to be served
// whatever is left, so that a line that must be shortened drops whole words while those before it
// stand as they are. A line of its own (the readout, which follows the mouse) takes the whole bar
// while it shows, and the others come back when it goes.
class StatusLines : public QWidget
{
public:
    explicit StatusLines(QWidget *parent = nullptr);

    // Adds a line after those added before; one of its own takes the bar alone while it shows.
    void add(StatusLine *line, bool ownLine = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Shares the width out again: a line's new text, a line shown or hidden and a new width ask
    // for it.
    void arrange();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    struct Entry
    {
        StatusLine *line;
        bool ownLine;
    };
    QVector<Entry> entries;
};
