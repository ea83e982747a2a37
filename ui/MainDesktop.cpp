// The ways into the main window besides the wizard: the command line's folders,
// File, Recent and a folder dropped onto the window.

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Main.h"
#include "WizardForms.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

// The one local folder that mime holds, or nothing.
QString DroppedFolder(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) {
        return {};
    }
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir()) {
        return {};
    }
    return QDir::toNativeSeparators(QDir::cleanPath(url.toLocalFile()));
}

// A folder in a menu caption, where "&" would mark an access key.
QString MenuText(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Asks whether to open folder once the drop has ended, not while the program it came
// from waits for the drop's answer.
void OfferLater(TMainForm* form, const QString& folder) {
    QTimer::singleShot(0, form,
                       [form, folder] { RunHandler([&] { form->OfferDroppedFolder(folder); }); });
}

// Takes a folder dropped onto an editor, which would otherwise insert its path as text,
// for the window.
class TFolderDropFilter : public QObject {
public:
    explicit TFolderDropFilter(TMainForm* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
            return QObject::eventFilter(watched, event);
        }
        auto* drop = static_cast<QDropEvent*>(event);
        const QString folder = DroppedFolder(drop->mimeData());
        if (folder.isEmpty()) {
            return QObject::eventFilter(watched, event);
        }
        drop->acceptProposedAction();
        if (type == QEvent::Drop) {
            OfferLater(form_, folder);
        }
        return true;
    }

private:
    TMainForm* form_;
};

} // namespace

void TMainForm::AcceptFolderDrops() {
    setAcceptDrops(true);
    valueEdit->viewport()->installEventFilter(new TFolderDropFilter(this));
}

void TMainForm::OpenAtStart(const QString& englishFolder, const QString& localFolder) {
    StartRequest = TOpenRequest{TOpenMode::Load, englishFolder, localFolder};
}

void TMainForm::CreateRecentMenu() {
    recentMenu = new QMenu(tr("&Recent"), this);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    fileMenu->addMenu(recentMenu);
    // Read as it opens, so that it also shows what another Verbilo opened meanwhile.
    connect(recentMenu, &QMenu::aboutToShow, this,
            [this] { RunHandler([this] { FillRecentMenu(); }); });
}

void TMainForm::FillRecentMenu() {
    recentMenu->clear();
    const std::vector<TFolderPair> pairs = ReadRecentFolders();
    if (pairs.empty()) {
        recentMenu->addAction(tr("No folders opened yet"))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const TFolderPair& pair : pairs) {
        // Numbered as desktop programs number their recent files, the number the access key.
        QAction* action = recentMenu->addAction(
            QStringLiteral("&%1 ").arg(++number % 10) +
            MenuText(tr("%1 (English: %2)").arg(pair.LocalFolder, pair.EnglishFolder)));
        connect(action, &QAction::triggered, this, [this, pair] {
            RunHandler([&] {
                OpenLangFolders({TOpenMode::Load, pair.EnglishFolder, pair.LocalFolder});
            });
        });
    }
}

bool TMainForm::OfferDroppedFolder(const QString& folder) {
    QString englishFolder = EnglishFolder();
    if (englishFolder.isEmpty()) {
        QString lclLangPath;
        ReadLangPaths(englishFolder, lclLangPath);
    }
    if (englishFolder.isEmpty()) {
        TDialogs::Current().ShowMessage(
            tr("No English folder is open or remembered. Open \"%1\" with File, Open.")
                .arg(folder));
        return false;
    }
    const QString question = tr("Open \"%1\" as the local folder, beside the English folder "
                                "\"%2\"?")
                                 .arg(folder, englishFolder);
    if (TDialogs::Current().Ask(this, question, tr("Open")) != TDialogs::TAnswer::Yes) {
        return false;
    }
    return OpenLangFolders({TOpenMode::Load, englishFolder, folder});
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFolder(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString folder = DroppedFolder(event->mimeData());
    if (folder.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    OfferLater(this, folder);
}
