// Opening configurations: the start file, the key dialog's loop of an
// encrypted container, and the list of the work folder with its background
// testing, sorting and opening.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>

#include "document_fixture.h"
#include "format/file_list.h"
#include "services/work_settings.h"
#include "widgets/look.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// List mode on a folder, entered with "Открыть" as a user does.
void OpenListOf(TFormMain& f, const QTemporaryDir& folder) {
    // With list mode switched on, B_Open shows the list of this folder instead of the file dialog.
    // The path ends with "/", as the program keeps it; cleanup turns list mode off again after
    // each slot.
    ParamWork.ListModeOpenSave = true;
    ParamWork.ListPathSave = folder.path().toStdString() + "/";
    Push(f.B_Open);
}

using Args = std::vector<std::string>;

// The caption with no file named: every expected window title is this prefix followed by a path,
// or the prefix alone when nothing is open.
const QString kPrefix = MainCaption(QString());
// The key typed into the key dialog; every container in this file is made with W of the same text,
// so typing it opens them.
const QString kKey = QStringLiteral("Пароль2024");

// The device name comes back in CP1251 and is turned into UTF-8 for comparison; it is empty when
// no configuration was opened, which the slots compare with QString().
QString Alias(const TProgram& p) { return QString::fromStdString(Cp1251ToUtf8(p.WorkDevice->Get_DeviceName())); }

} // namespace

class TestOpen : public QObject {
    Q_OBJECT
private:
    // dir_ is shared by keyLoop and containerErrors; each data row overwrites its file under the
    // same name.
    QTemporaryDir dir_;
    // startFile changes the current folder so that config.ini and config.cry are found there;
    // cleanup puts the saved one back.
    QString savedCwd_;
    QString P(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        savedCwd_ = QDir::currentPath();
    }
    // QtTest calls cleanup after every slot and after every data row, so a remembered file key
    // never spares the next row its key dialog, and list mode never leaks into a slot that expects
    // the file dialog.
    void cleanup() {
        QDir::setCurrent(savedCwd_);
        LastFileKey.clear();
        ParamWork.ListModeOpenSave = false;
    }

    // ---- Start-up ----

    void startFile_data() {
        // Rows that name no file check what happens when the path given on the command line does
        // not exist.
        QTest::addColumn<QString>("file");    // created in the folder ("" for none)
        QTest::addColumn<QString>("bytes");   // "text" or "crypto"
        QTest::addColumn<Args>("args");       // "@" stands for the folder
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("caption"); // after the prefix
        QTest::newRow("text file") << "a.ini" << "text" << Args{"@/a.ini"} << true << "@/a.ini";
        QTest::newRow(".gsm is text") << "b.gsm" << "text" << Args{"@/b.gsm"} << true << "@/b.gsm";
        QTest::newRow("no extension is text") << "plain" << "text" << Args{"@/plain"} << true << "@/plain";
        QTest::newRow(".CRY in capitals") << "C.CRY" << "crypto" << Args{"@/C.CRY"} << true << "@/C.CRY";
        // A missing start file opens nothing: the caption is only the prefix and the status names
        // the default configuration.
        QTest::newRow("missing file") << "" << "text" << Args{"@/missing.ini"} << false << "";
        QTest::newRow("-debug then a file") << "d.ini" << "text" << Args{"-debug", "@/d.ini"} << true << "@/d.ini";
        // With no file among the arguments, config.ini or config.cry in the current folder is
        // opened and named in the caption by its relative path "./".
        QTest::newRow("config.ini of the current folder") << "config.ini" << "text" << Args{"-debug"} << true
                                                          << "./config.ini";
        QTest::newRow("config.cry of the current folder") << "config.cry" << "crypto" << Args{} << true
                                                          << "./config.cry";
    }
    // Each row starts the program in its own temporary folder with the arguments given and checks
    // the caption, alias, debug tab, text memo and status line that result.
    void startFile() {
        QFETCH(QString, file);
        QFETCH(QString, bytes);
        QFETCH(Args, args);
        QFETCH(bool, opened);
        QFETCH(QString, caption);
        QTemporaryDir folder;
        // Start-up looks for config.ini and config.cry in the current folder, so the current
        // folder has to be the row's own folder.
        QDir::setCurrent(folder.path());
        const std::string text = ConfigText("Склад 7");
        if (!file.isEmpty())
            WriteBytes(folder.filePath(file), bytes == "crypto" ? Container(text, W("Пароль2024")) : text);
        // "@" at the front of an argument is replaced by the folder path, for example "@/a.ini"
        // becomes "<folder>/a.ini"; the caption gets the same replacement.
        for (std::string& a : args)
            if (a.front() == '@') a = folder.path().toStdString() + a.substr(1);
        caption.replace(QLatin1Char('@'), folder.path());

        ModalScript script;
        // note starts true, so the final check proves the key dialog really ran and saw the
        // wrong-key note hidden.
        bool note = true;
        // Only an encrypted file that exists asks for a key; every other row expects no dialog,
        // and Finish fails on any dialog the script did not plan for.
        if (bytes == "crypto" && opened) script.Then(TypeKey(kKey, &note));
        auto program = Start(args);
        QVERIFY(program);
        QVERIFY(Finish(script));
        TFormMain& f = *program->FormMain;
        QCOMPARE(f.windowTitle(), kPrefix + caption);
        QCOMPARE(Alias(*program), opened ? QStringLiteral("Склад 7") : QString());
        // The debug tab is shown only when the first argument is -debug; with no arguments the &&
        // is false, and the tab must be hidden.
        QCOMPARE(f.PagesParam->isTabVisible(f.PagesParam->indexOf(f.TabDebug)), args.size() && args[0] == "-debug");
        QCOMPARE(QString::fromStdString(Cp1251ToUtf8(f.MemoText())),
                 opened ? QString::fromStdString(Cp1251ToUtf8(text)) : QString());
        QCOMPARE(f.Memo1->toPlainText().isEmpty(), !opened);
        const QString status = f.StaticTextStatus->text();
        if (opened) {
            const QString path = caption;
            // For an opened file, the status line joins the configuration's version and the file's
            // date as FileDateText writes it.
            QCOMPARE(status, QStringLiteral("Конфигурация сохраненная (") +
                                 QString::fromStdString(program->WorkDevice->Get_Version()) +
                                 QStringLiteral(") от ") + FileDateText(path) + QStringLiteral(" года "));
        } else {
            QCOMPARE(status, QStringLiteral("Конфигурация \"по-умолчанию\""));
        }
        QCOMPARE(TextColor(f.StaticTextStatus), Green());
        if (bytes == "crypto" && opened) QVERIFY(!note); // first ask: the note hidden
    }

    // ---- The key dialog's loop ----

    void keyLoop_data() {
        // Each entry meets one showing of the key dialog; "ESC" closes that showing with Escape
        // instead of typing a key.
        QTest::addColumn<QStringList>("keys"); // typed in turn; "ESC" cancels
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<bool>>("notes"); // the wrong-key note at each showing
        QTest::newRow("right key") << QStringList{kKey} << true << QList<bool>{false};
        // The note about a wrong key appears only on the showing after a wrong key; a blank key
        // asks again without it.
        QTest::newRow("wrong then right") << QStringList{"abc", kKey} << true << QList<bool>{false, true};
        QTest::newRow("blank is asked again") << QStringList{"   ", kKey} << true << QList<bool>{false, false};
        QTest::newRow("wrong then cancel") << QStringList{"abc", "ESC"} << false << QList<bool>{false, true};
        QTest::newRow("cancel") << QStringList{"ESC"} << false << QList<bool>{false};
    }
    // The container is opened at start-up while the script answers each showing of the key dialog
    // in turn; the checks then cover which showings had the note, and what was opened.
    void keyLoop() {
        QFETCH(QStringList, keys);
        QFETCH(bool, opened);
        QFETCH(QList<bool>, notes);
        const QString file = P(QStringLiteral("loop.cry"));
        // A configuration without a file key: the key that opened it becomes both keys.
        zavro::T_Command_DEVICE d;
        d.SetDefaults();
        d.Set_DeviceName(W("Касса"));
        WriteBytes(file, Container(ConfigurationText(d), W("Пароль2024")));

        ModalScript script;
        // Each showing writes whether the wrong-key note was visible into its own slot, and the
        // list is then compared with the expected notes as a whole.
        QList<bool> seen(keys.size(), false);
        bool* seenAt = reinterpret_cast<bool*>(seen.data());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys[i] == "ESC") {
                script.Then([note = &seenAt[i]](QWidget* w) {
                    auto* dlg = qobject_cast<TFormDialogSetKeyConfig*>(w);
                    QVERIFY(dlg);
                    *note = dlg->StaticTextErrorKey->isVisible();
                    Press(dlg, Qt::Key_Escape);
                });
            } else {
                script.Then(TypeKey(keys[i], &seenAt[i]));
            }
        }
        auto program = Start({file.toStdString()});
        QVERIFY(program);
        QVERIFY(Finish(script));
        // As many showings were handled as keys were listed, so the dialog does not come back
        // after the right key or after Escape.
        QCOMPARE(script.Handled(), keys.size());
        QCOMPARE(seen, notes);
        QCOMPARE(Alias(*program), opened ? QStringLiteral("Касса") : QString());
        QCOMPARE(program->WorkDevice->Get_FileKey(), opened ? W("Пароль2024") : std::string());
        QCOMPARE(program->WorkDevice->Get_FileKeyOld(), opened ? W("Пароль2024") : std::string());
        // After a cancel, nothing is open: the caption is only the prefix and the text memo is
        // empty.
        QCOMPARE(program->FormMain->windowTitle(), kPrefix + (opened ? file : QString()));
        QCOMPARE(program->FormMain->MemoText().empty(), !opened);
    }

    // Two broken containers: one made with other header values, and a good one with three extra
    // bytes at its end.
    void containerErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const std::string text = ConfigText("X");
        const std::string good = Container(text, W("Пароль2024"));
        QTest::newRow("signature") << QByteArray::fromStdString(Container(text, W("Пароль2024"), "Store 12  ",
                                                                          "0123456789AB", "ЗАВРО КОРВАЛ IP/GPRS 16"))
                                   << QString::fromUtf8(kCryptoSignatureMessage.data(),
                                                        static_cast<qsizetype>(kCryptoSignatureMessage.size()));
        // Three bytes more than the container's own size give the size error.
        QTest::newRow("size") << QByteArray::fromStdString(good + "abc")
                              << QStringLiteral("Ошибка размера файла конфигурации - файл не верный ");
    }
    void containerErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = P(QStringLiteral("bad.cry"));
        WriteBytes(file, bytes.toStdString());
        ErrorSeen error;
        ModalScript script;
        // The key is asked first and the error comes after it, so each error is checked once the
        // key has been entered.
        script.Then(TypeKey(kKey)).Then(AnswerError(&error));
        auto program = Start({file.toStdString()});
        QVERIFY(program);
        QVERIFY(Finish(script));
        QCOMPARE(error.message, message);
        QCOMPARE(error.recommendation, QStringLiteral("Проверьте источник файла"));
        // A rejected container leaves the window as if nothing had been opened.
        QCOMPARE(program->FormMain->windowTitle(), kPrefix);
        QCOMPARE(program->FormMain->StaticTextStatus->text(), QStringLiteral("Конфигурация \"по-умолчанию\""));
    }

    // ---- The standard open dialog ----

    void openDialog() {
        // The file dialog is checked through its own widgets, and then a missing name is chosen in
        // it.
        QTemporaryDir folder;
        const QString good = folder.filePath(QStringLiteral("good.ini"));
        WriteBytes(good, ConfigText("Офис"));
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        {
            ModalScript script;
            script.Then([](QWidget* w) {
                auto* dlg = qobject_cast<QFileDialog*>(w);
                QVERIFY(dlg);
                // The filters read as given, all supported formats preselected.
                auto* combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(combo);
                QStringList shown;
                for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
                QCOMPARE(shown, (QStringList{"Конфигурация прибора (*.ini)", "Конфигурация GSM-прибора (*.gsm)",
                                             "Шифрованная конфигурация (*.cry)",
                                             "Все поддерживаемые форматы (*.ini, *.gsm, *.cry)"}));
                // Index 3 is the last filter, the one that takes all three extensions, preselected
                // when the dialog opens.
                QCOMPARE(combo->currentIndex(), 3);
            });
            script.Then(ChooseFile(good));
            Push(f.B_Open);
            QVERIFY(Finish(script));
        }
        QCOMPARE(Alias(*program), QStringLiteral("Офис"));
        QCOMPARE(f.windowTitle(), kPrefix + good);
        QVERIFY(f.StaticTextStatus->text().startsWith(QStringLiteral("Конфигурация сохраненная (")));
        // A name that does not exist: reported, nothing changes.
        ErrorSeen error;
        ModalScript script;
        // A path that does not exist is typed into the dialog; the error box that follows is
        // answered and recorded.
        script.Then(ChooseFile(folder.filePath(QStringLiteral("nothing.ini")))).Then(AnswerError(&error));
        Push(f.B_Open);
        const bool finished = Finish(script);
        // On failure the message lists how many dialogs were handled, how many were unplanned, and
        // which modal widget is still up, to show where the script stopped.
        QVERIFY2(finished, qPrintable(QStringLiteral("handled %1 unexpected %2 modal %3")
                                          .arg(script.Handled()).arg(script.Unexpected())
                                          .arg(QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none")));
        QCOMPARE(error.message, QStringLiteral("Ошибка открытия файла"));
        QCOMPARE(error.recommendation, QStringLiteral("Проверьте наличие файла"));
        // The error box offers only its fix button, with neither continue nor default.
        QVERIFY(error.fixShown && !error.continueShown && !error.defaultShown);
        // The configuration opened before stays loaded, and the caption still names it.
        QCOMPARE(Alias(*program), QStringLiteral("Офис"));
        QCOMPARE(f.windowTitle(), kPrefix + good);
    }

    // ---- Dates, folders, names and files that must not hurt ----

    // The status line writes the file's date in the Russian short form,
    // whatever the system's locale (the tests run in C.UTF-8).
    void statusDateInRussian() {
        // The file's modification time is set, and the status line must show it in the
        // day.month.year form followed by "года".
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("dated.ini"));
        WriteBytes(file, ConfigText("Склад 7"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The file is opened for writing only so that its modification time can be changed;
            // the bytes stay as written.
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(10, 0)), QFileDevice::FileModificationTime));
        }
        auto program = Start({file.toStdString()});
        QVERIFY(program);
        const QString status = program->FormMain->StaticTextStatus->text();
        QVERIFY2(status.endsWith(QStringLiteral(") от 12.12.2026 года ")), qPrintable(status));
    }

    // A file that is no configuration gives its first line as the version:
    // the status line shows only its printable characters, cut with an
    // ellipsis so that the date stays in view within the line's width.
    void statusLineFitsItsWidth_data() {
        // Three kinds of first line: random bytes, control characters with an escape sequence in
        // them, and a version far wider than the label.
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise;
        // A fixed seed and a linear congruential step give the same 3000 bytes on every run; each
        // byte is taken from bits 16 to 23 of the state.
        quint32 seed = 2026;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            noise += char((seed >> 16) & 0xFF);
        }
        QTest::newRow("random bytes") << noise;
        QTest::newRow("control characters") << QByteArray("Ver\x01si\x07on\x1b[31m 2\x7f.0\r\noa-X\r\n");
        QTest::newRow("a long version") << QByteArray("Korvant-" + QByteArray(300, 'W') + "\r\noa-X\r\n");
    }
    // Whatever the first line holds, the status text keeps its usual start and end, has only
    // printable characters, and fits the label's width.
    void statusLineFitsItsWidth() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("noise.ini"));
        WriteBytes(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(10, 0)), QFileDevice::FileModificationTime));
        }
        auto program = Start({file.toStdString()});
        QVERIFY(program);
        QLabel* status = program->FormMain->StaticTextStatus;
        const QString text = status->text();
        for (const QChar c : text) QVERIFY2(c.isPrint(), qPrintable(QString::number(c.unicode(), 16)));
        QVERIFY2(text.startsWith(QStringLiteral("Конфигурация сохраненная (")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(") от 13.12.2026 года ")), qPrintable(text));
        // The text measured in the label's own font must fit its contents rectangle, which is what
        // keeps the date from being cut off.
        QVERIFY2(status->fontMetrics().horizontalAdvance(text) <= status->contentsRect().width(), qPrintable(text));
    }

    // A window the start file needs comes over the main window, which is
    // already on the screen.
    void startDialogOverTheWindow() {
        // The key dialog of an encrypted start file must appear only after the main window is
        // shown and exposed, not from inside its show().
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("start.cry"));
        WriteBytes(file, Container(ConfigText("Склад 7"), W("Пароль2024")));
        // showing is true only while show() runs, so a key dialog raised from within show()
        // records windowShown as false.
        bool showing = false; // inside the main window's show()
        bool windowShown = false;
        ModalScript script;
        script.Then([&](QWidget* w) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<TFormMain*>(top))
                    windowShown = !showing && main->isVisible() && main->windowHandle() != nullptr &&
                                  main->windowHandle()->isExposed();
            TypeKey(kKey)(w);
        });
        // StartProgram leaves showing the window to this slot, so the slot can mark the span of
        // show() itself.
        auto program = StartProgram({file.toStdString()});
        showing = true;
        program->FormMain->show();
        showing = false;
        // Start-up finishes after show() returns; only then has the script met the key dialog.
        QVERIFY(QTest::qWaitFor([&] { return program->FormMain->StartupDone(); }));
        QVERIFY(Finish(script));
        QVERIFY(windowShown);
        QCOMPARE(Alias(*program), QStringLiteral("Склад 7"));
    }

    // The open dialog starts in the folder of the file opened last; in list
    // mode ("Выбрать файл "в ручную"") in the work folder.
    void openDialogFolder() {
        // The file dialog opens first in the folder of the file opened at start, then, from list
        // mode, in the work folder.
        QTemporaryDir opened;
        QTemporaryDir work;
        const QString first = opened.filePath(QStringLiteral("first.ini"));
        WriteBytes(first, ConfigText("Первый"));
        WriteBytes(work.filePath(QStringLiteral("w.ini")), ConfigText("Работа"));
        auto program = Start({first.toStdString()});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        QString seen;
        // Paths are compared in canonical form, because a temporary folder's path may pass through
        // symbolic links; the dialog is rejected, so nothing is opened.
        const auto look = [&seen](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            QVERIFY(dlg);
            seen = QDir(dlg->directory()).canonicalPath();
            dlg->reject();
        };
        {
            ModalScript script;
            script.Then(look);
            Push(f.B_Open);
            QVERIFY(Finish(script));
            QCOMPARE(seen, QDir(opened.path()).canonicalPath());
        }
        OpenListOf(f, work);
        ModalScript script;
        script.Then(look);
        // In list mode B_OpenDirectly shows the file dialog in the folder being listed, not in the
        // folder of the file opened last.
        Push(f.B_OpenDirectly);
        QVERIFY(Finish(script));
        QCOMPARE(seen, QDir(work.path()).canonicalPath());
    }

    // File names sort as text: case-folded, Cyrillic in its alphabet's order.
    void fileNamesSortAsText() {
        // Six names mix Latin and Cyrillic, capitals and small letters, and include two that
        // differ only in case.
        QTemporaryDir folder;
        for (const char* name : {"дом.ini", "аист.ini", "Акт.ini", "акт.ini", "Zeta.ini", "alpha.ini"})
            WriteBytes(folder.filePath(QString::fromUtf8(name)), ConfigText("X"));
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        OpenListOf(f, folder);
        QHeaderView* header = f.ListFileConfig->header();
        const auto names = [&] {
            QStringList shown;
            for (int i = 0; i < f.ListFileConfig->topLevelItemCount(); ++i)
                shown << f.ListFileConfig->topLevelItem(i)->text(3);
            return shown;
        };
        // The click lands 5 pixels inside the file-name column's header section, half-way down the
        // header.
        const QPoint fileColumn(header->sectionViewportPosition(3) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, fileColumn);
        // The sort direction is shared by all columns and may already be descending, so one more
        // click makes it ascending.
        if (f.Documents()->SortDirection() < 0) // the direction is shared: once more for ascending
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, fileColumn);
        QCOMPARE(f.Documents()->SortDirection(), 1);
        // "Акт" and "акт" are equal and keep the order of the listing.
        QCOMPARE(names(), (QStringList{"alpha.ini", "Zeta.ini", "аист.ini", "Акт.ini", "акт.ini", "дом.ini"}));
    }

    // A name that is not valid UTF-8 is listed and opens: the list keeps the
    // file system's bytes.
    void nameNotInUtf8Opens() {
        QTemporaryDir folder;
        // The name starts with two bytes that are not valid UTF-8.
        const std::string path = folder.path().toStdString() + "/\xFF\xFEold.ini";
        {
            // The file is created through std::ofstream with the std::string path, so those bytes
            // become the name on disk as they are.
            std::ofstream out(path, std::ios::binary);
            const std::string text = ConfigText("Старый");
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        OpenListOf(f, folder);
        QCOMPARE(f.ListFileConfig->topLevelItemCount(), 1);
        QCOMPARE(f.ListFileConfig->topLevelItem(0)->text(1), QStringLiteral("Старый"));
        // Enter opens the selected row; leaving the list shows that the file was found under its
        // raw name.
        QTest::keyClick(f.ListFileConfig, Qt::Key_Return);
        QVERIFY(!f.ListFileConfig->isVisible());
        QCOMPARE(Alias(*program), QStringLiteral("Старый"));
    }

    // A file larger than any configuration, a pipe or a device: the list
    // keeps its placeholders or leaves it out, and opening it is reported at
    // once instead of freezing the window.
    void filesThatMustNotHurt() {
        // A 2 MiB file, a FIFO and a link to /dev/zero share the folder with one good
        // configuration.
        QTemporaryDir folder;
        WriteBytes(folder.filePath(QStringLiteral("huge.ini")), std::string(2 * 1024 * 1024, 'x'));
        // Reading a FIFO with no writer would block, and /dev/zero never ends; both have to be
        // turned down without being read.
        QVERIFY(::mkfifo(folder.filePath(QStringLiteral("pipe.ini")).toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("zero.ini"))));
        WriteBytes(folder.filePath(QStringLiteral("good.ini")), ConfigText("Хороший"));
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        OpenListOf(f, folder);
        QTreeWidget* list = f.ListFileConfig;
        // Only two rows: the FIFO and /dev/zero are left out, and the large file stays with the
        // alias placeholder after the good file.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("good.ini"));
        QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("huge.ini"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("??????????"));
        // List mode is left and switched off, so B_Open shows the file dialog, in which each of
        // the three files is chosen in turn.
        Push(f.B_CancelOpenList);
        ParamWork.ListModeOpenSave = false;
        for (const char* name : {"huge.ini", "pipe.ini", "zero.ini"}) {
            ErrorSeen error;
            ModalScript script;
            script.Then(ChooseFile(folder.filePath(QString::fromLatin1(name)))).Then(AnswerError(&error));
            Push(f.B_Open);
            QVERIFY2(Finish(script), name);
            QCOMPARE(error.message, QStringLiteral("Ошибка открытия файла"));
        }
        // None of the three was opened, so no configuration is loaded.
        QCOMPARE(Alias(*program), QString());
    }

    // QtNameFilters adds to each filter its patterns in parentheses, with spaces in place of ", ":
    // "(*.ini, *.gsm, *.cry)" gets "(*.ini *.gsm *.cry)" after it.
    void nameFilters() {
        QCOMPARE(QtNameFilters(QString::fromUtf8(kOpenFilter)),
                 (QStringList{"Конфигурация прибора (*.ini) (*.ini)", "Конфигурация GSM-прибора (*.gsm) (*.gsm)",
                              "Шифрованная конфигурация (*.cry) (*.cry)",
                              "Все поддерживаемые форматы (*.ini, *.gsm, *.cry) (*.ini *.gsm *.cry)"}));
    }

    // ---- List mode ----

    void listOfTwentyFive() {
        // Twenty-five files with two-digit numbers, so their text order is also their numeric
        // order.
        QTemporaryDir folder;
        for (int i = 1; i <= 25; ++i)
            WriteBytes(folder.filePath(QStringLiteral("cfg%1.ini").arg(i, 2, 10, QLatin1Char('0'))),
                       ConfigText(QStringLiteral("Dev%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        OpenListOf(f, folder);
        // At once: the first 9 with their alias, the rest with the placeholders.
        QTreeWidget* list = f.ListFileConfig;
        QVERIFY(list->isVisible() && !f.PagesParam->isVisible());
        QVERIFY(f.B_CancelOpenList->isVisible() && f.B_OpenLIst->isVisible() && f.B_OpenDirectly->isVisible());
        QCOMPARE(list->topLevelItemCount(), 25);
        for (int i = 0; i < 25; ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            QCOMPARE(item->text(3), QStringLiteral("cfg%1.ini").arg(i + 1, 2, 10, QLatin1Char('0')));
            // On entry only the first nine rows have been read; every later row shows the
            // placeholders until the timer reaches it.
            QCOMPARE(item->text(1), i < 9 ? QStringLiteral("Dev%1").arg(i + 1, 2, 10, QLatin1Char('0'))
                                          : QStringLiteral("??????????"));
            QCOMPARE(item->text(2), i < 9 ? QStringLiteral("12AB-0000-0000") : QString::fromLatin1(kListIdentPlaceholder));
        }
        // The first row is selected on entry, and the red label shows that rows are still being
        // tested.
        QCOMPARE(f.LabelPozList->text(), QStringLiteral("1 из 25"));
        QCOMPARE(TextColor(f.LabelPozList), Red());
        QVERIFY(f.TimerTestListConfig->isActive());
        // The timer ticks every 50 ms, and each tick tests the next rows.
        QCOMPARE(f.TimerTestListConfig->interval(), 50);
        // The ticks test the rest; the label turns when none is left.
        QTRY_VERIFY(!f.TimerTestListConfig->isActive());
        QCOMPARE(TextColor(f.LabelPozList), TDocuments::HotLight());
        for (int i = 0; i < 25; ++i)
            QCOMPARE(list->topLevelItem(i)->text(1), QStringLiteral("Dev%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // B_Save stays hidden all the while list mode is on.
        QVERIFY(!f.B_Save->isVisible());

        // Sorting: the direction is shared by all columns.
        QHeaderView* header = list->header();
        auto clickHeader = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        TDocuments& docs = *f.Documents();
        // The first click on the alias column sorts it descending, Dev25 first; only the clicked
        // column's header image differs from the others.
        clickHeader(1);
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Dev25"));
        QCOMPARE(list->topLevelItem(24)->text(1), QStringLiteral("Dev01"));
        QCOMPARE((QList<int>{docs.HeaderImage(0), docs.HeaderImage(1), docs.HeaderImage(2), docs.HeaderImage(3)}),
                 (QList<int>{2, 4, 2, 2}));
        // The selection (row 0, cfg01) went with its row to the end.
        QCOMPARE(f.LabelPozList->text(), QStringLiteral("25 из 25"));
        // A click on the file-name column turns the shared direction, so it sorts ascending; that
        // column's header image changes and the others go back.
        clickHeader(3);
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("cfg01.ini"));
        QCOMPARE(list->topLevelItem(24)->text(3), QStringLiteral("cfg25.ini"));
        QCOMPARE((QList<int>{docs.HeaderImage(0), docs.HeaderImage(1), docs.HeaderImage(2), docs.HeaderImage(3)}),
                 (QList<int>{2, 2, 2, 3}));
        // The header item keeps the same image number for column 3 as its data under Qt::UserRole.
        QCOMPARE(list->headerItem()->data(3, Qt::UserRole).toInt(), 3);

        // Escape leaves the list; the working configuration is untouched.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible() && f.PagesParam->isVisible() && f.B_Save->isVisible());
        QVERIFY(!f.TimerTestListConfig->isActive());
        QCOMPARE(Alias(*program), QString());
        QCOMPARE(f.windowTitle(), kPrefix);
    }

    // A folder of mixed files whose rows are tested in the background: every
    // row shows what testing the files one by one shows, in the same order,
    // also after a sort made while rows were still being tested; leaving the
    // list meanwhile, and closing the program, is safe.
    void listTestedInTheBackground() {
        // Each third of the 240 files is a good configuration, a damaged text file, or a made-up
        // .cry whose header bytes are written directly.
        QTemporaryDir folder;
        for (int i = 0; i < 240; ++i) {
            const std::string n = std::to_string(i);
            const QString name = QString::fromStdString(n);
            if (i % 3 == 0)
                WriteBytes(folder.filePath("a" + name + ".ini"), ConfigText("Прибор " + n, std::to_string(1000 + i)));
            else if (i % 3 == 1)
                WriteBytes(folder.filePath("b" + name + ".ini"), "oa-Damaged " + n + "\r\n;;;\r\n");
            else
                WriteBytes(folder.filePath("c" + name + ".cry"),
                           W("ЗАВРО КОРВАЛ IP/GPRS 8\r\n") + W("Склад ") + n + "    00ab00cd00ef" + std::string(90, 'x'));
        }
        // A FileList built by the same code, on the same folder, gives the rows expected from
        // testing the files one by one.
        T_Command_DEVICE probe;
        FileList reference;
        reference.Build(folder.path().toStdString() + "/", probe);
        // TestTick is called with no time limit until it returns something other than 2, which
        // tests every row before the comparison.
        while (reference.TestTick(probe, 2, std::chrono::microseconds(0)) == 2) {
        }
        // shown and item give a reference row and a list row the same four fields: icon, alias,
        // identifier and file name.
        const auto shown = [](const FileListRow& row) {
            return QStringList{QString::number(row.icon), QString::fromStdString(Cp1251ToUtf8(row.alias)),
                               QString::fromStdString(row.ident), QString::fromStdString(row.fileName)};
        };
        const auto item = [](QTreeWidget* list, int i) {
            QTreeWidgetItem* it = list->topLevelItem(i);
            return QStringList{it->data(0, Qt::UserRole).toString(), it->text(1), it->text(2), it->text(3)};
        };
        // The rows of the reference are kept by file name, so that after a sort each list row can
        // be found by its name.
        std::map<QString, QStringList> byName;
        for (const FileListRow& row : reference.Rows()) byName[QString::fromStdString(row.fileName)] = shown(row);

        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        QTreeWidget* list = f.ListFileConfig;
        // Left at once, and opened again.
        OpenListOf(f, folder);
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!f.TimerTestListConfig->isActive());
        OpenListOf(f, folder);
        QTRY_VERIFY(!f.TimerTestListConfig->isActive());
        QCOMPARE(list->topLevelItemCount(), static_cast<int>(reference.Rows().size()));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QCOMPARE(item(list, i), shown(reference.Rows()[static_cast<std::size_t>(i)]));
            // Once testing is over, every row holds kListTested under Qt::UserRole + 1.
            QCOMPARE(list->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt(), kListTested);
        }

        // Sorted by alias while rows are being tested: each row is its file's.
        Push(f.B_CancelOpenList);
        OpenListOf(f, folder);
        QHeaderView* header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QTRY_VERIFY(!f.TimerTestListConfig->isActive());
        for (int i = 0; i < list->topLevelItemCount(); ++i) QCOMPARE(item(list, i), byName[list->topLevelItem(i)->text(3)]);
        // Then by file name, as the reference sorts.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
        // The reference is sorted by column 3, ascending, with the same key for file names that
        // the list uses, and the two must then match row by row.
        reference.Sort(3, 1, FileNameSortKey);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            QCOMPARE(item(list, i), shown(reference.Rows()[static_cast<std::size_t>(i)]));

        // Closed with the workers running.
        Push(f.B_CancelOpenList);
        OpenListOf(f, folder);
        QVERIFY(f.TimerTestListConfig->isActive());
        program.reset();
    }

    // Three ways of opening the selected row: Enter, a double click, and the "Открыть файл"
    // button.
    void openFromList_data() {
        QTest::addColumn<QString>("how"); // "enter", "double click", "button"
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::newRow("Enter on a text file") << "enter" << "b.ini" << "Конфигурация сохраненная (";
        QTest::newRow("double click on a text file") << "double click" << "b.ini" << "Конфигурация сохраненная (";
        // An encrypted file opened from the list gives a status that starts differently from that
        // of a saved text file.
        QTest::newRow("\"Открыть файл\" on an encrypted file") << "button" << "c.cry" << "Конфигурация прибора (";
    }
    void openFromList() {
        QFETCH(QString, how);
        QFETCH(QString, file);
        QFETCH(QString, status);
        QTemporaryDir folder;
        WriteBytes(folder.filePath(QStringLiteral("a.ini")), ConfigText("Первый"));
        WriteBytes(folder.filePath(QStringLiteral("b.ini")), ConfigText("Второй"));
        WriteBytes(folder.filePath(QStringLiteral("c.cry")), Container(ConfigText("Третий"), W("Пароль2024")));
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // With the key already remembered, the encrypted file opens without a key dialog; cleanup
        // clears it for the next row.
        LastFileKey = W("Пароль2024"); // confirmed before: no key is asked
        OpenListOf(f, folder);
        QTreeWidget* list = f.ListFileConfig;
        QCOMPARE(list->topLevelItemCount(), 3);
        // The .cry row shows an alias and an identifier taken from the container before it is
        // opened.
        QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("Store 12  "));
        QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("0123-4567-89AB"));
        // The list sorts a.ini, b.ini and c.cry in that order, so b.ini is row 1 and c.cry row 2.
        const int row = file == "b.ini" ? 1 : 2;
        QTreeWidgetItem* item = list->topLevelItem(row);
        const QRect rect = list->visualItemRect(item);
        // A click on the row selects it, and the label then counts from 1: row 1 shows "2 из 3".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(f.LabelPozList->text(), QStringLiteral("%1 из 3").arg(row + 1));
        if (how == "enter") QTest::keyClick(list, Qt::Key_Return);
        else if (how == "double click") QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        else QTest::mouseClick(f.B_OpenLIst, Qt::LeftButton);
        QVERIFY(!list->isVisible() && f.PagesParam->isVisible());
        QCOMPARE(Alias(*program), row == 1 ? QStringLiteral("Второй") : QStringLiteral("Третий"));
        QCOMPARE(f.windowTitle(), kPrefix + folder.filePath(file));
        QVERIFY2(f.StaticTextStatus->text().startsWith(status), qPrintable(f.StaticTextStatus->text()));
    }

    // The list keeps its columns in view: no click or key scrolls it
    // sideways (only its scroll bar does), and it opens at its left edge.
    void listNeverScrollsSideways_data() {
        // Clicks on cells, and navigation keys, none of which may move the horizontal scroll bar.
        QTest::addColumn<QString>("action");
        for (const char* a : {"click on a file name", "click on an identifier", "Down", "End", "Page Down", "Right",
                              "Left"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void listNeverScrollsSideways() {
        QFETCH(QString, action);
        QTemporaryDir folder;
        // Forty long names make the file-name column wider than the view, so a horizontal scroll
        // bar is needed.
        for (int i = 1; i <= 40; ++i)
            WriteBytes(folder.filePath(QStringLiteral("configuration-of-site-%1.ini").arg(i, 2, 10, QLatin1Char('0'))),
                       ConfigText("X"));
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        OpenListOf(f, folder);
        QTreeWidget* list = f.ListFileConfig;
        QScrollBar* sideways = list->horizontalScrollBar();
        // The four columns open at fixed widths; the last, 780, is what makes the list wider than
        // its view.
        QCOMPARE((QList<int>{list->columnWidth(0), list->columnWidth(1), list->columnWidth(2), list->columnWidth(3)}),
                 (QList<int>{25, 140, 185, 780}));
        QVERIFY(sideways->maximum() > 0);
        QCOMPARE(sideways->value(), 0);
        const auto clickCell = [&](int row, int column) {
            // The click lands 10 pixels in from the cell's left edge, where a view could scroll
            // the cell into full view.
            const QRect rect = list->visualRect(list->model()->index(row, column));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        };
        if (action == "click on a file name") clickCell(1, 3);
        else if (action == "click on an identifier") clickCell(2, 2);
        else if (action == "Down") QTest::keyClick(list, Qt::Key_Down);
        else if (action == "End") QTest::keyClick(list, Qt::Key_End);
        else if (action == "Page Down") QTest::keyClick(list, Qt::Key_PageDown);
        else if (action == "Right") QTest::keyClick(list, Qt::Key_Right);
        else QTest::keyClick(list, Qt::Key_Left);
        QCOMPARE(sideways->value(), 0);
        QCOMPARE(list->header()->offset(), 0);
        // Scrolled with its bar, it still opens at its left edge next time.
        sideways->setValue(sideways->maximum());
        QTest::keyClick(list, Qt::Key_Escape);
        Push(f.B_Open);
        QVERIFY(list->isVisible());
        QCOMPARE(sideways->value(), 0);
        QCOMPARE(list->header()->offset(), 0);
    }

    // An empty folder, and a listed file removed before it is opened.
    void emptyListAndVanishedFile() {
        QTemporaryDir folder;
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        OpenListOf(f, folder);
        // With no rows the label reads "0 из 0", and the open button is disabled.
        QCOMPARE(f.LabelPozList->text(), QStringLiteral("0 из 0"));
        QVERIFY(!f.B_OpenLIst->isEnabled());
        QTest::keyClick(f.ListFileConfig, Qt::Key_Return); // nothing happens
        // A short wait lets any dialog that Enter might have raised appear before the check that
        // none is up.
        QTest::qWait(100);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(f.ListFileConfig->isVisible());
        QTest::mouseClick(f.B_CancelOpenList, Qt::LeftButton);

        // A listed file gone before it is opened: reported, the list stays.
        WriteBytes(folder.filePath(QStringLiteral("gone.ini")), ConfigText("Z"));
        // The file is listed first and removed afterwards, so the list still offers it.
        Push(f.B_Open);
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("gone.ini"))));
        ErrorSeen error;
        ModalScript script;
        script.Then(AnswerError(&error));
        QTest::keyClick(f.ListFileConfig, Qt::Key_Return);
        QVERIFY(Finish(script));
        QCOMPARE(error.message, QStringLiteral("Ошибка открытия файла"));
        QCOMPARE(error.recommendation, QStringLiteral("Проверьте наличие файла"));
        QVERIFY(f.ListFileConfig->isVisible());
        // In list mode the caption names the folder listed; leaving it gives
        // the caption of the open configuration back.
        QCOMPARE(f.windowTitle(), kPrefix + folder.path() + QStringLiteral("/"));
        QTest::mouseClick(f.B_CancelOpenList, Qt::LeftButton);
        QCOMPARE(f.windowTitle(), kPrefix);
    }
    // A folder so large that the window's event loop turns while list mode
    // is entered (more rows than the view gets at once): a request to close
    // the window meanwhile waits until the list is complete, then closes it.
    void closeWhileListIsMade() {
        // 20001 empty files make entering list mode long enough for the event loop to turn during
        // it.
        QTemporaryDir folder;
        constexpr int kFiles = 20001;
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(folder.filePath(QStringLiteral("f%1.ini").arg(i)).toStdString());
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        bool visibleWhenClosed = false;
        int rowsWhenClosed = -1;
        // The zero-time timer fires the first time the event loop turns, which is in the middle of
        // entering list mode.
        QTimer::singleShot(0, &f, [&] {
            f.close();
            // The window is still visible right after close(), and the list holds fewer rows than
            // files: the close was put off until the list is complete.
            visibleWhenClosed = f.isVisible();
            rowsWhenClosed = f.ListFileConfig->topLevelItemCount();
        });
        OpenListOf(f, folder);
        QVERIFY(f.isVisible());
        QVERIFY(f.ListFileConfig->isVisible());
        QCOMPARE(f.ListFileConfig->topLevelItemCount(), kFiles);
        QCOMPARE(f.LabelPozList->text(), QStringLiteral("1 из 20001"));
        // The close asked for during the entry is carried out after it.
        QTRY_VERIFY(!f.isVisible());
        QVERIFY(visibleWhenClosed);
        QVERIFY(rowsWhenClosed >= 0 && rowsWhenClosed < kFiles);
    }
};

// QTEST_MAIN builds the application object and runs every private slot.
QTEST_MAIN(TestOpen)
#include "test_open.moc"
