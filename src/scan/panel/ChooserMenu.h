#pragma once

#include <QObject>

#include <functional>

class QSpinBox;

// One more entry in a column chooser's own context menu (the one with Copy and Step up): the
// Columns dialog of its scan. The spin box builds that menu anew each time in its line edit; the
// entry joins it once the menu is polished, just before it shows.
class ChooserMenu : public QObject
{
public:
    ChooserMenu(QSpinBox *chooser, const QString &text, std::function<void()> chosen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QString text;
    const std::function<void()> chosen;
};
