/*
 * Builds whole language sets, from folders or from a planned conversion, and returns them by
 * value, so that an error or a cancel part way throws and drops what was built so far. Cancelling
 * is asked about between the long steps and once more before the return. IndexForReading belongs
 * after a build and before several threads share its sets.
 */
#include "OpenedSets.h"

namespace Session {

namespace {

// Does nothing on a thread without a current progress scope, so a build can run without one.
void ThrowIfCancelled() {
    if (const MyParser::TLoadProgress* progress = MyParser::TLoadProgressScope::Current()) {
        progress->ThrowIfCancelled();
    }
}

} // namespace

TOpenedSets BuildOpen(const TOpenFolders& folders, bool check) {
    TOpenedSets sets;
    sets.Folders = folders;
    // Loaded first because the upgrade, the report and the checks all take it; without a folder
    // they get null.
    if (!folders.PreviousEnglish.empty()) {
        MyParser::LoadLangFiles(sets.PreviousEnglish, folders.PreviousEnglish);
    }
    if (folders.Upgrade) {
        sets.Result =
            MyParser::UpgradeLangFiles(folders.English, folders.Local, sets.Local, &sets.English,
                                       sets.Log, sets.PreviousEnglish.get(), folders.Fill);
    } else {
        MyParser::LoadLangFiles(sets.Local, folders.Local);
        MyParser::LoadLangFiles(sets.English, folders.English);
        ThrowIfCancelled();
        sets.Result =
            MyParser::ReportLoad(*sets.Local, *sets.English, sets.Log, sets.PreviousEnglish.get());
    }
    if (check) {
        ThrowIfCancelled();
        sets.Checks =
            MyParser::CheckLangFiles(*sets.English, *sets.Local, sets.PreviousEnglish.get());
        sets.Checked = true;
    }
    ThrowIfCancelled();
    return sets;
}

void IndexForReading(const TOpenedSets& sets) {
    for (const MyParser::TLangFiles* set :
         {sets.Local.get(), sets.English.get(), sets.PreviousEnglish.get()}) {
        if (set) {
            set->IndexForReading();
        }
    }
}

TConvertedLocal BuildConversion(const TPlannedConversion& planned, bool check) {
    TConvertedLocal converted;
    MyParser::TConvertedSet prepared = planned.Plan.Prepare();
    ThrowIfCancelled();
    converted.Local = prepared.Build();
    // Without an English set Checked stays false even when check is true, which tells checks not
    // made from checks that found nothing.
    if (check && planned.English) {
        ThrowIfCancelled();
        converted.Checks =
            MyParser::CheckLangFiles(*planned.English, *converted.Local, planned.PreviousEnglish);
        converted.Checked = true;
    }
    ThrowIfCancelled();
    return converted;
}

} // namespace Session
