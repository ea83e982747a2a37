#pragma once

// Every question, message and browse dialog that the windows show goes through one
// TDialogs object, so that tests can answer them without a modal loop.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

class TDialogs {
public:
    enum class TAnswer { Yes, No, Cancel };

    virtual ~TDialogs() = default;

    // Yes/No/Cancel question box without an icon, Yes the default; Escape and the
    // close box answer Cancel.
    virtual TAnswer Ask(QWidget* owner, const QString& text, const QString& caption) = 0;
    // One-line input dialog preset with text (all selected, at most 255 characters).
    // On OK text receives what was entered and the result is true.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& text) = 0;
    // Plain message with the caption "Verbilo", no icon, one OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // An error that reached the application's error handler.
    virtual void ShowError(const QString& text) = 0;
    // A list to choose one item from, current preselected; the chosen item, or nothing
    // when cancelled.
    virtual std::optional<QString> ChooseItem(QWidget* owner, const QString& caption,
                                              const QString& prompt, const QStringList& items,
                                              int current) = 0;
    // The folder browse dialog; the chosen folder, or nothing when cancelled.
    virtual std::optional<QString> BrowseFolder(QWidget* owner, const QString& title,
                                                const QString& startFolder) = 0;
    // The file dialog that chooses an existing file matching filter ("PO files (*.po)");
    // the chosen path, or nothing when cancelled. Dialogs that ask nobody choose nothing.
    virtual std::optional<QString> OpenFileName(QWidget* owner, const QString& title,
                                                const QString& filter);
    // The file dialog that chooses where to save, preset with suggested, asking before it
    // replaces a file; the chosen path, or nothing when cancelled.
    virtual std::optional<QString> SaveFileName(QWidget* owner, const QString& title,
                                                const QString& suggested, const QString& filter);
    // A list of the changes a command would make, a row each under columns, below text;
    // true when the user goes ahead. Dialogs that ask nobody go ahead with nothing.
    virtual bool ConfirmPreview(QWidget* owner, const QString& caption, const QString& text,
                                const QStringList& columns, const QList<QStringList>& rows);
    // The system's default beep.
    virtual void Beep() = 0;
    // Pops menu up at globalPos (screen coordinates) and triggers the item chosen; the
    // item, or none when the menu was closed without a choice.
    virtual QAction* PopupMenu(QMenu& menu, const QPoint& globalPos);

    // The dialogs in use; real ones unless a test installed others.
    static TDialogs& Current();
    // Installs dialogs (a test's), or the real ones again when given none.
    static void Install(std::unique_ptr<TDialogs> dialogs);
};
