#pragma once

// An open built apart from any session: the new sets of a load or an upgrade, with their
// report and findings, made where nothing else refers to them (on a thread of its own,
// say) and then taken in whole by TEditSession::Take, so that the session changes only
// once all of it succeeded.

#include "MyParser.h"

#include <memory>
#include <string>

namespace Session {

// The folders an open reads; paths as the file system takes them.
struct TOpenFolders {
    // Whether the local folder's texts are imported into the English folder's files,
    // else each folder loads as it is.
    bool Upgrade = false;
    std::string English;
    std::string Local;
    // The English folder of the release the translation was made for; empty for none.
    std::string PreviousEnglish;
    // What an upgrade fills the new words from; none for no fill. It is asked on the
    // thread that builds the open.
    const MyParser::TMemoryFill* Fill = nullptr;
};

struct TOpenedSets {
    TOpenFolders Folders;
    std::unique_ptr<MyParser::TLangFiles> Local;
    std::unique_ptr<MyParser::TLangFiles> English;
    std::unique_ptr<MyParser::TLangFiles> PreviousEnglish;
    MyParser::TReportResult Result;
    MyParser::TLog Log;
    // The findings of Local against English, spelling aside; made only when asked for.
    bool Checked = false;
    MyParser::TCheckResult Checks;
};

// Loads or upgrades folders into new sets, filling the log with the report, and checks
// the local set against the English one when check is true. Reports to the thread's
// TLoadProgressScope and stops with ELoadCancelled when that is cancelled, also between
// the steps. Throws the sets' error when a file cannot be read.
TOpenedSets BuildOpen(const TOpenFolders& folders, bool check);
// Fills every look-up of the sets that fills on first use, so that several threads may
// read them at once: the window shows them while the checks are made.
void IndexForReading(const TOpenedSets& sets);

// A conversion of a session's local set (TEditSession::PlanConversion), with the English
// sets that the checks of the converted set read, their look-ups ready for reading on
// another thread.
struct TPlannedConversion {
    MyParser::TConversionPlan Plan;
    const MyParser::TLangFiles* English = nullptr;
    const MyParser::TLangFiles* PreviousEnglish = nullptr;
};

// The local set a conversion built, and its findings against English (spelling aside),
// made only when asked for.
struct TConvertedLocal {
    std::unique_ptr<MyParser::TLangFiles> Local;
    bool Checked = false;
    MyParser::TCheckResult Checks;
};

// Converts the planned set apart from the session, checking the converted set against
// English when check is true and there is an English set, for TEditSession::
// TakeConversion. Reads the sets of planned without changing them. Reports to the
// thread's TLoadProgressScope and stops with ELoadCancelled when that is cancelled.
// Throws the conversion's error.
TConvertedLocal BuildConversion(const TPlannedConversion& planned, bool check);

} // namespace Session
