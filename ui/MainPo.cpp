// The main window's exchange with PO files: the translation out to one, and the
// translations of one into the local set in memory.

#include "Dialogs.h"
#include "Main.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>

namespace {

constexpr int LogPage = 1;
QString PoFilter() {
    return TMainForm::tr("PO files (*.po);;All files (*)");
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Tells the user what is missing when the session cannot exchange PO files yet.
bool CanExchangePo(const Session::TEditSession& session) {
    if (session.CanExchangePo()) {
        return true;
    }
    TDialogs::Current().ShowMessage(TMainForm::tr("Open the English and the local folders first"));
    return false;
}

} // namespace

void TMainForm::ExportPo() {
    if (!CanExchangePo(session_)) {
        return;
    }
    // Beside the local folder, named after it: ".../French" suggests ".../French.po".
    const QString local = LocalFolder();
    const QFileInfo folder(local);
    const QString suggested = local.isEmpty() ? QString()
                                              : folder.absolutePath() + QLatin1Char('/') +
                                                    folder.fileName() + QStringLiteral(".po");
    const std::optional<QString> path =
        TDialogs::Current().SaveFileName(this, tr("Export PO"), suggested, PoFilter());
    if (!path) {
        return;
    }
    const MyParser::TPoExported exported = session_.ExportPo(PathBytes(*path));
    TDialogs::Current().ShowMessage(
        tr("%n entries, %1 translated, written to %2", "", static_cast<int>(exported.Entries))
            .arg(exported.Translated)
            .arg(*path));
}

void TMainForm::ImportPo() {
    if (!CanExchangePo(session_)) {
        return;
    }
    const std::optional<QString> path =
        TDialogs::Current().OpenFileName(this, tr("Import PO"), PoFilter());
    if (!path) {
        return;
    }
    // Read and worked out in full before anything of the set changes.
    const MyParser::TPoCatalog catalog = MyParser::ReadPoFile(PathBytes(*path));
    MyParser::TPoImport import = session_.PlanPoImport(catalog, false);
    if (import.Fuzzy + import.Stale > 0) {
        const QString question =
            import.Stale == 0
                ? tr("%n translations of the PO file are marked fuzzy. Take them too?", "",
                     static_cast<int>(import.Fuzzy))
                : tr("%n translations of the PO file are marked fuzzy or were made for an "
                     "English text that has changed since. Take them too?",
                     "", static_cast<int>(import.Fuzzy + import.Stale));
        switch (TDialogs::Current().Ask(this, question, tr("Import PO"))) {
        case TDialogs::TAnswer::Yes:
            import = session_.PlanPoImport(catalog, true);
            break;
        case TDialogs::TAnswer::No:
            break;
        case TDialogs::TAnswer::Cancel:
            return;
        }
    }
    session_.ApplyPoImport(import);
    ShowStatus(tr("Imported %n words from PO", "", static_cast<int>(import.Taken)));

    // Below the report of the load, which stays.
    QStringList lines;
    if (!logEdit->document()->isEmpty()) {
        lines << QString();
    }
    MyParser::TLog log;
    log.AddSection("Import of " + path->toStdString(), import.Log.Lines());
    log.push_back(import.Summary());
    for (const std::string& line : log) {
        lines << QString::fromStdString(line);
    }
    logEdit->appendPlainText(lines.join(QLatin1Char('\n')));
    pages->setCurrentIndex(LogPage);

    // The value editor shows what the word now holds.
    ShowWord();
}
