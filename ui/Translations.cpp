/*
 * Installs up to three translators: Qt's own texts, the program's English plural forms and the
 * program's texts for the locale. Qt asks the translator installed last first, so the order of the
 * steps lets the locale's texts win over the English ones. The application object must exist
 * before either function runs.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QStringList TranslationFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/translations"),
            programFolder + QStringLiteral("/../share/verbilo/translations")};
}

bool LoadTranslations(const QLocale& locale, const QStringList& folders) {
    auto* application = QCoreApplication::instance();
    auto* qt = new QTranslator(application);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    // The English plural forms ("1 file", "2 files") lie beneath every language: the
    // sources hold only one form, and a language without a translation of its own shows
    // them.
    for (const QString& folder : folders) {
        auto* english = new QTranslator(application);
        if (english->load(QStringLiteral("verbilo_en"), folder)) {
            QCoreApplication::installTranslator(english);
            // The first folder that has the file wins, so the order of folders matters.
            break;
        }
        delete english;
    }
    for (const QString& folder : folders) {
        auto* own = new QTranslator(application);
        if (own->load(locale, QStringLiteral("verbilo"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            return true;
        }
        delete own;
    }
    // False means only that no folder has texts for the locale; the translators installed above
    // stay in place.
    return false;
}
