// The main window's part of the translation memory: the Suggestions panel beside the
// editors, Ctrl+1 ... Ctrl+5, and feeding the memory as sets are loaded and saved.

#include "Main.h"

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "MemoryFeeder.h"
#include "ScreenText.h"
#include "SuggestionsPanel.h"
#include "TranslationModel.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

void TMainForm::CreateSuggestionsPanel() {
    suggestionsDock = new QDockWidget(tr("Suggestions"), this);
    suggestionsDock->setObjectName(QStringLiteral("suggestionsDock"));
    suggestionsDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                 QDockWidget::DockWidgetFloatable);
    suggestionsPanel = new TSuggestionsPanel(suggestionsDock);
    suggestionsDock->setWidget(suggestionsPanel);
    addDockWidget(Qt::RightDockWidgetArea, suggestionsDock);
    // Shown on demand: the window's own layout fills its first place on the screen.
    suggestionsDock->hide();
    // Laid out already, so that it shows at once at its size.
    suggestionsDock->adjustSize();
    QAction* toggle = suggestionsDock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("suggestionsAction"));
    toggle->setText(tr("Su&ggestions"));
    editMenu->addSeparator();
    editMenu->addAction(toggle);
    // The panel takes a width of its own beside the client area, which keeps its room.
    connect(toggle, &QAction::toggled, this, [this](bool shown) {
        if (!suggestionsDock->isFloating() && !isMaximized() && !isFullScreen()) {
            const int width =
                suggestionsDock->sizeHint().width() +
                style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
            resize(this->width() + (shown ? width : -width), height());
        }
    });
    suggestionsPanel->UseMemory(Memory::DefaultMemoryPath());
    connect(suggestionsPanel, &TSuggestionsPanel::failed, suggestionsPanel,
            &TSuggestionsPanel::ShowFailure);
    connect(suggestionsPanel, &TSuggestionsPanel::sameEnglishClicked, this,
            [this] { RunHandler([this] { ShowSameEnglish(); }); });
    for (int place = 0; place < TSuggestionsPanel::MaxSuggestions; ++place) {
        auto* action = new QAction(tr("Take Suggestion %1").arg(place + 1), this);
        action->setObjectName(QStringLiteral("takeSuggestion%1Action").arg(place + 1));
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place)));
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, place] { RunHandler([this, place] { TakeSuggestion(place); }); });
        takeSuggestionActions.push_back(action);
    }
}

void TMainForm::TakeSuggestion(int place) {
    const std::optional<std::string> value = suggestionsPanel->Value(place);
    if (!session_.CurrentWord() || valueEdit->isReadOnly() || !value) {
        TDialogs::Current().Beep();
        return;
    }
    const int length = static_cast<int>(valueEdit->document()->characterCount()) - 1;
    ReplaceInValueEdit(0, length, ToScreen(session_.Local()->CodePage(), *value));
}

void TMainForm::ShowSameEnglish() {
    // The English word's own text: the editor may show what English said before, too.
    const MyParser::TWordItem* english =
        session_.CurrentWord() && session_.English()
            ? MyParser::EnglishCounterpart(*session_.English(), *session_.CurrentWord())
            : nullptr;
    if (!english || english->Value.empty()) {
        TDialogs::Current().Beep();
        return;
    }
    const QSignalBlocker quiet(tableExactButton);
    tableExactButton->setChecked(true);
    tableFilterEdit->setText(
        TTranslationModel::OneLine(ToScreen(session_.English()->CodePage(), english->Value)));
    FilterTable();
    ShowTable();
}

void TMainForm::FeedMemory() {
    if (!session_.Local() || !session_.English()) {
        return;
    }
    FeedMemory(Memory::RawPairsOf(*session_.English(), *session_.Local()));
}

void TMainForm::FeedMemory(Memory::TRawPairs pairs) {
    if (!memoryFeeder_) {
        memoryFeeder_ = std::make_unique<Memory::TMemoryFeeder>(
            Memory::DefaultMemoryPath(), [this](const std::string& message) {
                // On the feeder's thread: the panel says it, once, on its own.
                QMetaObject::invokeMethod(
                    suggestionsPanel,
                    [panel = suggestionsPanel, text = QString::fromStdString(message)] {
                        panel->ShowFailure(text);
                    },
                    Qt::QueuedConnection);
            });
    }
    memoryFeeder_->Feed(std::move(pairs));
}
