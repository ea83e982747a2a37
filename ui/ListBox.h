#pragma once

// A list box with the behaviour the window's lists rely on: entries carry the raw
// bytes they stand for, the program selects entries without raising the click event,
// and only the user's selection changes, by mouse or keyboard, raise it.

#include <QListWidget>

#include <string>

// How an entry stands out beside its text, which stays what the text look-up matches.
struct TItemMarks {
    bool Modified = false; // shown in bold
    bool Problem = false;  // shown in red
    QString Note;          // the entry's tool tip
};

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    // Appends an entry showing text that stands for bytes.
    void AddItem(const std::string& bytes, const QString& text);
    // Empties the list; it has no selection afterwards. Raises no click event.
    void Clear();
    // The selected entry's row, or -1 without a selection.
    int ItemIndex() const;
    // Selects row; a row outside the list leaves no selection. Raises no click event.
    void SetItemIndex(int row);
    // The bytes of the entry at row.
    std::string ItemBytes(int row) const;
    // The first row whose text equals text when letter case is ignored, or -1.
    int IndexOf(const QString& text) const;
    // Gives the entry at row marks; a row outside the list is passed over.
    void SetItemMarks(int row, const TItemMarks& marks);
    // The marks of the entry at row; none for a row outside the list.
    TItemMarks ItemMarks(int row) const;

signals:
    // The user changed the selection with the mouse or the keyboard.
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool programChange_ = false;
};
