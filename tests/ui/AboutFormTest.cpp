// The About box: its content and places, blue addresses that do nothing, a licence
// that cannot be typed into, and opening it twice from the Help menu.

#include "AboutForms.h"
#include "UiTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace verbilo::test;

// The first three tests build the box directly and look at its widgets; the last one goes through
// the main window's action, where the box is modal.
class AboutFormTest : public QObject {
    Q_OBJECT

private slots:
    void showsNameVersionSitesAndLicence() {
        TAboutForm about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QString("About"));
        QCOMPARE(about.size(), QSize(345, 218));
        // Equal smallest and largest sizes mean the user cannot resize the box.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.ProductName->text(), QString("Verbilo"));
        QCOMPARE(about.Version->text(), QString("1.1.2"));
        QCOMPARE(about.Version->pos(), QPoint(127, 16));
        QCOMPARE(about.ForumSiteLbl->text(), QString("forum site"));
        QCOMPARE(about.ProjectSiteLbl->text(), QString("project site"));
        QVERIFY(about.ForumAddressLbl->text().startsWith("https://"));
        QVERIFY(about.ProjectAddressLbl->text().startsWith("https://"));
        // Plain text keeps an address from being read as markup, so it can look like a link
        // without being one.
        for (const QLabel* address : {about.ForumAddressLbl, about.ProjectAddressLbl}) {
            QCOMPARE(address->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QCOMPARE(address->textFormat(), Qt::PlainText);
            QVERIFY(!address->openExternalLinks());
        }
        QCOMPARE(about.ProgramIcon->geometry(), QRect(12, 10, 32, 32));
        QVERIFY(!about.ProgramIcon->pixmap().isNull());
        // The size is taken with the pixel ratio divided out, so a 64 by 64 pixmap at ratio 2 also
        // passes.
        QCOMPARE(about.ProgramIcon->pixmap().deviceIndependentSize(), QSizeF(32, 32));
        QCOMPARE(about.LicenceMemo->geometry(), QRect(12, 99, 319, 84));
        QVERIFY(about.LicenceMemo->toPlainText().contains("Permission is hereby granted"));
        QCOMPARE(about.CloseBtn->geometry(), QRect(7, 192, 75, 21));
        QCOMPARE(about.CloseBtn->text(), QString("Close"));
    }

    void addressesAndLicenceDoNothingWhenUsed() {
        TAboutForm about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QString licence = about.LicenceMemo->toPlainText();
        QTest::mouseClick(about.ForumAddressLbl, Qt::LeftButton);
        QTest::mouseClick(about.ProjectAddressLbl, Qt::LeftButton);
        QVERIFY(about.isVisible());
        about.LicenceMemo->setFocus();
        QTest::keyClicks(about.LicenceMemo, "typed");
        QTest::keyClick(about.LicenceMemo, Qt::Key_Delete);
        QCOMPARE(about.LicenceMemo->toPlainText(), licence);
        QVERIFY(about.LicenceMemo->isReadOnly());
    }

    void closeButtonAndTabOrder() {
        TAboutForm about(nullptr);
        about.show();
        // Focus belongs to the active window, so waiting for the box to be merely exposed would
        // not be enough for the focus checks.
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QCOMPARE(QApplication::focusWidget(), about.CloseBtn);
        QTest::keyClick(about.CloseBtn, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), about.LicenceMemo);
        QTest::mouseClick(about.CloseBtn, Qt::LeftButton);
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
    }

    void helpAboutOpensAFreshBoxEachTime() {
        // Declared before the form, so the folder is removed after the form is gone.
        TempDir dir;
        const QString folder =
            WriteLangFolder(dir, "l", {{"a.php", "$lang_a = array(\n'k' => 'v',\n);\n"}});
        auto form = OpenMainForm(folder, folder);
        for (int opening = 0; opening < 2; ++opening) {
            QString version;
            // The box holds up trigger() until it is closed, so the look inside is queued
            // beforehand and runs from the box's own event loop. It must click Close, or trigger()
            // would not return.
            QTimer::singleShot(0, [&] {
                auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
                QVERIFY(about);
                QCOMPARE(about->parentWidget(), &form->Window());
                version = about->Version->text();
                about->CloseBtn->click();
            });
            form->Action("aboutAction")->trigger();
            // The text is still empty if the queued code did not run or stopped at a failed check,
            // so this also proves that a box was opened.
            QCOMPARE(version, QString("1.1.2"));
            // A closed box must be destroyed, not kept hidden under the window, or boxes would
            // pile up with each opening.
            QVERIFY(!form->Window().findChild<TAboutForm*>());
        }
        // Opening the box must neither change the word shown nor mark the set.
        QCOMPARE(form->ValueEdit()->toPlainText(), QString("v"));
        QVERIFY(!form->LocalSet()->Modified);
    }
};

VERBILO_QTEST_MAIN(AboutFormTest)
#include "AboutFormTest.moc"
