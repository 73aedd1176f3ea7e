/*
 * Adds an entry to a menu that another widget builds. The filter on the spin box's line edit sees
 * each QMenu child as it is polished and appends the entry, whose choice runs the callback from
 * the event loop.
 */
#include "scan/panel/ChooserMenu.h"

#include <QChildEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

ChooserMenu::ChooserMenu(QSpinBox *chooser, const QString &text, std::function<void()> chosen)
    : QObject(chooser)
    , text(text)
    , chosen(std::move(chosen))
{
    if (QLineEdit *edit = chooser->findChild<QLineEdit *>())
        edit->installEventFilter(this);
}

bool ChooserMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ChildPolished)
        return QObject::eventFilter(watched, event);
    auto *menu = qobject_cast<QMenu *>(static_cast<QChildEvent *>(event)->child());
    if (!menu || menu->property("columnsEntry").toBool())
        return false;
    // The mark keeps a menu that is polished again from getting a second entry.
    menu->setProperty("columnsEntry", true);
    menu->addSeparator();
    QAction *entry = menu->addAction(text);
    entry->setObjectName(QStringLiteral("actionChooserColumns"));
    // Once the menu, which runs its own event loop, has gone.
    connect(entry, &QAction::triggered, this,
            [this] { QMetaObject::invokeMethod(this, [this] { chosen(); }, Qt::QueuedConnection); });
    return false;
}
