// The installer's typical job, in one piece, through the program main()
// assembles: list mode on a work folder of several configurations, the
// newest opened from the list, a key's code received from OWFS's simulated
// 1-Wire bus through the real reader on the "Ключи" page, the configuration
// written over the one on the panel's disk through the window "Запись в
// прибор" (both kept in the history), the form printed to a PDF, and the
// window closed without a question.
#define QTEST_QPA_MOUSE_HANDLING
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

#include "app/document_fixture.h"
#include "app/program.h"
#include "keyreader/key_reader.h"
#include "keyreader/owfs_bus.h"
#include "print/print_command.h"
#include "format/history.h"
#include "print/print_script.h"
#include "services/settings_store.h"
#include "ui/pages/pages.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/language.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;
using namespace print_test;

namespace {

// The key OWFS's simulated bus holds (family 01), as the reader types it
// and the page shows it, and as the configuration file stores it.
const QString kBusKeyCode = QStringLiteral("766C963715FF");
constexpr const char* kStoredKeyCode = "FF517369C667";

// The configurations of the work folder: file, alias, days before today.
struct Saved {
    const char* file;
    const char* alias;
    int daysOld;
};
constexpr Saved kWorkFolder[] = {
    {"bank.ini", "Банк", 40},
    {"sklad7.ini", "Склад 7", 1},  // the newest
    {"sklad7-old.ini", "Склад 7", 30},
    {"shkola.ini", "Школа 3", 5},
};

} // namespace

class TestTypicalJob : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallRussian(); }

    void openChangeKeyWritePrintClose() {
        QVERIFY2(keyreader::LoadOwfsApi() != nullptr, "libowcapi (Debian libowcapi-3.2-4) is needed");
        QTemporaryDir work, disk, out;
        QString newest;
        QDateTime newestTime;
        for (const Saved& s : kWorkFolder) {
            const QString path = work.filePath(QString::fromLatin1(s.file));
            WriteBytes(path, ConfigText(s.alias, "12AB"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QDateTime saved = QDateTime::currentDateTimeUtc().addDays(-s.daysOld);
            QVERIFY(file.setFileTime(saved, QFileDevice::FileModificationTime));
            if (!newestTime.isValid() || saved > newestTime) {
                newestTime = saved;
                newest = QString::fromLatin1(s.file);
            }
        }
        // The installer's settings: list mode on the work folder, the
        // reader on OWFS's simulated bus with one key.
        qputenv("ZAVRO6IP_SETTINGS", out.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", out.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", out.filePath(QStringLiteral("state")).toLocal8Bit());
        // The panel holds the configuration written at its last visit.
        const std::string onThePanel = ConfigText("Склад 7", "12AB");
        WriteBytes(disk.filePath(QStringLiteral("config.ini")), onThePanel);
        TParamWork settings;
        settings.ListModeOpenSave = true;
        settings.ListPathSave = work.path().toStdString() + "/";
        settings.OwfsAdapter = "--fake=01";
        QVERIFY(SaveWorkSettings(settings));

        app::AssembledProgram assembled = app::AssembleProgram({});
        TProgram& program = *assembled.program;
        TFormMain& f = *program.FormMain;
        QVERIFY(assembled.reader->IsOpen());
        OfferDisk(program, disk.path());
        // "Печать в файл" proposes the opened file's name with ".pdf" beside it.
        const QString pdf = work.filePath(QFileInfo(newest).completeBaseName() + ".pdf");
        assembled.printing->Printer().setOutputFormat(QPrinter::PdfFormat);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(QTest::qWaitFor([&] { return f.StartupDone(); }));

        // "Открыть": the list of the work folder; the newest file's row is
        // clicked and opened with Enter.
        Push(f.B_Open);
        QTreeWidget* list = f.ListFileConfig;
        QVERIFY(list->isVisible());
        QCOMPARE(list->topLevelItemCount(), int(std::size(kWorkFolder)));
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(3) == newest) row = list->topLevelItem(i);
        QVERIFY(row != nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible() && f.PagesParam->isVisible());
        QCOMPARE(f.windowTitle().section(QStringLiteral("=>   "), 1), work.filePath(newest));

        // "Ключи": key 3's code cell, Enter opens its editor, the key is
        // touched to the reader and its code typed and stored.
        const int keysTab = f.PagesParam->indexOf(f.Tab(PageId::Keys));
        QTest::mouseClick(f.PagesParam->Bar(), Qt::LeftButton, {}, f.PagesParam->Bar()->TabRect(keysTab).center());
        QCOMPARE(f.PagesParam->currentIndex(), keysTab);
        auto* keys = f.findChild<grid::TStringGrid*>(QStringLiteral("SG_Keys"));
        QVERIFY(keys != nullptr && keys->isVisible());
        const int key = 3, codeColumn = 3;
        QTest::mouseClick(keys->viewport(), Qt::LeftButton, {},
                          keys->visualRect(keys->model()->index(key, codeColumn)).center());
        QCOMPARE(keys->currentRow(), key);
        QCOMPARE(keys->currentColumn(), codeColumn);
        QTest::keyClick(keys, Qt::Key_Return);
        QVERIFY(grid::SG_Open_Editor(keys) != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(keys->Cell(key, codeColumn), kBusKeyCode, 20000);
        QTRY_VERIFY(grid::SG_Open_Editor(keys) == nullptr);
        QTRY_VERIFY(f.windowTitle().endsWith(QLatin1Char('*')));

        // "В устройство...": the panel's disk from the chooser; the window
        // shows the new key against the panel's configuration; "Записать".
        PanelWriteSeen panelWrite;
        OkSeen done;
        ModalScript script;
        script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(&panelWrite)).Then(AnswerOk(&done));
        Push(f.B_SaveToDevice);
        QVERIFY(Finish(script));
        QCOMPARE(panelWrite.state, QStringLiteral("Изменения в конфигурации прибора:"));
        QVERIFY(panelWrite.lines.contains(QStringLiteral("Ключи")));
        QVERIFY2(panelWrite.lines.join('\n').contains(QStringLiteral("\"\" -> \"") + kBusKeyCode + QLatin1Char('"')),
                 qPrintable(panelWrite.lines.join('\n')));
        QCOMPARE(done.explanation, QStringLiteral("Файлы успешно записаны в устройство"));
        const std::string written = ReadBytes(disk.filePath(QStringLiteral("config.ini")));
        QCOMPARE(written, ConfigurationText(*program.WorkDevice));
        QVERIFY(written.find(kStoredKeyCode) != std::string::npos);
        QCOMPARE(program.WorkDevice->Get_KeyCode(key), kBusKeyCode.toStdString());
        QCOMPARE(ReadBytes(disk.filePath(QStringLiteral("clock.txt"))), std::string("ZAVRO 4GSM clock file"));
        // The history holds the panel's configuration as it was and the one written.
        const std::vector<HistoryEntry> history = ListHistory(HistoryRoot(), "12AB");
        QCOMPARE(history.size(), std::size_t(2));
        QCOMPARE(history[0].name.kind, KeptKind::Written);
        QCOMPARE(ReadBytes(QString::fromStdString(history[0].path)), written);
        QCOMPARE(history[1].name.kind, KeptKind::Panel);
        QCOMPARE(ReadBytes(QString::fromStdString(history[1].path)), onThePanel);
        QCOMPARE(history[1].ident, std::string("0000-0000-12AB"));
        QVERIFY(QString::fromStdString(history[1].path).startsWith(out.filePath(QStringLiteral("data/"))));
        QTRY_VERIFY(!f.windowTitle().endsWith(QLatin1Char('*')));

        // "Печать": the preview, its print button, the print dialog; the PDF
        // holds the new code.
        PreviewSeen preview;
        Script printing;
        printing.Then(kPreview, PrintFromPreview(&preview)).Then(kPrintDialog, AnswerPrintDialog(Qt::Key_Return));
        Push(f.B_Print);
        QVERIFY(printing.Finish());
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(kBusKeyCode), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Склад 7")));

        // Closing: everything was written, so nothing is asked.
        ModalScript nothing;
        QVERIFY(f.close());
        QVERIFY(Finish(nothing));
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestTypicalJob)
#include "test_typical_job.moc"
