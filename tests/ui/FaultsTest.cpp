// Faults met through the window: hostile language files, a broken settings store.
// Whatever happens, the window shows a message at most, keeps working, and changes
// no byte that the user did not edit.

#include "UiTestSupport.h"
#include "WizardForms.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>

using namespace std::string_literals;
using namespace verbilo::test;

namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

std::string Common(const std::string& encoding) {
    return Php("lang_common",
               {"'lang_encoding' => '" + encoding + "',", "'lang_direction' => 'ltr',"});
}

struct TWordBytes {
    std::string Key;
    std::string Value;
};

std::vector<TWordBytes> WordsOf(const MyParser::TLangFiles& set) {
    std::vector<TWordBytes> words;
    for (const MyParser::TLangFile* file : set) {
        for (const MyParser::TVariableItem* variable : file->Variables) {
            for (const MyParser::TWordItem* word : *variable) {
                words.push_back({std::string(word->Key), std::string(word->Value)});
            }
        }
    }
    return words;
}

// A disk that takes no file larger than a given size, for as long as it lives: writing
// more fails with EFBIG instead of raising SIGXFSZ.
class TFullDisk {
public:
    explicit TFullDisk(rlim_t bytes) {
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        const rlimit limited{bytes, limit_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        std::signal(SIGXFSZ, previous_);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

private:
    rlimit limit_{};
    void (*previous_)(int) = nullptr;
};

std::string Lang(const std::string& variable, const std::string& value) {
    return Php(variable, {"'k' => '" + value + "',"});
}

} // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        KeepSettingsIn(*dir_);
        dialogs_ = std::make_unique<TScriptedDialogs>();
    }
    void cleanup() {
        dialogs_.reset();
        dir_.reset();
    }

    // Every word of a hostile file is shown in turn. A value whose bytes would not come
    // back unchanged from the screen is shown read-only, and typing cannot reach it.
    void hostileFilesCanBeBrowsed_data() {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readOnly"); // whether some value cannot be edited
        const std::string array = "<?php\n$lang_x = array(\n";
        struct TCase {
            const char* name;
            const char* encoding;
            std::string file;
            bool readOnly;
        };
        const TCase cases[] = {
            {"invalid UTF-8 in a UTF-8 set", "UTF-8",
             array + "'cut' => '\xc3',\n'wrong trail' => '\xc3\x28',\n'overlong' => '\xc0\xaf',\n"
                     "'surrogate' => '\xed\xa0\x80',\n'fine' => '\xc3\xa9t\xc3\xa9',\n"
                     "'\xff key' => 'v',\n);\n",
             true},
            // The five bytes that windows-1252 gives no letter are read as control
            // characters and written back as they were, so they stay editable.
            {"the holes of windows-1252", "windows-1252",
             array + "'holes' => '\x81\x8d\x8f\x90\x9d',\n'fine' => 'caf\xe9',\n);\n", false},
            {"invalid Shift_JIS", "Shift_JIS",
             array + "'lead alone' => '\x82',\n'bad trail' => '\x82\x20',\n"
                     "'fine' => '\x82\xa0',\n);\n",
             true},
            {"a variable named with invalid bytes", "UTF-8",
             "<?php\n$lang_\xff\xfe = array(\n'k' => 'v',\n'\x80' => '\x80',\n);\n", true},
            {"NUL bytes", "UTF-8", array + "'n\0l' => 'a\0b', '\0',\n);\n"s, false},
            {"binary", "UTF-8", array + RandomBytes(64 * 1024, 7), true},
            {"a line of many words", "UTF-8", array + std::string(4001, '\'') + "\n);\n", false},
            {"a 64 KB value", "UTF-8",
             array + "'big' => '" + std::string(64 * 1024, '\xe9') + "',\n);\n", true},
        };
        for (const TCase& c : cases) {
            QTest::newRow(c.name) << QByteArray(c.encoding) << QByteArray::fromStdString(c.file)
                                  << c.readOnly;
        }
    }
    void hostileFilesCanBeBrowsed() {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, file);
        QFETCH(bool, readOnly);
        const QString local = WriteLangFolder(
            *dir_, "local",
            {{"common.php", Common(encoding.toStdString())}, {"x.php", file.toStdString()}});
        const QString english = WriteLangFolder(*dir_, "english", {{"x.php", file.toStdString()}});
        auto form = OpenMainForm(local, english);
        const std::vector<TWordBytes> before = WordsOf(*form->LocalSet());
        const MyParser::TCodePage& codePage = form->LocalSet()->CodePage();
        QCOMPARE(QByteArray::fromStdString(codePage.Name()), encoding);

        // From the first word shown to the beep at the end, every word is shown.
        std::size_t shown = 1;
        int readOnlyWords = 0;
        for (; shown <= before.size() + 1 && (*dialogs_)->beeps == 0; ++shown) {
            MyParser::TWordItem* word = form->CurrentWord();
            QVERIFY2(word, qPrintable(QString("no word at step %1").arg(shown)));
            const std::string value(word->Value);
            if (!codePage.RoundTrips(value)) {
                ++readOnlyWords;
                QVERIFY(form->ValueEdit()->isReadOnly());
                QTest::keyClicks(form->ValueEdit(), "typed");
                QTest::keyClick(form->ValueEdit(), Qt::Key_Backspace);
                QCOMPARE(std::string(word->Value), value);
                QVERIFY(!word->Modified);
            }
            form->Action("nextAction")->trigger();
        }
        QCOMPARE((*dialogs_)->beeps, 1);
        QCOMPARE(shown - 1, before.size());
        QCOMPARE(readOnlyWords > 0, readOnly);
        QCOMPARE((*dialogs_)->errors, QStringList());
        QVERIFY(!form->LocalSet()->Modified);
        const std::vector<TWordBytes> after = WordsOf(*form->LocalSet());
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            QVERIFY(after[i].Key == before[i].Key && after[i].Value == before[i].Value);
        }
    }

    // A store of garbage: the wizard still opens, and any message names the store. The
    // folders stored next are read back; the old garbage is not worth keeping.
    void aCorruptSettingsStore_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::newRow("binary") << QByteArray::fromStdString(RandomBytes(4096, 11));
        QTest::newRow("a section that never ends") << QByteArray("[General\nOrginalLangPath=/x\n");
        QTest::newRow("a value with a broken variant")
            << QByteArray("[General]\nOrginalLangPath=@Variant(\\0\\0\\0\nLocalLangPath=@\n");
        QTest::newRow("NUL bytes")
            << QByteArray::fromStdString("[General]\nLocalLangPath=/a\0b\n"s);
    }
    void aCorruptSettingsStore() {
        QFETCH(QByteArray, store);
        dir_->Write(StoreName, store.toStdString());
        TWindowDriver form;
        {
            TWizardForm wizard(&form.Window(), form.Opener());
            wizard.show();
            QVERIFY(wizard.isVisible());
            for (const QString& error : (*dialogs_)->errors) {
                QVERIFY2(error.contains(Folder(StoreName)), qPrintable(error));
            }
        }
        (*dialogs_)->errors.clear();
        QString org;
        QString lcl;
        try {
            WriteLangPaths(QStringLiteral("/data/en"), QStringLiteral("/data/fr"));
            ReadLangPaths(org, lcl);
            QCOMPARE(org, QStringLiteral("/data/en"));
            QCOMPARE(lcl, QStringLiteral("/data/fr"));
        } catch (const ESettingsError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(Folder(StoreName)), error.what());
        }
    }

    // The disk fills while b.php, the second of three edited files, is written. The
    // error names it; no file is written, a.php (which fitted) included: all three stay
    // byte for byte as they were, the edits stay marked, the close question still comes, and once
    // there is room the next save writes everything.
    void aFullDiskDuringSave_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Save (Ctrl+S)") << 0;
        QTest::newRow("Save All") << 1;
        QTest::newRow("Yes to the close question") << 2;
    }
    void aFullDiskDuringSave() {
        QFETCH(int, way);
        const std::vector<std::string> names = {"a", "b", "c"};
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& name : names) {
            files.push_back({name + ".php", Lang("lang_" + name, "old")});
        }
        const QString local = WriteLangFolder(*dir_, "local", files);
        const QString english = WriteLangFolder(*dir_, "english", files);
        auto form = OpenMainForm(local, english);
        form->SetEnglishFolder(english);
        form->SetLocalFolder(local);
        const std::vector<std::string> values = {"new a", std::string(4096, 'b'), "new c"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            form->SelectWord("lang_" + names[i], "k");
            form->ValueEdit()->setPlainText(QString::fromStdString(values[i]));
        }
        auto path = [&](std::size_t i) { return *dir_ / ("local/" + names[i] + ".php"); };
        auto written = [&](std::size_t i) { return Lang("lang_" + names[i], values[i]); };

        {
            TFullDisk disk(1024);
            if (way == 0) {
                QTest::keySequence(form->ValueEdit(), QKeySequence("Ctrl+S"));
            } else if (way == 1) {
                form->Action("saveAllAction")->trigger();
            } else {
                (*dialogs_)->answers.push_back(TDialogs::TAnswer::Yes);
                QVERIFY(!form->Window().close());
            }
        }
        QCOMPARE((*dialogs_)->errors.size(), 1);
        QVERIFY2((*dialogs_)->errors[0].contains(QString::fromStdString(path(1))),
                 qPrintable((*dialogs_)->errors[0]));
        QCOMPARE(ReadBytes(path(0)), files[0].second);
        QCOMPARE(ReadBytes(path(1)), files[1].second);
        QCOMPARE(ReadBytes(path(2)), files[2].second);
        QVERIFY(OnlyLanguageFiles(*dir_ / "local"));
        QVERIFY(form->LocalSet()->Modified);
        QVERIFY(form->Window().isVisible());

        if (way != 2) {
            // Closing now asks first; Cancel keeps the window and the edits.
            (*dialogs_)->answers.push_back(TDialogs::TAnswer::Cancel);
            QVERIFY(!form->Window().close());
            QCOMPARE((*dialogs_)->questions.size(), 1);
            QVERIFY(form->Window().isVisible());
            QTest::keySequence(form->ValueEdit(), QKeySequence("Ctrl+S"));
            QVERIFY(!form->LocalSet()->Modified);
            QVERIFY(form->Window().close());
            QCOMPARE((*dialogs_)->questions.size(), 1);
        } else {
            (*dialogs_)->answers.push_back(TDialogs::TAnswer::Yes);
            QVERIFY(form->Window().close());
            QCOMPARE((*dialogs_)->questions.size(), 2);
        }
        QCOMPARE((*dialogs_)->errors.size(), 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            QCOMPARE(ReadBytes(path(i)), written(i));
        }
    }

    // A store that can be neither read nor written (a folder stands where its file
    // should be), from the wizard at the start to closing with unsaved edits: each
    // failure is one message naming the store, and the window still closes.
    void aBrokenStoreFromStartToClose() {
        QVERIFY(QDir().mkpath(Folder(StoreName)));
        const QString local = WriteLangFolder(*dir_, "local", {{"a.php", Lang("lang_a", "v")}});
        auto form = OpenMainForm(local, local);
        {
            TWizardForm wizard(&form->Window(), form->Opener());
            wizard.show();
            QCOMPARE((*dialogs_)->errors.size(), 1);
            QVERIFY(wizard.isVisible());
        }
        form->SetEnglishFolder(local);
        form->SetLocalFolder(local);
        form->ValueEdit()->setPlainText(QStringLiteral("edited"));
        (*dialogs_)->answers.push_back(TDialogs::TAnswer::No);
        QVERIFY(form->Window().close());
        QCOMPARE((*dialogs_)->questions.size(), 1);
        QCOMPARE((*dialogs_)->errors.size(), 2);
        for (const QString& error : (*dialogs_)->errors) {
            QVERIFY2(error.contains(Folder(StoreName)), qPrintable(error));
        }
        QVERIFY(!form->Window().isVisible());
        QVERIFY(!form->LocalSet());
    }

private:
    QString Folder(const std::string& name) const {
        return QFile::decodeName(QByteArray::fromStdString(*dir_ / name));
    }

    static inline const std::string StoreName = "settings/Options/Verbilo.conf";

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<TScriptedDialogs> dialogs_;
};

VERBILO_QTEST_MAIN(FaultsTest)
#include "FaultsTest.moc"
