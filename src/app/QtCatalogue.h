#pragma once

class QString;
class QTranslator;

// Name of Qt's own Japanese catalogue: the texts of the file dialogs, standard buttons and
// context menus, kept by the Qt installation in its translations folder.
inline constexpr const char *qtCatalogueName = "qtbase_ja";

// The folder where the Qt installation keeps its translations.
QString qtTranslationsFolder();

// Loads Qt's own Japanese catalogue from the folder where the Qt installation keeps its
// translations. Returns false when it is not installed; Qt's texts then stay in English.
bool loadQtCatalogue(QTranslator &translator);
