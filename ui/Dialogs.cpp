/*
 * Carries out the questions, messages and file dialogs with Qt's modal dialogs, and keeps the one
 * object through which callers reach them. Current hands out the object held in the slot that
 * Installed guards, making the real dialogs on first use, while Install swaps that object. A call
 * blocks in a nested event loop until the user answers, then turns Qt's result into an enum, a
 * bool or an optional path. The base class's own versions at the end answer as a cancelled dialog
 * would.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString AppTitle = QStringLiteral("Verbilo");
constexpr int InputMaxLength = 255;

// The real, modal dialogs.
class TRealDialogs final : public TDialogs {
public:
    TAnswer Ask(QWidget* owner, const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::NoIcon, caption, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        // Escape and the close box end up here too, since Cancel is the escape button; whatever is
        // neither Yes nor No counts as Cancel.
        default:
            return TAnswer::Cancel;
        }
    }

    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override {
        // No owner, so that the dialog is centred on the screen.
        QInputDialog dialog;
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(text);
        // QInputDialog has no setter for a length limit, so its line edit is looked up among its
        // children. The limit also cuts the preset: of 300 characters the first 255 stay.
        if (auto* edit = dialog.findChild<QLineEdit*>()) {
            edit->setMaxLength(InputMaxLength);
            edit->selectAll();
        }
        // text is written only after OK, so a cancelled dialog leaves the caller's string as it
        // was.
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        text = dialog.textValue();
        return true;
    }

    std::optional<QString> ChooseItem(QWidget* owner, const QString& caption,
                                      const QString& prompt, const QStringList& items,
                                      int current) override {
        bool ok = false;
        const QString item =
            QInputDialog::getItem(owner, caption, prompt, items, current, false, &ok);
        // Only ok tells a cancel from a choice, as the returned string may hold text either way.
        if (!ok) {
            return std::nullopt;
        }
        return item;
    }

    void ShowMessage(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, AppTitle, text, QMessageBox::Ok);
        box.exec();
    }

    void ShowError(const QString& text) override {
        // The active window, if there is one, owns the box; with none the pointer is null and the
        // box stands alone.
        QMessageBox box(QMessageBox::Critical, AppTitle, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    std::optional<QString> BrowseFolder(QWidget* owner, const QString& title,
                                        const QString& startFolder) override {
        // A start folder that no longer exists is dropped, which leaves the starting place to Qt.
        const QString start =
            !startFolder.isEmpty() && QDir(startFolder).exists() ? startFolder : QString();
        const QString folder =
            QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        // Qt returns paths with forward slashes; on Windows C:/lang becomes C:\lang, elsewhere the
        // path stays as it is.
        return QDir::toNativeSeparators(folder);
    }

    std::optional<QString> OpenFileName(QWidget* owner, const QString& title,
                                        const QString& filter) override {
        const QString file = QFileDialog::getOpenFileName(owner, title, QString(), filter);
        if (file.isEmpty()) {
            return std::nullopt;
        }
        return QDir::toNativeSeparators(file);
    }

    std::optional<QString> SaveFileName(QWidget* owner, const QString& title,
                                        const QString& suggested, const QString& filter) override {
        // Only a path is chosen here; writing the file is left to the caller.
        const QString file = QFileDialog::getSaveFileName(owner, title, suggested, filter);
        if (file.isEmpty()) {
            return std::nullopt;
        }
        return QDir::toNativeSeparators(file);
    }

    bool ConfirmPreview(QWidget* owner, const QString& caption, const QString& text,
                        const QStringList& columns, const QList<QStringList>& rows) override {
        QDialog dialog(owner);
        dialog.setWindowTitle(caption);
        auto* label = new QLabel(text, &dialog);
        // Plain text keeps Qt from reading angle brackets in the message as markup.
        label->setTextFormat(Qt::PlainText);
        auto* list = new QTreeWidget(&dialog);
        list->setRootIsDecorated(false);
        list->setHeaderLabels(columns);
        for (const QStringList& row : rows) {
            // The list takes ownership of the item; a row with fewer texts than there are columns
            // leaves its last cells blank.
            list->addTopLevelItem(new QTreeWidgetItem(row));
        }
        // Each column as wide as its texts, but none so wide that the last ones go
        // out of sight.
        constexpr int WidestColumn = 260;
        // Runs after the rows are in, because the widths are measured from them: a column needing
        // 400 pixels gets 260, one needing 90 keeps 90.
        for (int column = 0; column < columns.size(); ++column) {
            list->resizeColumnToContents(column);
            list->setColumnWidth(column, std::min(list->columnWidth(column), WidestColumn));
        }
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addWidget(buttons);
        dialog.resize(720, 400);
        // Escape and the close box reject the dialog, so they return false like Cancel. The child
        // widgets go with the dialog.
        return dialog.exec() == QDialog::Accepted;
    }

    void Beep() override { QApplication::beep(); }
};

// A static inside the function is built at the first call, so the slot is ready however early it
// is asked for. It starts out empty.
std::unique_ptr<TDialogs>& Installed() {
    static std::unique_ptr<TDialogs> dialogs;
    return dialogs;
}

} // namespace

QAction* TDialogs::PopupMenu(QMenu& menu, const QPoint& globalPos) {
    return menu.exec(globalPos);
}

// Not pure, so a class that replaces the dialogs need not override it; the caller then sees a
// cancel.
std::optional<QString> TDialogs::OpenFileName(QWidget*, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> TDialogs::SaveFileName(QWidget*, const QString&, const QString&,
                                              const QString&) {
    return std::nullopt;
}

bool TDialogs::ConfirmPreview(QWidget*, const QString&, const QString&, const QStringList&,
                              const QList<QStringList>&) {
    return false;
}

// The reference holds only until the next Install, so fetch it anew for each use rather than keep
// it.
TDialogs& TDialogs::Current() {
    std::unique_ptr<TDialogs>& dialogs = Installed();
    if (!dialogs) {
        dialogs = std::make_unique<TRealDialogs>();
    }
    return *dialogs;
}

// The object installed before is destroyed here, so none of its dialogs may still be open. A null
// pointer empties the slot, and the next Current fills it with real dialogs.
void TDialogs::Install(std::unique_ptr<TDialogs> dialogs) {
    Installed() = std::move(dialogs);
}
