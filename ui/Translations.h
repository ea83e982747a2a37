#pragma once

// The program's texts and Qt's own in the user's language.

#include <QLocale>
#include <QStringList>

// Where the program's translations verbilo_<language>.qm lie: beside the program in the
// build tree, and in share/verbilo/translations of the installation.
QStringList TranslationFolders();

// Installs into the application the program's translation for locale from the first of
// folders that has one, beneath it the English one (which holds the English plural forms
// of the texts with counts), and Qt's own translation (the standard dialogs' buttons) from
// Qt's translations folder. A language without a translation keeps the English texts.
// Answers whether the program's translation for locale was found.
bool LoadTranslations(const QLocale& locale, const QStringList& folders);
