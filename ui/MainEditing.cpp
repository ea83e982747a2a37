// The main window's steps back through the words, the revert of a word, the title's
// unsaved-changes mark and the window's remembered place.

#include "Dialogs.h"
#include "Main.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace {

// Beside the remembered folders, in the same store.
const QString PlaceLeft = QStringLiteral("WindowLeft");
const QString PlaceTop = QStringLiteral("WindowTop");
const QString PlaceWidth = QStringLiteral("WindowWidth");
const QString PlaceHeight = QStringLiteral("WindowHeight");
const QString PlaceMaximized = QStringLiteral("WindowMaximized");

QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Options"),
                     QStringLiteral("Verbilo"));
}

// rect made to fit inside area: no larger, and moved in where it sticks out.
QRect Within(QRect rect, const QRect& area) {
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

void TMainForm::ShowPreviousKey() {
    const int key = keyList->ItemIndex();
    if (key > 0) {
        keyList->SetItemIndex(key - 1);
    } else {
        const int variable = variableList->ItemIndex();
        if (variable <= 0) {
            TDialogs::Current().Beep();
            return;
        }
        variableList->SetItemIndex(variable - 1);
        FillKeys();
        keyList->SetItemIndex(keyList->count() - 1);
    }
    ShowWord();
}

void TMainForm::RevertWord() {
    const auto original = CurrentWord ? RevertValues.find(CurrentWord) : RevertValues.end();
    if (original == RevertValues.end() || original->second == std::string(CurrentWord->Value)) {
        TDialogs::Current().Beep();
        return;
    }
    CurrentWord->SetValue(original->second);
    CurrentWordChanged();
    // Shown afresh, with its notice, as a selection shows it.
    ShowWord();
    ShowModified();
}

void TMainForm::ShowModified() {
    setWindowModified(LocalFiles && LocalFiles->Modified);
}

void TMainForm::RestorePlace() {
    QSettings store = Store();
    QRect place = geometry();
    bool maximized = false;
    if (store.contains(PlaceWidth) && store.contains(PlaceHeight)) {
        const QRect stored(store.value(PlaceLeft).toInt(), store.value(PlaceTop).toInt(),
                           store.value(PlaceWidth).toInt(), store.value(PlaceHeight).toInt());
        if (stored.isValid()) {
            place = stored;
        }
        maximized = store.value(PlaceMaximized).toBool();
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

void TMainForm::StorePlace() const {
    QSettings store = Store();
    const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
    store.setValue(PlaceLeft, place.left());
    store.setValue(PlaceTop, place.top());
    store.setValue(PlaceWidth, place.width());
    store.setValue(PlaceHeight, place.height());
    store.setValue(PlaceMaximized, isMaximized());
}
