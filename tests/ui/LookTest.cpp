// How the three windows look: every caption fits its control whole, every control but
// the log uses the window's font, and no two controls of one panel overlap. ctest runs
// this suite at 100%, 150% and 200% (QT_SCALE_FACTOR), as the layout is given in pixels.

#include "AboutForms.h"
#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>

#include <functional>

using namespace verbilo::test;

namespace {

// The same file goes into the local and the English folder, so the main window opens with words to
// show. TextRooms measures a list only when it has an entry.
const std::vector<std::pair<std::string, std::string>> Words = {{"common.php",
                                                                 "<?php\n"
                                                                 "$lang_common = array(\n"
                                                                 "'lang_direction' => 'ltr',\n"
                                                                 "'Forum' => 'Forum',\n"
                                                                 ");\n"}};

// Where a control draws one of its texts, and how: a text of none stands for any line
// of the control's font, as an edit or a list shows them.
struct TTextRoom {
    // Names the control in the failure message; nothing is looked up by it.
    QString what;
    QRect room;
    std::optional<QString> text;
    // These must match how the control draws its text: without Qt::TextShowMnemonic, for one, the
    // & of a caption would be measured as a character.
    int flags = 0;
};

// initFrom copies only what every widget has, such as the rectangle, state and font metrics, so
// the caption is set by hand.
QStyleOptionButton ButtonOption(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return option;
}

// Returns one room for a label, button, edit or filled list, one per tab for a tab bar, and none
// for anything else. An empty label or button falls through every branch and so is not measured.
std::vector<TTextRoom> TextRooms(QWidget* widget) {
    const QString name = widget->objectName();
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
        // contentsRect leaves out the frame but not the label's own margin, which is taken off
        // each side here.
        const int margin = label->margin();
        return {{name, label->contentsRect().adjusted(margin, margin, -margin, -margin),
                 label->text(), label->wordWrap() ? int(Qt::TextWordWrap) : 0}};
    }
    // The tab bar's scroll arrows and the menu's overflow button show no text.
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button && !button->text().isEmpty()) {
        // The radio button and check box contents leave out the indicator, so a caption cannot
        // pass by counting the space under it. Any other button is measured as a push button.
        const QStyle::SubElement contents =
            qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
            : qobject_cast<QCheckBox*>(button)  ? QStyle::SE_CheckBoxContents
                                                : QStyle::SE_PushButtonContents;
        const QStyleOptionButton option = ButtonOption(button);
        return {{name, style->subElementRect(contents, &option, button), button->text(),
                 Qt::TextShowMnemonic}};
    }
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        std::vector<TTextRoom> rooms;
        for (int index = 0; index < tabs->count(); ++index) {
            QStyleOptionTab option;
            option.initFrom(tabs);
            // initFrom has set the rectangle to the whole bar; left so, each tab's text would be
            // measured against the room of all the tabs.
            option.rect = tabs->tabRect(index);
            option.text = tabs->tabText(index);
            option.shape = tabs->shape();
            rooms.push_back(
                {QStringLiteral("%1 tab %2").arg(tabs->parent()->objectName()).arg(index),
                 style->subElementRect(QStyle::SE_TabBarTabText, &option, tabs), option.text,
                 Qt::TextShowMnemonic});
        }
        return rooms;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // An edit without a frame gives no pixels to one. The style takes this width off the
        // contents.
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        // Inside its contents, an edit keeps a margin of 2 pixels across and 1 down.
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(2, 1, -2, -1);
        return {{name, room, std::nullopt}};
    }
    // The first entry stands for the rest. Only its height counts, as it carries no text to
    // measure.
    if (auto* list = qobject_cast<QListWidget*>(widget); list && list->count() > 0) {
        return {
            {name + QStringLiteral(" entry"), list->visualItemRect(list->item(0)), std::nullopt}};
    }
    return {};
}

// The size text needs in the font of widget, wrapped where flags say so at the room's
// width; a text of none needs the height of a line.
QSize Need(const QWidget* widget, const TTextRoom& room) {
    const QFontMetrics metrics(widget->font());
    // The width of 0 leaves only the height to be compared, since an edit can scroll text longer
    // than itself.
    if (!room.text) {
        return QSize(0, metrics.height());
    }
    // The rectangle is as wide as the room but practically endless downwards, so the result shows
    // the true need. Unwrapped text 75 pixels wide in a room of 60 comes back as 75; wrapped text
    // grows in height instead, except where a single word is wider than the room.
    return metrics.boundingRect(QRect(0, 0, room.room.width(), 100000), room.flags, *room.text)
        .size();
}

// The widgets of window that show a text of the window's font.
QList<QWidget*> TextWidgets(QWidget* window) {
    QList<QWidget*> widgets;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren goes down through all levels, and the wizard and the About box are made
        // with the main window as parent. Their controls belong to their own rows, not to the main
        // window's.
        if (widget->window() != window) {
            continue;
        }
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
            qobject_cast<QTabBar*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
            qobject_cast<QMenuBar*>(widget)) {
            widgets << widget;
        }
    }
    return widgets;
}

} // namespace

// The windows are opened once and shared by all the tests, which only read them. A test that
// changed a window would change what the later ones measure.
class LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        dir_ = std::make_unique<TempDir>();
        KeepSettingsIn(*dir_);
        const QString local = WriteLangFolder(*dir_, "local", Words);
        const QString english = WriteLangFolder(*dir_, "english", Words);
        main_ = OpenMainForm(local, english);
        wizard_ = std::make_unique<TWizardForm>(&main_->Window(), main_->Opener());
        wizard_->show();
        about_ = std::make_unique<TAboutForm>(&main_->Window());
        about_->show();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
    }
    void cleanupTestCase() {
        // The main window goes after the two forms made with it as parent: a Qt parent deletes the
        // children it still has, and the pointers here would then delete them again. The folder
        // goes last, after the windows that opened files in it.
        about_.reset();
        wizard_.reset();
        main_.reset();
        dir_.reset();
    }

    void runsAtTheScaleAskedFor() {
        // Guards the scaled runs against measuring an unscaled window.
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        // QT_SCALE_FACTOR=1.5 expects a ratio of 1.5, and no value expects 1. This counts on a
        // platform whose own ratio is 1.
        const qreal expected = scale.isEmpty() ? 1.0 : scale.toDouble();
        for (QWidget* window : Windows()) {
            QCOMPARE(window->devicePixelRatioF(), expected);
        }
    }

    void textsFitTheirControls_data() { WindowColumn(); }
    void textsFitTheirControls() {
        QFETCH(QWidget*, window);
        // Gathered over the whole window, so that one run reports every clipped text and not just
        // the first.
        QStringList clipped;
        for (QWidget* widget : TextWidgets(window)) {
            for (const TTextRoom& room : TextRooms(widget)) {
                const QSize need = Need(widget, room);
                // An exact fit passes: a text of 70x16 fits a room of 70x16, while 71x16 is
                // reported.
                if (need.width() > room.room.width() || need.height() > room.room.height()) {
                    clipped << QStringLiteral("%1 \"%2\" needs %3x%4 but has %5x%6")
                                   .arg(room.what, room.text.value_or(QStringLiteral("(line)")))
                                   .arg(need.width())
                                   .arg(need.height())
                                   .arg(room.room.width())
                                   .arg(room.room.height());
                }
            }
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void controlsUseTheWindowFont_data() { WindowColumn(); }
    void controlsUseTheWindowFont() {
        QFETCH(QWidget*, window);
        // The main window's font is the measure for the wizard and the About box too, not each
        // window's own.
        const QFont font = main_->Window().font();
        for (QWidget* widget : TextWidgets(window)) {
            if (widget == main_->LogEdit()) {
                continue;
            }
            // Only family and pixel size are compared, so a bold caption passes. A font set in
            // points has a pixelSize() of -1 and fails against one set in pixels.
            QVERIFY2(widget->font().family() == font.family() &&
                         widget->font().pixelSize() == font.pixelSize(),
                     qPrintable(widget->objectName() + QStringLiteral(": ") +
                                widget->font().toString()));
        }
    }

    void controlsDoNotOverlap_data() {
        QTest::addColumn<QWidget*>("panel");
        // The casts are needed because a row's value must have exactly the column's type,
        // QWidget*, and not a derived class.
        QTest::newRow("main window")
            << static_cast<QWidget*>(main_->Widget<QWidget>("clientArea"));
        QTest::newRow("Words page") << main_->WordsPage();
        QTest::newRow("wizard") << static_cast<QWidget*>(wizard_.get());
        QTest::newRow("Choose page") << wizard_->choosePage;
        QTest::newRow("Folders page") << wizard_->foldersPage;
        QTest::newRow("About box") << static_cast<QWidget*>(about_.get());
    }
    void controlsDoNotOverlap() {
        QFETCH(QWidget*, panel);
        QList<QWidget*> controls;
        // Direct children share their parent's coordinates, so their geometries can be compared;
        // this is why each page has a row of its own. isHidden() is true only for a control hidden
        // itself, so those on a page not now in front are still checked, which isVisible() would
        // leave out.
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A hidden control, such as Finish in the place of Next, is not in the way.
            if (!child->isWindow() && !child->isHidden()) {
                controls << child;
            }
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            // Starting after i compares each pair once and no control with itself: four controls
            // make six pairs.
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                // Controls that only touch pass: one 10 pixels wide at x = 0 covers 0 to 9, and
                // its neighbour starts at 10.
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + QStringLiteral(" and ") +
                                    controls[j]->objectName()));
            }
        }
    }

private:
    QList<QWidget*> Windows() const { return {&main_->Window(), wizard_.get(), about_.get()}; }
    // Gives the tests that run once per window their rows. The pointers exist by then, as Qt Test
    // runs initTestCase before any data function. A window added here belongs in Windows() too, or
    // its scale goes unchecked.
    void WindowColumn() {
        QTest::addColumn<QWidget*>("window");
        QTest::newRow("main window") << static_cast<QWidget*>(&main_->Window());
        QTest::newRow("wizard") << static_cast<QWidget*>(wizard_.get());
        QTest::newRow("About box") << static_cast<QWidget*>(about_.get());
    }

    // Members are destroyed in reverse order, so this order keeps the folder and the main window
    // alive longer than the forms even without cleanupTestCase.
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<TWindowDriver> main_;
    std::unique_ptr<TWizardForm> wizard_;
    std::unique_ptr<TAboutForm> about_;
};

VERBILO_QTEST_MAIN(LookTest)
#include "LookTest.moc"
