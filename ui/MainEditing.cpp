// The main window's steps through the words, the revert of a word, the title's
// unsaved-changes mark and the window's remembered place.

#include "Dialogs.h"
#include "Main.h"
#include "Settings.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// rect made to fit inside area: no larger, and moved in where it sticks out.
QRect Within(QRect rect, const QRect& area) {
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

void TMainForm::ShowPreviousKey() {
    ShowWalk(Session::TWalk::Previous);
}

void TMainForm::ShowWalk(Session::TWalk walk) {
    // Without a selected variable the listed keys show no word; a walk forward then
    // starts at the first word.
    const int current = variableList->ItemIndex();
    if (!ShowPlace(session_.Walk({current, current >= 0 ? keyList->ItemIndex() : -1}, walk))) {
        TDialogs::Current().Beep();
    }
}

bool TMainForm::ShowPlace(Session::TWordPlace place) {
    // A load that failed part way lists nothing until the view is refreshed: nothing
    // listed is nothing to show.
    if (place.Variable < 0 || place.Variable >= variableList->count()) {
        return false;
    }
    if (place.Variable != variableList->ItemIndex()) {
        variableList->SetItemIndex(place.Variable);
        FillKeys();
    }
    keyList->SetItemIndex(place.Key);
    ShowWord();
    return true;
}

void TMainForm::RevertWord() {
    if (!session_.Revert()) {
        TDialogs::Current().Beep();
        return;
    }
    // Shown afresh, with its notice, as a selection shows it.
    ShowWord();
}

void TMainForm::UndoChange() {
    StepHistory(&Session::TEditSession::Undo);
}

void TMainForm::RedoChange() {
    StepHistory(&Session::TEditSession::Redo);
}

void TMainForm::StepHistory(bool (Session::TEditSession::*step)()) {
    if (!(session_.*step)()) {
        TDialogs::Current().Beep();
        return;
    }
    ShowSessionWord();
}

void TMainForm::ShowSessionWord() {
    const MyParser::TWordItem* word = session_.CurrentWord();
    if (!word) {
        return;
    }
    pages->setCurrentWidget(wordsPage);
    // By its place, not its name: the list's look-up ignores letter case, and a key may
    // stand beside one that differs only in case.
    ShowPlace(session_.PlaceOf(*word));
}

void TMainForm::ShowModified() {
    setWindowModified(session_.Modified());
}

void TMainForm::RestorePlace() {
    QRect place;
    bool maximized = false;
    if (const std::optional<TWindowPlace> stored = ReadWindowPlace()) {
        if (stored->Rect.isValid()) {
            place = stored->Rect;
        }
        maximized = stored->Maximized;
    }
    if (!place.isValid()) {
        place = FirstPlace();
    }
    // The screen that holds the most of it, else the one it is nearest to, else the
    // main one: a screen taken away since leaves the window on another.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        place = Within(place, screen->availableGeometry());
    }
    setGeometry(place);
    if (maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

QRect TMainForm::FirstPlace() const {
    // The laid-out size is too small to translate in on today's screens: two thirds of
    // the screen, centred, and never less than the layout.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return geometry();
    }
    const QRect area = screen->availableGeometry();
    QRect place(QPoint(), size().expandedTo(area.size() * 2 / 3));
    place.moveCenter(area.center());
    return place;
}

void TMainForm::StorePlace() const {
    WriteWindowPlace({normalGeometry().isValid() ? normalGeometry() : geometry(), isMaximized()});
}
