#pragma once

#include <QTranslator>

// The catalogues start-up installs with the Japanese switch on, ours and, with withQt, Qt's own,
// installed for the object's life. A catalogue that does not load fails the test.
class JapaneseCatalogue
{
public:
    explicit JapaneseCatalogue(bool withQt = false);
    ~JapaneseCatalogue();
    JapaneseCatalogue(const JapaneseCatalogue &) = delete;
    JapaneseCatalogue &operator=(const JapaneseCatalogue &) = delete;

private:
    QTranslator ours;
    QTranslator qt;
};
