#include "app/QtCatalogue.h"

#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

QString qtTranslationsFolder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

bool loadQtCatalogue(QTranslator &translator)
{
    return translator.load(QString::fromLatin1(qtCatalogueName), qtTranslationsFolder());
}
