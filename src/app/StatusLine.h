#pragma once

#include "app/StatusTexts.h"

#include <QWidget>

// The status bar's report: an icon for a failure or a doubt and the short text, cut with an
// ellipsis where the bar is too narrow, the whole text in its tooltip; empty when there is
// nothing to say. It is one line of the status bar's font high whatever it shows, so the bar, and
// with it the panel above, keeps the height it has without it, and it asks for no width.
class StatusLine : public QWidget
{
public:
    explicit StatusLine(QWidget *parent = nullptr);

    void setText(const StatusText &text);
    const StatusText &text() const { return shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusText shown;
};
