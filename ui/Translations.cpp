/*
 * Installs up to two translators in a fixed order, Qt's first and the program's after it. Each
 * search stands alone, so a missing Qt translation neither stops the second nor changes the
 * answer.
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
    // Qt asks the translator installed last first, so the program's texts win over Qt's where both
    // have one.
    for (const QString& folder : folders) {
        auto* own = new QTranslator(application);
        if (own->load(locale, QStringLiteral("verbilo"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            return true;
        }
        delete own;
    }
    return false;
}
