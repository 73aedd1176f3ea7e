/*
 * Loads the catalogues and installs them in the application, Qt's own last, so that Qt searches it
 * first.
 */
#include "support/JapaneseCatalogue.h"

#include "app/QtCatalogue.h"
#include "app/StartupOptions.h"

#include <QtTest>

JapaneseCatalogue::JapaneseCatalogue(bool withQt)
{
    QVERIFY(ours.load(QString::fromLatin1(catalogueResource), QCoreApplication::applicationDirPath(), QString(),
                      QString()));
    QVERIFY(QCoreApplication::installTranslator(&ours));
    if (withQt) {
        QVERIFY2(loadQtCatalogue(qt), qtCatalogueName);
        QVERIFY(QCoreApplication::installTranslator(&qt));
    }
}

JapaneseCatalogue::~JapaneseCatalogue()
{
    // Without withQt this one was never installed, and removing it changes nothing.
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&ours);
}
