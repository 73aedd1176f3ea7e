#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;

// Records what a widget's mouse events carried: the last position of each kind of recording,
// whether a button is held down, and the button and modifiers of the most recent recording.
// Positions are the event's local position rounded to whole pixels.
class MouseC : public QObject
{
    Q_OBJECT

public:
    MouseC();
    ~MouseC() override;

    void recordPosition(const QMouseEvent *event);
    // Also marks a button as held down until the next recordRelease.
    void recordPress(const QMouseEvent *event);
    void recordRelease(const QMouseEvent *event);
    void recordExtra(const QMouseEvent *event);

    // True when the event lies inside the outline of the legend box that drawLegendBox draws for
    // the anchor (x, y): columns x + 6 to x + 18, rows y - 18 to y - 6.
    bool hitsLegendBox(const QMouseEvent *event, int x, int y) const;

    QPoint position;
    QPoint pressPosition;
    QPoint releasePosition;
    QPoint extraPosition;
    bool pressed = false;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

private:
    void record(QPoint &target, const QMouseEvent *event);
};
