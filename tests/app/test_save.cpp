// Saving configurations: to a file through the save dialog, to the panel's
// disk with the clock file, the defaults, the status line and the
// read-only state of an armed panel; and the writer that never leaves a
// damaged or missing file behind.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QDirIterator>
#include <QMessageBox>
#include <QTreeWidget>

#include "document_fixture.h"
#include "dialogs/logical_disks.h"
#include "services/panel_history.h"
#include "services/work_settings.h"
#include "ui/change_tracker.h"
#include "ui/panel_write.h"
#include "widgets/look.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// The main window's caption with no file named: the title is this prefix followed by the loaded
// file's path, and this prefix alone once the defaults are loaded.
const QString kPrefix = MainCaption(QString());
// The status line expected after the defaults have replaced the configuration; when the reset is
// refused, the earlier text must stay.
const QString kDefaultsStatus = QStringLiteral("Конфигурация \"по-умолчанию\"");

// A writer whose medium fills up while the bytes are written: the core
// writer then reports that it could not write them, and the target is as
// it was.
class BrokenWriter : public SafeFileWriter {
public:
    // Counts the calls to Replace, so saveToFile can check that a failed write is tried exactly
    // once and not retried.
    int calls = 0;
    // Ignores the bytes and the mode and touches no file; it only reports CannotWrite with ENOSPC
    // (no space left on the device) for the given path, which the writer test expects to come out
    // as WriteOutcome::CannotCreate.
    ReplaceResult Replace(const std::string& path, std::string_view, unsigned) override {
        ++calls;
        return {ReplaceStatus::CannotWrite, ENOSPC, path};
    }
};

// A writer whose medium does not take the folder's new entries (the folder
// cannot be flushed), for every file or for the clock file only: the file
// is renamed into place, but the write is a failure.
class UnsyncedWriter : public SafeFileWriter {
public:
    // With clockOnly true, only paths ending in clock.txt are reported as not flushed; with it
    // false, every successful write is.
    explicit UnsyncedWriter(bool clockOnly) : clockOnly_(clockOnly) {}
    ReplaceResult Replace(const std::string& path, std::string_view bytes, unsigned mode) override {
        // The length guard keeps compare from starting past the end of a short path; for
        // "d/clock.txt" (11 characters) the comparison starts at offset 2 and matches.
        const bool clock = path.size() >= 9 && path.compare(path.size() - 9, 9, "clock.txt") == 0;
        // The real replace runs first, so the file is actually renamed into place; only the status
        // it reports is changed afterwards.
        ReplaceResult result = SafeFileWriter::Replace(path, bytes, mode);
        // Worked cases: clockOnly false gives !(false && …) = true, so every Ok result becomes
        // FolderNotFlushed; clockOnly true with config.ini gives !(true && true) = false, so that
        // write stays Ok.
        if (result.Ok() && !(clockOnly_ && !clock)) result.status = ReplaceStatus::FolderNotFlushed;
        return result;
    }
private:
    bool clockOnly_;
};

// A writer that finds config.ini write-protected, as a locked medium does.
class ProtectedWriter : public SafeFileWriter {
public:
    // For a path ending in config.ini (10 characters, guarded as above) it returns NotWritable
    // with EROFS without calling the base writer, so the old file stays as it was; any other file
    // is written normally.
    ReplaceResult Replace(const std::string& path, std::string_view bytes, unsigned mode) override {
        if (path.size() >= 10 && path.compare(path.size() - 10, 10, "config.ini") == 0)
            return {ReplaceStatus::NotWritable, EROFS, path};
        return SafeFileWriter::Replace(path, bytes, mode);
    }
};

// The panel writes of a test keep their history in a folder of the test.
void KeepHistoryIn(TFormMain& f, const QTemporaryDir& data) {
    // The history is rooted in the test's temporary folder; deviceWriteNotOnTheMedium later
    // searches that folder for the copy it keeps.
    f.Documents()->PanelWrite().SetHistory(std::make_shared<PanelHistory>(data.path().toStdString()));
}

// Lists files and folders, hidden ones included, without "." and "..", sorted by name. A dot-named
// leftover beside the target would therefore break the equality checks.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSave : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and puts back the two global work settings that saveToFile and
    // lockedPanel change, so the next test starts with list mode off and the mask on.
    void cleanup() {
        ParamWork.ListModeOpenSave = false;
        ParamWork.MaskMode = true;
    }

    // ---- The writer ----

    void writer_data() {
        // "missing/" is a fourth marker: the target is put inside a subfolder that is never
        // created.
        QTest::addColumn<QString>("existing"); // "", "file" or "folder"
        QTest::addColumn<bool>("broken");
        QTest::addColumn<int>("outcome");
        QTest::newRow("new file") << "" << false << int(WriteOutcome::Written);
        QTest::newRow("replaces a file") << "file" << false << int(WriteOutcome::Written);
        QTest::newRow("broken write keeps the old file") << "file" << true << int(WriteOutcome::CannotCreate);
        QTest::newRow("broken write leaves nothing") << "" << true << int(WriteOutcome::CannotCreate);
        // A folder named config.ini exists where the file should go, and the writer must report
        // CannotReplace instead of removing it.
        QTest::newRow("a folder is not replaced") << "folder" << false << int(WriteOutcome::CannotReplace);
        // The parent folder does not exist, so nothing can be created in it.
        QTest::newRow("no such folder") << "missing/" << false << int(WriteOutcome::CannotCreate);
    }
    void writer() {
        QFETCH(QString, existing);
        QFETCH(bool, broken);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("config.ini"));
        if (existing == "file") WriteBytes(target, "old contents");
        if (existing == "folder") QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("config.ini")));
        if (existing == "missing/") target = dir.filePath(QStringLiteral("missing/config.ini"));
        // The listing before the write, so a failed write can be shown to leave the folder exactly
        // as it found it.
        const QStringList before = Entries(dir.path());
        BrokenWriter brokenWriter;
        SafeFileWriter plain;
        // WriteFile is called through the FileWriter base, so in the broken rows it reaches
        // BrokenWriter's Replace.
        FileWriter& w = broken ? static_cast<FileWriter&>(brokenWriter) : plain;
        // The expected outcome is stored as an int in the data table, so the returned enum is
        // compared as an int too.
        QCOMPARE(int(w.WriteFile(target.toStdString(), "new contents\r\n")), outcome);
        if (outcome == int(WriteOutcome::Written)) {
            QCOMPARE(ReadBytes(target), std::string("new contents\r\n"));
        } else {
            // Nothing beside the target, the old one as it was.
            QCOMPARE(Entries(dir.path()), before);
            if (existing == "file") QCOMPARE(ReadBytes(target), std::string("old contents"));
        }
        // Only the target remains after a success, so no temporary file was left beside it.
        if (outcome == int(WriteOutcome::Written)) QCOMPARE(Entries(dir.path()), QStringList{"config.ini"});
    }

    // ---- Save to a file ----

    void saveToFile_data() {
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("proposed");
        // With MaskMode on, the file dialog proposes a name containing the device name from
        // ConfigText; with it off, it proposes plain config.ini.
        QTest::newRow("mask") << true << false << "GSM4_Склад 7_12AB.ini";
        QTest::newRow("no mask") << false << false << "config.ini";
        QTest::newRow("the write fails") << true << true << "GSM4_Склад 7_12AB.ini";
    }
    void saveToFile() {
        QFETCH(bool, mask);
        QFETCH(bool, broken);
        QFETCH(QString, proposed);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        const QString target = dir.filePath(QStringLiteral("saved.ini"));
        // The target already exists, so the overwrite question is asked, and the broken row can
        // check that the earlier contents survive.
        WriteBytes(target, "previous configuration");
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // The shared pointer is kept here so the call count can be read after the save, while the
        // documents use the same writer.
        auto brokenWriter = std::make_shared<BrokenWriter>();
        if (broken) f.Documents()->SetFileWriter(brokenWriter);
        ParamWork.MaskMode = mask;
        const QString statusBefore = f.StaticTextStatus->text();

        QString shown;
        ErrorSeen error;
        OkSeen done;
        ModalScript script;
        // The modal answers come in the order the dialogs appear: the file chooser (which records
        // the proposed name in shown), the overwrite confirmation, then either the error box or
        // the success box.
        script.Then(ChooseFile(target, &shown)).Then(ConfirmOverwrite());
        if (broken) script.Then(AnswerError(&error));
        else script.Then(AnswerOk(&done));
        Push(f.B_Save);
        QVERIFY(Finish(script));
        QCOMPARE(shown, proposed);
        if (broken) {
            // The write was attempted exactly once.
            QCOMPARE(brokenWriter->calls, 1);
            QCOMPARE(error.message, QStringLiteral("Ошибка записи в файл - файл не может быть создан"));
            QCOMPARE(error.recommendation, QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места"));
            QVERIFY(error.fixShown && !error.continueShown && !error.defaultShown);
            QCOMPARE(ReadBytes(target), std::string("previous configuration"));
            // Only the two files from before are there: the failed write left no temporary file.
            QCOMPARE(Entries(dir.path()), (QStringList{"saved.ini", "source.ini"}));
        } else {
            QCOMPARE(done.question, QStringLiteral("Операция выполнена"));
            QCOMPARE(done.explanation, QStringLiteral("Конфигурация сохранена"));
            QVERIFY(!done.cancelShown);
            QCOMPARE(ReadBytes(target), ConfigurationText(*program->WorkDevice));
        }
        // A save changes neither the status line nor the caption.
        QCOMPARE(f.StaticTextStatus->text(), statusBefore);
        // The caption still names the source file, not the file it was saved to.
        QCOMPARE(f.windowTitle(), kPrefix + source);
    }

    // ---- The panel's disk ----

    void saveToDevice_data() {
        // "protected" means an old config.ini is on the disk and ProtectedWriter refuses to
        // replace it; "" means the disk starts empty.
        QTest::addColumn<QString>("oldConfig"); // "file", "protected" or ""
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("message");   // "" for success
        QTest::newRow("an older config.ini replaced") << "file" << false << "";
        QTest::newRow("an empty disk") << "" << false << "";
        QTest::newRow("config.ini cannot be replaced")
            << "protected" << false << "Ошибка записи в файл - файл не может быть записан";
        QTest::newRow("the write fails") << "file" << true << "Ошибка записи в файл - файл не может быть создан";
    }
    void saveToDevice() {
        QFETCH(QString, oldConfig);
        QFETCH(bool, broken);
        QFETCH(QString, message);
        QTemporaryDir work;
        QTemporaryDir disk;
        const QString source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        const QString config = disk.filePath(QStringLiteral("config.ini"));
        if (!oldConfig.isEmpty()) WriteBytes(config, "older configuration");
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        OfferDisk(*program, disk.path());
        TFormMain& f = *program->FormMain;
        QTemporaryDir data;
        KeepHistoryIn(f, data);
        // The rows never set broken together with "protected", so at most one of these two writers
        // replaces the default one.
        if (broken) f.Documents()->SetFileWriter(std::make_shared<BrokenWriter>());
        if (oldConfig == "protected") f.Documents()->SetFileWriter(std::make_shared<ProtectedWriter>());

        ErrorSeen error;
        OkSeen done;
        ModalScript script;
        // Picks the first offered disk, then answers the panel-write dialog with nullptr before
        // the final box.
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr));
        if (message.isEmpty()) script.Then(AnswerOk(&done));
        else script.Then(AnswerError(&error));
        Push(f.B_SaveToDevice);
        QVERIFY(Finish(script));
        const QString clock = disk.filePath(QStringLiteral("clock.txt"));
        if (message.isEmpty()) {
            QCOMPARE(done.question, QStringLiteral("Операция выполнена"));
            QCOMPARE(done.explanation, QStringLiteral("Файлы успешно записаны в устройство"));
            QCOMPARE(ReadBytes(config), ConfigurationText(*program->WorkDevice));
            QCOMPARE(ReadBytes(clock), std::string("ZAVRO 4GSM clock file"));
            // The clock file holds exactly the 21 characters of "ZAVRO 4GSM clock file"
            // (5+1+4+1+5+1+4), so no line end may follow them.
            QCOMPARE(QFileInfo(clock).size(), 21);
            // The disk holds exactly the two written files and no temporary ones.
            QCOMPARE(Entries(disk.path()), (QStringList{"clock.txt", "config.ini"}));
        } else {
            QCOMPARE(error.message, message);
            QVERIFY(error.fixShown && !error.continueShown && !error.defaultShown);
            // No clock file without a complete config.ini; the old one untouched.
            QVERIFY(!QFileInfo::exists(clock));
            // Every error row starts with an old config.ini, so that file is the only entry left;
            // the clock file was never created because config.ini failed.
            QCOMPARE(Entries(disk.path()), QStringList{"config.ini"});
            if (!oldConfig.isEmpty()) QCOMPARE(ReadBytes(config), std::string("older configuration"));
        }
    }

    // "Файлы успешно записаны в устройство" only when both files are on the
    // medium: a folder that cannot be flushed is a failed write.
    void deviceWriteNotOnTheMedium_data() {
        QTest::addColumn<bool>("clockOnly");
        // false makes config.ini's write fail first; true lets config.ini succeed and fails only
        // clock.txt.
        QTest::newRow("config.ini") << false;
        QTest::newRow("clock.txt") << true;
    }
    void deviceWriteNotOnTheMedium() {
        QFETCH(bool, clockOnly);
        QTemporaryDir work;
        QTemporaryDir disk;
        const QString source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        OfferDisk(*program, disk.path());
        TFormMain& f = *program->FormMain;
        f.Documents()->SetFileWriter(std::make_shared<UnsyncedWriter>(clockOnly));
        // A change not yet on any disk: the "*".
        f.WorkDevice()->Set_DeviceName(W("Склад 8"));
        f.Changes()->Report(&f);
        QVERIFY(f.Documents()->HasChanges());
        QTemporaryDir data;
        KeepHistoryIn(f, data);
        ErrorSeen error;
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr)).Then(AnswerError(&error));
        Push(f.B_SaveToDevice);
        QVERIFY(Finish(script)); // no "Операция выполнена" came
        // The error names the disk and the file.
        QVERIFY2(error.recommendation.contains(disk.path()), qPrintable(error.recommendation));
        if (!clockOnly) {
            QCOMPARE(error.message, QStringLiteral("Ошибка записи в файл - файл не может быть создан"));
            QVERIFY(error.recommendation.contains(QStringLiteral("config.ini")));
            QVERIFY(f.Documents()->HasChanges()); // not confirmed on the medium
            // For the config.ini row, the checks end here; the rest applies only when clock.txt
            // alone failed.
            return;
        }
        // config.ini is on the medium, clock.txt is not: a partial write that
        // says what the panel now holds; the written copy is kept and the
        // configuration counts as the panel's.
        QCOMPARE(error.message, QStringLiteral("Конфигурация записана в прибор не полностью - файл clock.txt "
                                               "не записан; в приборе теперь записанная конфигурация"));
        QVERIFY(error.recommendation.contains(QStringLiteral("clock.txt")));
        // A partial write offers the continue choice.
        QVERIFY(error.continueShown);
        QCOMPARE(ReadBytes(disk.filePath(QStringLiteral("config.ini"))), ConfigurationText(*f.WorkDevice()));
        QVERIFY(!f.Documents()->HasChanges());
        // Searches the history folder, subfolders included, for a kept copy whose name ends in
        // "_записано.ini".
        QDirIterator kept(data.path(), {QStringLiteral("*_записано.ini")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(kept.hasNext());
    }

    void deviceChooserCancelled() {
        QTemporaryDir disk;
        QTemporaryDir work;
        const QString source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        OfferDisk(*program, disk.path());
        ModalScript script;
        // Escape closes the disk chooser, so no panel write starts.
        script.Then([](QWidget* w) { Press(w, Qt::Key_Escape); });
        Push(program->FormMain->B_SaveToDevice);
        QVERIFY(Finish(script));
        // Cancelling wrote nothing to the disk.
        QVERIFY(Entries(disk.path()).isEmpty());
    }

    // ---- Read-only state ----

    void lockedPanel() {
        QTemporaryDir armed;
        QTemporaryDir other;
        const QString locked = armed.filePath(QStringLiteral("config.ini"));
        WriteBytes(locked, ConfigText("Склад 7"));
        // An empty lock.txt beside config.ini marks the panel as armed; its contents are not
        // needed.
        WriteBytes(armed.filePath(QStringLiteral("lock.txt")), "");
        const QString free = other.filePath(QStringLiteral("free.ini"));
        WriteBytes(free, ConfigText("Офис"));

        ErrorSeen lock;
        ModalScript script;
        // The lock warning appears while the program starts, so the script is prepared before
        // Start is called.
        script.Then(AnswerError(&lock));
        auto program = Start({locked.toStdString()});
        QVERIFY(program);
        QVERIFY(Finish(script));
        TFormMain& f = *program->FormMain;
        QCOMPARE(lock.message, QStringLiteral("Прибор находится во взятом состоянии, редактирование параметров невозможно"));
        QCOMPARE(lock.recommendation, QStringLiteral("Для изменения параметров работы прибора необходимо снять его с охраны"));
        QVERIFY(lock.continueShown && !lock.fixShown && !lock.defaultShown);
        // The expected status is built from the device's version and the file's date, with the
        // read-only suffix.
        const QString version = QString::fromStdString(program->WorkDevice->Get_Version());
        QCOMPARE(f.StaticTextStatus->text(), QStringLiteral("Конфигурация сохраненная (") + version +
                                                 QStringLiteral(") от ") + FileDateText(locked) +
                                                 QStringLiteral(" года (только чтение)"));
        QCOMPARE(TextColor(f.StaticTextStatus), Red());
        // The "save to device" button is both hidden and disabled while the panel is read-only.
        QVERIFY(!f.B_SaveToDevice->isVisible() && !f.B_SaveToDevice->isEnabled());
        // The status line sits at the top of the "Общие" page.
        QCOMPARE(f.StaticTextStatus->parentWidget(), f.Tab(PageId::Common));
        // The status line's expected width, and a bottom edge within the first 20 pixels, place it
        // at the top of the page.
        QCOMPARE(f.StaticTextStatus->width(), 703);
        QVERIFY(f.StaticTextStatus->geometry().bottom() < 20);

        // Saving to a file still works.
        const QString copy = other.filePath(QStringLiteral("copy.ini"));
        OkSeen done;
        ModalScript save;
        // copy.ini does not exist yet, so there is no overwrite question between the chooser and
        // the success box.
        save.Then(ChooseFile(copy)).Then(AnswerOk(&done));
        Push(f.B_Save);
        const bool saved = Finish(save);
        // On failure, the message shows how many dialogs the script handled, how many were
        // unexpected, and the question that was seen.
        QVERIFY2(saved, qPrintable(QStringLiteral("%1 %2 %3").arg(save.Handled()).arg(save.Unexpected()).arg(done.question)));
        QCOMPARE(done.explanation, QStringLiteral("Конфигурация сохранена"));
        QCOMPARE(ReadBytes(copy), ConfigurationText(*program->WorkDevice));

        // List mode entered and cancelled keeps "В устройство..." hidden.
        ParamWork.ListModeOpenSave = true;
        // The list of saved files reads this folder; the trailing slash is part of the path
        // setting.
        ParamWork.ListPathSave = other.path().toStdString() + "/";
        Push(f.B_Open);
        QVERIFY(f.ListFileConfig->isVisible());
        Push(f.B_CancelOpenList);
        // Cancelling the list brings back the ordinary buttons, but the device button stays hidden
        // because the panel is still locked.
        QVERIFY(!f.ListFileConfig->isVisible() && f.B_Save->isVisible());
        QVERIFY(!f.B_SaveToDevice->isVisible());

        // A file without the marker brings it back.
        ParamWork.ListModeOpenSave = false;
        ModalScript open;
        // free.ini has no lock.txt beside it, so opening it lifts the read-only state.
        open.Then(ChooseFile(free));
        Push(f.B_Open);
        QVERIFY(Finish(open));
        QVERIFY(f.B_SaveToDevice->isVisible() && f.B_SaveToDevice->isEnabled());
        QCOMPARE(TextColor(f.StaticTextStatus), Green());
        QVERIFY(!f.StaticTextStatus->text().contains(QStringLiteral("только чтение")));
    }

    // ---- Defaults ----

    void defaults_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("reset");
        // Return accepts the default choice and resets the configuration; Escape refuses and
        // leaves it alone.
        QTest::newRow("Продолжить") << Qt::Key_Return << true;
        QTest::newRow("Отказаться") << Qt::Key_Escape << false;
    }
    void defaults() {
        QFETCH(Qt::Key, key);
        QFETCH(bool, reset);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // A key text is set so the test can see that a reset clears it and a refusal keeps it.
        program->FormDialogSetKeyConfig->SetKeyText(W("Ключ"));
        const QString status = f.StaticTextStatus->text();
        OkSeen asked;
        ModalScript script;
        script.Then(AnswerOk(&asked, key));
        Push(f.B_Default);
        QVERIFY(Finish(script));
        QCOMPARE(asked.question, QStringLiteral("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?"));
        QCOMPARE(asked.explanation, QStringLiteral("(все введённые значения параметров будут потеряны)"));
        QVERIFY(asked.cancelShown);
        // After a reset the device name is empty; after a refusal it is still the loaded one.
        QCOMPARE(program->WorkDevice->Get_DeviceName(), reset ? std::string() : W("Склад 7"));
        QCOMPARE(f.StaticTextStatus->text(), reset ? kDefaultsStatus : status);
        QCOMPARE(TextColor(f.StaticTextStatus), Green());
        // A reset drops the file name from the caption, leaving only the prefix.
        QCOMPARE(f.windowTitle(), reset ? kPrefix : kPrefix + source);
        QCOMPARE(program->FormDialogSetKeyConfig->KeyText().empty(), reset);
        // The parameter pages stay visible in both cases.
        QVERIFY(f.PagesParam->isVisible());
    }
};

// Generates the main function that runs every private slot of TestSave, with cleanup after each
// one.
QTEST_MAIN(TestSave)
#include "test_save.moc"
