// The application's default error handler: an error that escapes a handler or an
// event is shown once, and the program goes on.

#include "UiTestSupport.h"

#include <QAction>
#include <QPlainTextEdit>

#include <stdexcept>

using namespace verbilo::test;

namespace {

// A widget whose key handling fails.
class TFailingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override {
        throw MyParser::ELangDataError("Cannot read \"x.php\": broken");
    }
};

} // namespace

class ErrorHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void aHandlerErrorIsShownAndTheCallerGoesOn() {
        TScriptedDialogs dialogs;
        QVERIFY(!RunHandler([] { throw std::runtime_error("disk on fire \xE2\x9C\x93"); }));
        QVERIFY(RunHandler([] {}));
        QCOMPARE(dialogs->errors, QStringList({"disk on fire ✓"}));
    }

    void anEventErrorNeverReachesTheEventLoop() {
        TScriptedDialogs dialogs;
        TFailingWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTest::keyClick(&widget, Qt::Key_A);
        QTest::keyClick(&widget, Qt::Key_B);
        QCOMPARE(dialogs->errors,
                 QStringList({"Cannot read \"x.php\": broken", "Cannot read \"x.php\": broken"}));
    }

    void aMenuCommandThatFailsLeavesTheWindowWorking() {
        TScriptedDialogs dialogs;
        TWindowDriver form;
        form.SkipStartWizard();
        // An action whose handler fails, bound the way the window binds its own.
        QObject::connect(form.Action("nextAction"), &QAction::triggered, &form.Window(),
                         [] { RunHandler([] { throw std::runtime_error("failed"); }); });
        form.Action("nextAction")->trigger();
        QCOMPARE(dialogs->errors, QStringList({"failed"}));
        QCOMPARE(dialogs->beeps, 1); // the window's own Next still ran
    }
};

VERBILO_QTEST_MAIN(ErrorHandlerTest)
#include "ErrorHandlerTest.moc"
