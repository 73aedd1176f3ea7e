/*
 * Fills the caller's translator from Qt's translations folder; installing it is left to the
 * caller.
 */
#include "app/QtCatalogue.h"

#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

bool loadQtCatalogue(QTranslator &translator)
{
    return translator.load(QString::fromLatin1(qtCatalogueName),
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}
