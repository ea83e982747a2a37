/*
 * Keeps what the program remembers between runs in the current user's QSettings store. Each
 * function at the bottom opens a short-lived TSettingsStore for its own call, so the functions
 * share nothing but the stored values. The folder readers check the store first and throw
 * ESettingsError when it is unreadable, while the window's place, the spelling choices and the
 * memory option read as unset in that case. Writes are flushed and checked at once, except for the
 * window's place, whose failure goes unreported.
 */
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Remembered folders.

const QString SettingsOrganisation = QStringLiteral("Options");
const QString SettingsApplication = QStringLiteral("Verbilo");
// These names are the keys in stores already written, odd spelling included; a changed name would
// no longer find the value saved under the old one.
const QString OrgLangPathValue = QStringLiteral("OrginalLangPath");
const QString LclLangPathValue = QStringLiteral("LocalLangPath");
const QString PrevLangPathValue = QStringLiteral("PreviousLangPath");
// Beside them: the window's place (its rectangle's left, top, width and height, and
// whether it was maximized), the chosen spelling language of each local folder, and a
// dictionary folder of the user's own.
const std::array<QString, 4> PlaceValues = {
    QStringLiteral("WindowLeft"), QStringLiteral("WindowTop"), QStringLiteral("WindowWidth"),
    QStringLiteral("WindowHeight")};
const QString PlaceMaximized = QStringLiteral("WindowMaximized");
const QString LanguagesGroup = QStringLiteral("SpellingLanguages");
const QString DictionaryFolderValue = QStringLiteral("SpellingDictionaryFolder");
const QString FillFromMemoryValue = QStringLiteral("UpgradeFillsFromMemory");

ESettingsError SettingsError(const QString& message) {
    return ESettingsError(message.toStdString());
}

// The reason as a clause to put after the colon of an error message. Callers ask only after seeing
// a status other than NoError, for which the answer is empty.
QString StoreProblem(QSettings::Status status) {
    switch (status) {
    case QSettings::AccessError:
        return QCoreApplication::translate(
            "Settings", "it cannot be accessed (it is missing its folder, is not a file or "
                        "is not readable and writable)");
    case QSettings::FormatError:
        return QCoreApplication::translate("Settings",
                                           "its content is not in the settings format");
    case QSettings::NoError:
        break;
    }
    return {};
}

// Only the current user's own settings: no fallback to machine-wide or
// organisation-wide ones.
class TSettingsStore {
public:
    TSettingsStore()
        : settings_(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation,
                    SettingsApplication) {
        settings_.setFallbacksEnabled(false);
    }

    void CheckReadable() {
        // QSettings reports trouble only through its status, never by throwing, so the store is
        // synced first to bring that status up to date.
        settings_.sync();
        if (settings_.status() != QSettings::NoError) {
            throw SettingsError(QCoreApplication::translate(
                                    "Settings", "The settings store \"%1\" cannot be read: %2")
                                    .arg(settings_.fileName(), StoreProblem(settings_.status())));
        }
    }

    // A missing value reads as empty text, but one of another type throws. In an INI store, for
    // example, a hand-edited folder with a bare comma in it comes back as a list of texts, and is
    // refused here rather than taken for a path.
    QString ReadText(const QString& name) const {
        const QVariant value = settings_.value(name);
        if (!value.isValid()) {
            return {};
        }
        if (value.typeId() != QMetaType::QString) {
            throw SettingsError(
                QCoreApplication::translate(
                    "Settings", "Invalid data type for \"%1\" in the settings store \"%2\": it "
                                "holds %3, not a text")
                    .arg(name, settings_.fileName(), KindOf(value)));
        }
        QString text = value.toString();
        // Stored text ends at its first zero character, as a C string would.
        if (const qsizetype end = text.indexOf(QChar(u'\0')); end >= 0) {
            text.truncate(end);
        }
        return text;
    }

    // The text of name, or nothing when it is missing or not a text.
    std::optional<QString> ReadTextIfAny(const QString& name) const {
        const QVariant value = settings_.value(name);
        if (!value.isValid() || value.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        return value.toString();
    }

    void Remove(const QString& name) {
        // Removing a name that is not there is no error, so callers need not look first.
        settings_.remove(name);
        Sync(name);
    }

    // Leaves the stored value as it was for an empty text, unless evenEmpty.
    void WriteText(const QString& name, const QString& text, bool evenEmpty = false) {
        if (text.isEmpty() && !evenEmpty) {
            return;
        }
        // setValue changes only the copy in memory; the sync after it is what writes the store and
        // shows whether that worked.
        settings_.setValue(name, text);
        Sync(name);
    }

    // The value of name as stored, invalid when there is none.
    QVariant Value(const QString& name) const { return settings_.value(name); }
    bool Contains(const QString& name) const { return settings_.contains(name); }
    // Stores value; a store that cannot take it keeps the old one, unsaid.
    void WriteQuietly(const QString& name, const QVariant& value) {
        // Neither synced nor checked here: QSettings writes the pending value out by itself, at
        // the latest when this store object is destroyed.
        settings_.setValue(name, value);
    }
    // Stores value. Throws ESettingsError naming name and the store.
    void Write(const QString& name, const QVariant& value) {
        // Unlike WriteText, an empty text is stored too and replaces the old value.
        settings_.setValue(name, value);
        settings_.sync();
        if (settings_.status() != QSettings::NoError) {
            throw SettingsError(QCoreApplication::translate(
                                    "Settings", "Failed to set data for \"%1\" in the settings "
                                                "store \"%2\"")
                                    .arg(name, settings_.fileName()));
        }
    }

private:
    // Writes out everything pending and throws if the store reports an error; name serves only the
    // message.
    void Sync(const QString& name) {
        settings_.sync();
        if (settings_.status() != QSettings::NoError) {
            throw SettingsError(
                QCoreApplication::translate(
                    "Settings", "Failed to set data for \"%1\" in the settings store \"%2\": %3")
                    .arg(name, settings_.fileName(), StoreProblem(settings_.status())));
        }
    }

    static QString KindOf(const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::QStringList:
            return QCoreApplication::translate("Settings", "a list of texts");
        case QMetaType::QByteArray:
            return QCoreApplication::translate("Settings", "raw bytes");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return QCoreApplication::translate("Settings", "a number");
        default:
            return QCoreApplication::translate("Settings", "a value of the type %1")
                .arg(QString::fromLatin1(value.metaType().name()));
        }
    }

    QSettings settings_;
};

// A folder's path as one value name: its separators would make groups of it.
QString LanguageKey(const QString& folder) {
    // Cleaning the path first gives one folder one key however its slashes were typed:
    // "/lang//pl/" and "/lang/pl" both become "SpellingLanguages/%2Flang%2Fpl". Percent-encoding
    // the UTF-8 bytes leaves plain ASCII, so the step through Latin-1 loses nothing. Changing
    // either step would orphan the languages already stored.
    return LanguagesGroup + QLatin1Char('/') +
           QString::fromLatin1(QDir::cleanPath(folder).toUtf8().toPercentEncoding());
}

} // namespace

// Either path comes back empty when it was never stored. The first is assigned before the second
// is read, so a throw over the second leaves orgLangPath already changed.
void ReadLangPaths(QString& orgLangPath, QString& lclLangPath) {
    TSettingsStore store;
    store.CheckReadable();
    orgLangPath = store.ReadText(OrgLangPathValue);
    lclLangPath = store.ReadText(LclLangPathValue);
}

QString ReadPreviousLangPath() {
    TSettingsStore store;
    store.CheckReadable();
    return store.ReadText(PrevLangPathValue);
}

void WritePreviousLangPath(const QString& prevLangPath) {
    TSettingsStore store;
    // Empty is a real answer here, meaning no previous folder, so it must overwrite an earlier
    // one.
    store.WriteText(PrevLangPathValue, prevLangPath, true);
}

void WriteLangPaths(const QString& orgLangPath, const QString& lclLangPath) {
    // The paths are stored one after the other, and an empty one leaves its old value. If the
    // second write throws, the first has already been kept.
    TSettingsStore store;
    store.WriteText(OrgLangPathValue, orgLangPath);
    store.WriteText(LclLangPathValue, lclLangPath);
}

namespace {

// The recent folder pairs sit beside the remembered folders, one numbered pair of
// values each, 1 the newest.
QString RecentEnglishValue(int number) {
    return QStringLiteral("RecentEnglishLangPath%1").arg(number);
}

QString RecentLocalValue(int number) {
    return QStringLiteral("RecentLocalLangPath%1").arg(number);
}

} // namespace

std::vector<TFolderPair> ReadRecentFolders() {
    TSettingsStore store;
    store.CheckReadable();
    std::vector<TFolderPair> pairs;
    for (int number = 1; number <= RecentFolderCount; ++number) {
        const std::optional<QString> english = store.ReadTextIfAny(RecentEnglishValue(number));
        const std::optional<QString> local = store.ReadTextIfAny(RecentLocalValue(number));
        // A pair with a half that is missing, empty or not a text is passed over and the later
        // ones move up: with number 2 damaged, 1 and 3 come back as the first two. A position in
        // the result is therefore not always the stored number less one.
        if (english && local && !english->isEmpty() && !local->isEmpty()) {
            pairs.push_back({*english, *local});
        }
    }
    return pairs;
}

void AddRecentFolders(const TFolderPair& pair) {
    // The whole list is read before anything is written, so an unreadable store throws here with
    // its entries untouched.
    std::vector<TFolderPair> pairs = ReadRecentFolders();
    // Erasing before inserting moves a known pair to the front instead of listing it twice: A, B,
    // C with B opened again becomes B, A, C.
    std::erase(pairs, pair);
    pairs.insert(pairs.begin(), pair);
    TSettingsStore store;
    // Runs over the stored numbers, not the list, so a pair pushed beyond RecentFolderCount simply
    // is not written.
    for (int number = 1; number <= RecentFolderCount; ++number) {
        if (number <= static_cast<int>(pairs.size())) {
            store.WriteText(RecentEnglishValue(number), pairs[number - 1].EnglishFolder);
            store.WriteText(RecentLocalValue(number), pairs[number - 1].LocalFolder);
        } else {
            // The list can be shorter than what was stored, as damaged pairs were dropped in
            // reading; clearing the numbers after its end keeps old entries from showing up again.
            store.Remove(RecentEnglishValue(number));
            store.Remove(RecentLocalValue(number));
        }
    }
}

std::optional<TWindowPlace> ReadWindowPlace() {
    const TSettingsStore store;
    // Without a stored width and height there is no place to restore. A missing left or top does
    // not matter as much: it reads as 0.
    if (!store.Contains(PlaceValues[2]) || !store.Contains(PlaceValues[3])) {
        return std::nullopt;
    }
    std::array<int, 4> rect{};
    // The order of PlaceValues (left, top, width, height) is the order QRect takes below and
    // WriteWindowPlace stores, so the three must change together.
    std::transform(PlaceValues.begin(), PlaceValues.end(), rect.begin(),
                   [&store](const QString& name) { return store.Value(name).toInt(); });
    return TWindowPlace{QRect(rect[0], rect[1], rect[2], rect[3]),
                        store.Value(PlaceMaximized).toBool()};
}

void WriteWindowPlace(const TWindowPlace& place) {
    TSettingsStore store;
    const std::array<int, 4> rect = {place.Rect.left(), place.Rect.top(), place.Rect.width(),
                                     place.Rect.height()};
    for (std::size_t value = 0; value < rect.size(); ++value) {
        store.WriteQuietly(PlaceValues[value], rect[value]);
    }
    store.WriteQuietly(PlaceMaximized, place.Maximized);
}

std::optional<std::string> ReadSpellingLanguage(const QString& folder) {
    const QVariant value = TSettingsStore().Value(LanguageKey(folder));
    // Nothing stored is kept apart from a stored empty text, which comes back as an empty string.
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void WriteSpellingLanguage(const QString& folder, const std::string& language) {
    TSettingsStore().Write(LanguageKey(folder), QString::fromStdString(language));
}

QString ReadDictionaryFolder() {
    // Empty when no folder was stored, since an invalid value converts to an empty text.
    return TSettingsStore().Value(DictionaryFolderValue).toString();
}

void WriteDictionaryFolder(const QString& folder) {
    TSettingsStore().Write(DictionaryFolderValue, folder);
}

bool ReadFillFromMemory() {
    const QVariant value = TSettingsStore().Value(FillFromMemoryValue);
    // Off until it is chosen. An INI store gives the value back as text, and toBool reads "false"
    // as false.
    return value.isValid() && value.toBool();
}

void WriteFillFromMemory(bool fill) {
    // Throws ESettingsError if the choice cannot be stored, unlike the read, which then just
    // answers false.
    TSettingsStore().Write(FillFromMemoryValue, fill);
}
