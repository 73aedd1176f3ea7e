#pragma once

#include <QObject>

class QLineEdit;

// A read-only name field that shows a long path whole where it can: the field's text stays the
// name as given, but where it is wider than the field and the field has no focus, it is drawn
// with its middle left out ("/home/user/sc…/cu_metal_rt.xdi"), so that both the start and the
// file's name show; the whole name is in the field's tooltip. With the focus, or with a name
// that fits, the field draws itself as it always does.
class ElidedName : public QObject
{
    Q_OBJECT

public:
    explicit ElidedName(QLineEdit *field);

    // Whether the field's text is wider than the room it has for text.
    bool elided() const;
    // The text as drawn while elided.
    QString shownText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect textRect() const;
    void paint();

    QLineEdit *const field;
};
