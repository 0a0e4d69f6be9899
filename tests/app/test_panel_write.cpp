// Writing to the panel's disk through the window "Запись в прибор": what
// the window says of the disk, its list against the tool's diff of the same
// pair, the files kept in the history byte for byte, "Отмена" and Escape,
// a history that cannot take the copy, two writes in one second and
// "История...".
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QFileDialog>
#include <QProcess>
#include <QScrollBar>

#include <unistd.h>

#include "document_fixture.h"
#include "format/history.h"
#include "services/panel_history.h"
#include "ui/panel_write.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// Expected history folder for the ident 0012AB340000 that every configuration here carries: the
// twelve characters in three groups of four joined by dashes.
const QString kIdentFolder = QStringLiteral("0012-AB34-0000");
// Explanation the final message must carry after a successful write; compared in full, not as a
// prefix.
const QString kDone = QStringLiteral("Файлы успешно записаны в устройство");
// Fixed moment handed to PanelHistory as its clock, so that two writes in a row fall in the same
// second and their file names can be predicted exactly.
const QDateTime kMoment(QDate(2026, 12, 13), QTime(10, 20, 30));

// Lists files only, hidden ones included, sorted by name; subfolders are left out, so a folder
// named config.ini does not appear, and a folder that does not exist gives an empty list.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every history file under root, as "<panel folder>/<file>".
QStringList HistoryFiles(const QString& root) {
    // Goes only one level down: each panel folder under root, then its files; files lying directly
    // in root are not counted, and a root that is itself a file yields nothing.
    QStringList all;
    for (const QString& panel : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& f : Files(QDir(root).filePath(panel))) all << panel + QLatin1Char('/') + f;
    return all;
}

// The tool's comparison of two files, as lines.
QStringList CliDiff(const QString& a, const QString& b) {
    QProcess p;
    // ZAVRO_CLI is the path of the command-line tool, given by the build; it is run as "diff a b"
    // on the two kept files.
    p.start(QStringLiteral(ZAVRO_CLI), {QStringLiteral("diff"), a, b});
    // On a timeout a single marker line is returned, so the following QCOMPARE fails with a
    // readable entry instead of comparing against an empty list.
    if (!p.waitForFinished(20000)) return {QStringLiteral("<the tool did not finish>")};
    // Empty parts are dropped, including the one after the final newline, so the list can be
    // compared line for line with the window's list.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The configuration on the panel: the installer's earlier one, differing in
// its name, a key (secret: the file key) and a phone.
std::string PanelText() {
    // Differs from the bench's source (name "Склад 7") in the name, the file key and key name 3,
    // but keeps the same ident, so its copies land in kIdentFolder.
    T_Command_DEVICE d;
    d.SetDefaults();
    d.Set_DeviceName(W("Склад 6"));
    d.Set_Ident("0012AB340000");
    // The file key is a secret: differencesReadAsTheToolWrites checks that this value never shows
    // in the window's list.
    d.Set_FileKey(W("Ключ-0"));
    d.Set_FileKeyOld(W("Ключ-0"));
    d.Set_KeyName(3, W("Охранник"));
    return ConfigurationText(d);
}

// Refuses the files whose path ends so, as a folder that fills up.
class RefusingSome : public SafeFileWriter {
public:
    // The ending is compared byte for byte against the UTF-8 path, so Cyrillic suffixes such as
    // "_прибор.cry" match as written.
    explicit RefusingSome(std::string ending) : ending_(std::move(ending)) {}
    ReplaceResult Replace(const std::string& path, std::string_view bytes, unsigned mode) override {
        // A path shorter than the ending can never match; every other path goes through the
        // ordinary SafeFileWriter, so the rest of the set is really written.
        if (path.size() >= ending_.size() && path.compare(path.size() - ending_.size(), ending_.size(), ending_) == 0)
            return {ReplaceStatus::CannotWrite, ENOSPC, path};
        return SafeFileWriter::Replace(path, bytes, mode);
    }
private:
    std::string ending_;
};

// Refuses every write, as a write-protected or full history folder.
class RefusingWriter : public FileWriter {
public:
    // Every call fails with CannotCreate and EACCES and names the path it was given; nothing
    // reaches the file system.
    ReplaceResult Replace(const std::string& path, std::string_view, unsigned) override {
        return {ReplaceStatus::CannotCreate, EACCES, path};
    }
};

// One program on a source file, with a panel's disk and a history of their own.
struct Bench {
    // Three temporary folders of its own, removed when the bench goes out of scope, so tests never
    // see one another's disks or histories.
    QTemporaryDir work, disk, data;
    QString source, root;
    std::unique_ptr<TProgram> program;

    // The default source has the same ident as PanelText, so a write lands in the same history
    // folder as the panel's copy.
    bool Open(const std::string& sourceText = ConfigText("Склад 7", "0012AB340000")) {
        source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, sourceText);
        // The history root is only a path here; it is not created, so PanelHistory must make it on
        // the first write, and tests can put a file or a read-only folder there beforehand.
        root = data.filePath(QStringLiteral("history"));
        // Start gives no program when the source cannot be opened; Open then reports false before
        // anything else runs.
        program = Start({source.toStdString()});
        if (!program) return false;
        // Offers the temporary disk as a panel disk, which ChooseFirstDisk then picks in the
        // scripts.
        OfferDisk(*program, disk.path());
        // Must come after Start: UseHistory reaches the history through program->FormMain, and it
        // replaces whatever history the window had.
        UseHistory(std::make_shared<PanelHistory>(root.toStdString()));
        return true;
    }
    void UseHistory(std::shared_ptr<PanelHistory> history) {
        program->FormMain->Documents()->PanelWrite().SetHistory(std::move(history));
    }
    TFormMain& Form() { return *program->FormMain; }
    QString Disk(const char* name) const { return disk.filePath(QString::fromUtf8(name)); }
    // Text of the configuration now open, which is exactly what a successful write must leave in
    // config.ini.
    std::string Written() const { return ConfigurationText(*program->WorkDevice); }
};

} // namespace

// Each test builds its own Bench, drives the main window's write button through a ModalScript, and
// checks the disk and the history afterwards.
class TestPanelWrite : public QObject {
    Q_OBJECT
private slots:
    // ---- What the window says, what is kept ----

    void writeOverTheDisk_data() {
        // An empty value means no config.ini is put on the disk at all.
        QTest::addColumn<QString>("ini");   // "panel", "same", "garbage" or "" (none)
        QTest::addColumn<bool>("cry");      // a config.cry beside it
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("folder"); // the panel's folder in the history
        QTest::newRow("a configuration that differs") << "panel" << false
            << "Изменения в конфигурации прибора:" << kIdentFolder;
        QTest::newRow("the same configuration") << "same" << false
            << "Конфигурация в приборе не изменится" << kIdentFolder;
        QTest::newRow("no configuration") << "" << false
            << "На диске прибора нет конфигурации" << kIdentFolder;
        // With no ident readable from the disk, the copies go to the folder "без идентификатора".
        QTest::newRow("an unreadable one") << "garbage" << false
            << "Конфигурация на диске прибора не читается" << "без идентификатора";
        QTest::newRow("with config.cry") << "panel" << true
            << "Изменения в конфигурации прибора:" << kIdentFolder;
        // With config.cry alone the copies still go to kIdentFolder, although there is no
        // config.ini on the disk to give an ident.
        QTest::newRow("config.cry alone") << "" << true
            << "На диске прибора нет конфигурации" << kIdentFolder;
    }
    void writeOverTheDisk() {
        QFETCH(QString, ini);
        QFETCH(bool, cry);
        QFETCH(QString, state);
        QFETCH(QString, folder);
        Bench b;
        QVERIFY(b.Open());
        // "same" puts on the disk the very bytes the write will produce, so the window must report
        // that nothing changes.
        const std::string iniBytes = ini == "panel" ? PanelText()
                                     : ini == "same" ? b.Written()
                                     : ini == "garbage" ? std::string("\x01\x02 not a configuration\r\n")
                                                        : std::string();
        // The length is given because the literal holds a zero byte, which would otherwise end the
        // string early.
        const std::string cryBytes("\x8F\x01\r\n\x00\xFF", 6);
        if (!ini.isEmpty()) WriteBytes(b.Disk("config.ini"), iniBytes);
        if (cry) WriteBytes(b.Disk("config.cry"), cryBytes);
        // Taken before the write, to check that writing to the panel leaves the main status text
        // as it was.
        const std::string statusBefore = b.Form().StaticTextStatus->text().toStdString();

        PanelWriteSeen seen;
        OkSeen done;
        ModalScript script;
        // Steps in the order the modal windows appear: disk choice, the write window, then the
        // message of success.
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(&seen)).Then(AnswerOk(&done));
        Push(b.Form().B_SaveToDevice);
        // Finish fails if any scripted window did not appear.
        QVERIFY(Finish(script));

        QCOMPARE(seen.state, state);
        QCOMPARE(seen.listShown, ini == "panel");
        QCOMPARE(seen.lines.isEmpty(), ini != "panel");
        QCOMPARE(done.explanation, kDone);
        QCOMPARE(ReadBytes(b.Disk("config.ini")), b.Written());
        // The write also leaves a clock.txt with this fixed text on the disk.
        QCOMPARE(ReadBytes(b.Disk("clock.txt")), std::string("ZAVRO 4GSM clock file"));
        // config.cry is copied to the history but is never overwritten on the disk.
        if (cry) QCOMPARE(ReadBytes(b.Disk("config.cry")), cryBytes); // not touched
        QCOMPARE(b.Form().StaticTextStatus->text().toStdString(), statusBefore);

        // The disk's files byte for byte, then the written one.
        const QString panelFolder = QDir(b.root).filePath(folder);
        const QStringList kept = Files(panelFolder);
        // One written copy always, plus one copy per file found on the disk; the "with config.cry"
        // row gives 1 + 1 + 1 = 3.
        QCOMPARE(kept.size(), 1 + int(!ini.isEmpty()) + int(cry));
        // value(0) gives an empty name when no file matches, and reading the bare folder path then
        // makes the comparison fail.
        const QString written = panelFolder + QLatin1Char('/') + kept.filter(QStringLiteral("_записано.ini")).value(0);
        QCOMPARE(ReadBytes(written), b.Written());
        if (!ini.isEmpty()) {
            const QString panel = panelFolder + QLatin1Char('/') + kept.filter(QStringLiteral("_прибор.ini")).value(0);
            QCOMPARE(ReadBytes(panel), iniBytes);
            // The window's list is the tool's for the same pair.
            if (ini != "garbage") QCOMPARE(seen.lines, CliDiff(panel, written));
        }
        if (cry) {
            const QString panel = panelFolder + QLatin1Char('/') + kept.filter(QStringLiteral("_прибор.cry")).value(0);
            QCOMPARE(ReadBytes(panel), cryBytes);
        }
        // Every kept name must parse back into its parts; the file name is printed when one does
        // not.
        for (const QString& f : kept) QVERIFY2(ParseKeptFileName(f.toStdString()).has_value(), qPrintable(f));
        // Nothing was written to the history outside this panel's folder.
        QCOMPARE(HistoryFiles(b.root).size(), kept.size());
    }

    void differencesReadAsTheToolWrites() {
        Bench b;
        QVERIFY(b.Open());
        WriteBytes(b.Disk("config.ini"), PanelText());
        PanelWriteSeen seen;
        ModalScript script;
        // Escape closes the window, so only the list is examined here and nothing is written.
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(&seen, Qt::Key_Escape));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        // Page by page, a changed secret as "изменён".
        QCOMPARE(seen.lines.value(0), QStringLiteral("Общие"));
        QVERIFY(seen.lines.contains(QStringLiteral("  Псевдоним: \"Склад 6\" -> \"Склад 7\"")));
        QVERIFY2(seen.lines.filter(QStringLiteral(": изменён")).size() >= 1, qPrintable(seen.lines.join('\n')));
        QVERIFY(seen.lines.contains(QStringLiteral("Ключи")));
        QVERIFY(seen.lines.join('\n').contains(QStringLiteral("Охранник")));
        QVERIFY(!seen.lines.join('\n').contains(QStringLiteral("Ключ-0")));
    }

    void longListScrolls() {
        Bench b;
        T_Command_DEVICE panel;
        panel.SetDefaults();
        panel.Set_DeviceName(W("Склад 7"));
        panel.Set_Ident("0012AB340000");
        panel.Set_FileKey(W("Ключ-1"));
        panel.Set_FileKeyOld(W("Ключ-1"));
        // 120 key names, so the list runs far past the window's height.
        for (int k = 1; k <= 120; ++k) panel.Set_KeyName(k, W("Ключ ") + std::to_string(k));
        QVERIFY(b.Open());
        WriteBytes(b.Disk("config.ini"), ConfigurationText(panel));
        bool scrolls = false;
        QSize size;
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormPanelWrite*>(w);
            QVERIFY(dlg != nullptr);
            size = dlg->frameGeometry().size();
            QScrollBar* bar = dlg->TV_Differences->verticalScrollBar();
            // Counted as scrolling only if the bar is shown and can actually move.
            scrolls = bar->isVisible() && bar->maximum() > 0;
            // Only the key names differ here, so the list holds one "Ключи" heading and 120 entry
            // lines, 121 in all.
            QCOMPARE(dlg->Lines().size(), 1 + 120); // "Ключи" and its 120 names
            Press(dlg, Qt::Key_Escape);
        });
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        QVERIFY(scrolls);
        // The window must stay within a 1024 by 768 screen, however long the list.
        QVERIFY(size.width() <= 1024 && size.height() <= 768);
    }

    // ---- Writing nothing ----

    void cancelWritesNothing_data() {
        // The three ways of leaving the window without writing.
        QTest::addColumn<int>("how"); // 0 Escape, 1 "Отмена", 2 the close box
        QTest::newRow("Escape") << 0;
        QTest::newRow("Отмена") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelWritesNothing() {
        QFETCH(int, how);
        Bench b;
        QVERIFY(b.Open());
        WriteBytes(b.Disk("config.ini"), PanelText());
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then([how](QWidget* w) {
            auto* dlg = qobject_cast<TFormPanelWrite*>(w);
            QVERIFY(dlg != nullptr);
            if (how == 0) Press(dlg, Qt::Key_Escape);
            else if (how == 1) Push(dlg->B_Cancel);
            else dlg->close();
        });
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        // Only the original file is left: no clock.txt and no new config.ini.
        QCOMPARE(Files(b.disk.path()), QStringList{"config.ini"});
        QCOMPARE(ReadBytes(b.Disk("config.ini")), PanelText());
        // Copies are made only once the write is confirmed, so cancelling leaves the history
        // untouched.
        QVERIFY(HistoryFiles(b.root).isEmpty());
    }

    // ---- A copy that cannot be kept ----

    void historyCannotTakeTheCopy_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("panelConfig");
        // A plain file where the history root should be, so no panel folder can be made under it.
        QTest::newRow("a file in place of the folder") << "file" << true;
        QTest::newRow("a read-only folder") << "read-only" << true;
        QTest::newRow("the folder takes no file") << "refused" << true;
        // No config.ini on the disk, so the only copy to fail is that of the written file.
        QTest::newRow("nothing on the disk to keep") << "refused" << false;
    }
    void historyCannotTakeTheCopy() {
        QFETCH(QString, how);
        QFETCH(bool, panelConfig);
        Bench b;
        QVERIFY(b.Open());
        if (how == "file") WriteBytes(b.root, "a file");
        if (how == "read-only") {
            // The superuser writes into a read-only folder all the same.
            if (::geteuid() == 0) QSKIP("the superuser is not stopped by a read-only folder");
            QVERIFY(QDir().mkpath(b.root));
            // The owner may read and enter the folder but not create files in it.
            QVERIFY(QFile::setPermissions(b.root, QFile::ReadOwner | QFile::ExeOwner));
        }
        if (how == "refused")
            b.UseHistory(std::make_shared<PanelHistory>(b.root.toStdString(), std::make_shared<RefusingWriter>()));
        if (panelConfig) WriteBytes(b.Disk("config.ini"), PanelText());
        ErrorSeen error;
        OkSeen done;
        ModalScript script;
        // No success message is expected: the write window is answered, then the error window.
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr)).Then(AnswerError(&error));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        if (panelConfig) {
            // Nothing written: the panel keeps its configuration.
            QCOMPARE(error.message, DescribeHistoryFailure(b.root.toStdString() + "/0012-AB34-0000").message);
            QVERIFY(error.recommendation.contains(b.root));
            QVERIFY(error.fixShown && !error.continueShown);
            QCOMPARE(Files(b.disk.path()), QStringList{"config.ini"});
            QCOMPARE(ReadBytes(b.Disk("config.ini")), PanelText());
        } else {
            // Nothing of the panel was lost; the write is done and the
            // missing copy of the written one reported.
            QCOMPARE(error.message, DescribeWrittenNotKept(b.root.toStdString()).message);
            QVERIFY(error.continueShown && !error.fixShown);
            QCOMPARE(ReadBytes(b.Disk("config.ini")), b.Written());
        }
        // In every case no copy is left in the history; for the "file" case HistoryFiles yields
        // nothing because root is a file.
        QVERIFY(HistoryFiles(b.root).isEmpty());
    }

    void aConfigIniThatCannotBeRead() {
        Bench b;
        QVERIFY(b.Open());
        // A folder named config.ini: it is there on the disk but cannot be read as a file.
        QVERIFY(QDir(b.disk.path()).mkdir(QStringLiteral("config.ini")));
        PanelWriteSeen seen;
        ErrorSeen error;
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(&seen)).Then(AnswerError(&error));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        QCOMPARE(seen.state, QStringLiteral("Конфигурация на диске прибора не читается"));
        QVERIFY(error.message.contains(QStringLiteral("копия не может быть сохранена")));
        // The advice names the path of the unreadable config.ini.
        QVERIFY(error.recommendation.contains(b.Disk("config.ini")));
        // Files ignores folders, so an empty list means neither config.ini nor clock.txt was
        // written.
        QVERIFY(Files(b.disk.path()).isEmpty());
        QVERIFY(HistoryFiles(b.root).isEmpty());
    }

    // ---- Two writes in one second ----

    void twoWritesInOneSecond() {
        Bench b;
        QVERIFY(b.Open());
        // The fixed clock makes both writes fall in the same second.
        b.UseHistory(std::make_shared<PanelHistory>(b.root.toStdString(), std::make_shared<SafeFileWriter>(),
                                                    [] { return kMoment; }));
        WriteBytes(b.Disk("config.ini"), PanelText());
        for (int i = 0; i < 2; ++i) {
            ModalScript script;
            script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr)).Then(AnswerOk(nullptr));
            Push(b.Form().B_SaveToDevice);
            QVERIFY(Finish(script));
        }
        const QString folder = QDir(b.root).filePath(kIdentFolder) + QLatin1Char('/');
        // The second set takes the suffix "-2"; it sorts first because '-' (0x2D) comes before '_'
        // (0x5F).
        QCOMPARE(Files(folder), (QStringList{"2026-12-13_10-20-30-2_записано.ini", "2026-12-13_10-20-30-2_прибор.ini",
                                             "2026-12-13_10-20-30_записано.ini", "2026-12-13_10-20-30_прибор.ini"}));
        QCOMPARE(ReadBytes(folder + "2026-12-13_10-20-30_прибор.ini"), PanelText());
        // The second panel copy is what the first write left on the disk.
        QCOMPARE(ReadBytes(folder + "2026-12-13_10-20-30-2_прибор.ini"), b.Written());
    }

    // ---- The disk read again just before the write ----

    void diskChangedWhileTheWindowWasOpen() {
        Bench b;
        QVERIFY(b.Open());
        WriteBytes(b.Disk("config.ini"), PanelText());
        T_Command_DEVICE other;
        other.SetDefaults();
        other.Set_DeviceName(W("Гараж"));
        other.Set_Ident("0012AB340000");
        const std::string swapped = ConfigurationText(other);
        PanelWriteSeen first, second;
        ModalScript script;
        script.Then(ChooseFirstDisk())
            .Then([&](QWidget* w) {
                // Another stick, or the file edited, while the window is open.
                WriteBytes(b.Disk("config.ini"), swapped);
                // The first answer does not write: the disk is read again, and because it changed,
                // the window comes back with the new list.
                AnswerPanelWrite(&first)(w);
            })
            .Then(AnswerPanelWrite(&second))
            .Then(AnswerOk(nullptr));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        QVERIFY(first.lines.join('\n').contains(QStringLiteral("Склад 6")));
        QVERIFY2(second.lines.join('\n').contains(QStringLiteral("Гараж")), qPrintable(second.lines.join('\n')));
        QCOMPARE(ReadBytes(b.Disk("config.ini")), b.Written());
        // The copy is of the file actually replaced.
        const QString folder = QDir(b.root).filePath(kIdentFolder);
        const QString panel = folder + QLatin1Char('/') + Files(folder).filter(QStringLiteral("_прибор.ini")).value(0);
        // The kept panel copy holds the swapped bytes, not those shown in the first window.
        QCOMPARE(ReadBytes(panel), swapped);
    }

    // ---- The copies of one write as a set ----

    void aCopyThatFailsRemovesTheSet() {
        Bench b;
        QVERIFY(b.Open());
        WriteBytes(b.Disk("config.ini"), PanelText());
        WriteBytes(b.Disk("config.cry"), "cry");
        // Only the copy of config.cry is refused; the copies of config.ini and of the written file
        // succeed on their own.
        b.UseHistory(std::make_shared<PanelHistory>(b.root.toStdString(), std::make_shared<RefusingSome>("_прибор.cry")));
        ErrorSeen error;
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr)).Then(AnswerError(&error));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        QCOMPARE(error.message, DescribeHistoryFailure(b.root.toStdString()).message);
        QCOMPARE(ReadBytes(b.Disk("config.ini")), PanelText());
        // After the one refused copy, the copies already made in the same write are gone as well.
        QVERIFY2(HistoryFiles(b.root).isEmpty(), qPrintable(HistoryFiles(b.root).join(' ')));
    }

    // A config.ini that is no configuration for its size is kept as it is
    // and may be replaced.
    void aLargeFileIsKeptAsBytes() {
        Bench b;
        QVERIFY(b.Open());
        // Three MiB of 'x', taken as no configuration because of its size.
        const std::string large(3 * 1024 * 1024, 'x');
        WriteBytes(b.Disk("config.ini"), large);
        PanelWriteSeen seen;
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(&seen)).Then(AnswerOk(nullptr));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(script));
        // Only the start of the text is checked; it names the file's size, beginning with "(3".
        QVERIFY2(seen.state.startsWith(QStringLiteral("Файл config.ini на диске прибора не читается как конфигурация (3")),
                 qPrintable(seen.state));
        QCOMPARE(ReadBytes(b.Disk("config.ini")), b.Written());
        const QString folder = QDir(b.root).filePath(QStringLiteral("без идентификатора"));
        const QString panel = folder + QLatin1Char('/') + Files(folder).filter(QStringLiteral("_прибор.ini")).value(0);
        // Compared with == instead of QCOMPARE, so a failure does not print three MiB.
        QVERIFY(ReadBytes(panel) == large);
    }

    // Each write has its stamp: a write to an empty disk, then another.
    void eachWriteTakesAStampOfItsOwn() {
        Bench b;
        QVERIFY(b.Open());
        b.UseHistory(std::make_shared<PanelHistory>(b.root.toStdString(), std::make_shared<SafeFileWriter>(),
                                                    [] { return kMoment; }));
        for (int i = 0; i < 2; ++i) {
            OkSeen done;
            ModalScript script;
            script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr)).Then(AnswerOk(&done));
            Push(b.Form().B_SaveToDevice);
            QVERIFY(Finish(script));
            QCOMPARE(done.explanation, kDone);
        }
        const QString folder = QDir(b.root).filePath(kIdentFolder);
        // The first write found an empty disk, so it kept only the written file; the second kept
        // the panel file left by the first and its own written file, both with "-2", three in all.
        QCOMPARE(Files(folder), (QStringList{"2026-12-13_10-20-30-2_записано.ini", "2026-12-13_10-20-30-2_прибор.ini",
                                             "2026-12-13_10-20-30_записано.ini"}));
    }

    // ---- "История..." ----

    void historyOpensAnEarlierConfiguration() {
        Bench b;
        QVERIFY(b.Open());
        WriteBytes(b.Disk("config.ini"), PanelText());
        PanelWriteSeen first;
        ModalScript write;
        write.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(&first)).Then(AnswerOk(nullptr));
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(write));
        // Recorded from the first window, before any copy existed.
        QVERIFY(!first.historyEnabled); // there was no history yet
        // The disk after the first write, checked at the end to show that opening a copy does not
        // write.
        const std::string onTheDisk = ReadBytes(b.Disk("config.ini"));

        const QString folder = QDir(b.root).filePath(kIdentFolder);
        const QString earlier = folder + QLatin1Char('/') + Files(folder).filter(QStringLiteral("_прибор.ini")).value(0);
        PanelWriteSeen second;
        QString shownFolder;
        ModalScript history;
        history.Then(ChooseFirstDisk())
            .Then([&](QWidget* w) {
                auto* dlg = qobject_cast<TFormPanelWrite*>(w);
                QVERIFY(dlg != nullptr);
                second.historyEnabled = dlg->B_History->isEnabled();
                // "История..." opens a file dialog in place of writing; this script then expects
                // no success message.
                Push(dlg->B_History);
            })
            .Then([&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                QVERIFY2(dialog != nullptr, "the open dialog was expected");
                shownFolder = dialog->directory().absolutePath();
                ChooseFile(earlier)(w);
            });
        Push(b.Form().B_SaveToDevice);
        QVERIFY(Finish(history));
        QVERIFY(second.historyEnabled);
        // The dialog opens in this panel's folder of the history.
        QCOMPARE(shownFolder, folder);
        // The earlier configuration is open, ready to be written back.
        QCOMPARE(b.program->WorkDevice->Get_DeviceName(), W("Склад 6"));
        QCOMPARE(b.Form().windowTitle(), MainCaption(earlier));
        QCOMPARE(ReadBytes(b.Disk("config.ini")), onTheDisk);
    }
};

// Makes the application and runs every private slot above as a test; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestPanelWrite)
#include "test_panel_write.moc"
