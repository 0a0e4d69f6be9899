// The window on a high-density screen: run with QT_SCALE_FACTOR set (CTest
// runs it at 2 and at 1.5), every page, the main window's own controls and
// every dialog are shown and no control may reach outside its parent, no
// caption may be clipped and no two captions may overlap. The drawn button
// pictures must be drawn at the screen's device pixel ratio, so that their
// texts are sharp.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTest>

#include "pages/page_window.h"
#include "support/layout_faults.h"
#include "dialogs/dialog_config.h"
#include "dialogs/logical_disks.h"
#include "dialogs/select_path_tree.h"
#include "items/items.h"
#include "ui/document_ops.h"
#include "ui/mainwindow.h"
#include "ui/panel_write_window.h"
#include "widgets/glyphs.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"
#include "widgets/messages/set_key_config.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

// The faults of a window, with a readable message for QVERIFY2.
QByteArray Report(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toUtf8(); }

// Every drawn glyph of a window: its pixmap holds the device pixels of the
// screen, not a scaled-up bitmap.
QStringList BlurredGlyphs(QWidget* window) {
    QStringList blurred;
    const qreal ratio = window->devicePixelRatioF();
    for (BitBtn* b : window->findChildren<BitBtn*>()) {
        if (b->Tag() == 0 || !b->isVisibleTo(window)) continue;
        const QPixmap pm = b->icon().pixmap(b->iconSize(), ratio);
        const QSize device = (QSizeF(b->iconSize()) * ratio).toSize();
        if (!qFuzzyCompare(pm.devicePixelRatio(), ratio) || pm.size() != device)
            blurred << QStringLiteral("%1: %2x%3 pixels at ratio %4, wanted %5x%6 at %7")
                           .arg(b->objectName())
                           .arg(pm.width()).arg(pm.height()).arg(pm.devicePixelRatio())
                           .arg(device.width()).arg(device.height()).arg(ratio);
    }
    return blurred;
}

} // namespace

class TestScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The test means nothing at the ordinary scale.
        const double wanted = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QVERIFY2(wanted > 1.0, "run with QT_SCALE_FACTOR above 1");
        pages_test::PageWindow x;
        QCOMPARE(x.f->devicePixelRatioF(), wanted);
    }

    void page_data() {
        QTest::addColumn<int>("page");
        const char* names[] = {"Общие", "Режимы", "Индикация", "Шлейфы", "Реле",
                               "Ключи", "SMS", "SMS-К", "GSM-дозвон", "IP/UDP",
                               "GPRS", "Ethernet", "Расширения"};
        for (int p = 0; p < kEditorPageCount; ++p) QTest::newRow(names[p]) << p;
    }
    void page() {
        QFETCH(int, page);
        pages_test::PageWindow x;
        x.Show(PageId(page));
        QWidget* tab = x.f->Tab(PageId(page));
        QVERIFY(tab->isVisible());
        const QStringList faults = layout_faults::Faults(tab);
        QVERIFY2(faults.isEmpty(), Report(faults).constData());
        const QStringList blurred = BlurredGlyphs(tab);
        QVERIFY2(blurred.isEmpty(), Report(blurred).constData());
    }

    // The frame: the tabs, the command buttons along the bottom edge.
    void mainWindow() {
        pages_test::PageWindow x;
        QStringList faults;
        for (const QString& f : layout_faults::Faults(x.f))
            if (!f.contains(QLatin1String("Tab_"))) faults << f;  // pages: above, one by one
        QVERIFY2(faults.isEmpty(), Report(faults).constData());
        const QStringList blurred = BlurredGlyphs(x.f);
        QVERIFY2(blurred.isEmpty(), Report(blurred).constData());
    }

    // List mode: the list of the work folder and its three buttons in the
    // pages' place.
    void listMode() {
        pages_test::PageWindow x;
        x.f->Documents()->EnterListMode();
        QVERIFY(x.f->ListFileConfig->isVisible());
        QVERIFY(x.f->B_OpenDirectly->isVisible());
        const QStringList faults = layout_faults::Faults(x.f);
        QVERIFY2(faults.isEmpty(), Report(faults).constData());
        const QStringList blurred = BlurredGlyphs(x.f);
        QVERIFY2(blurred.isEmpty(), Report(blurred).constData());
    }

    void dialog_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("error window") << 0;
        QTest::newRow("error window with the default") << 1;
        QTest::newRow("confirmation") << 2;
        QTest::newRow("confirmation without cancel") << 3;
        QTest::newRow("key window") << 4;
        QTest::newRow("settings") << 5;
        QTest::newRow("folder chooser") << 6;
        QTest::newRow("disk chooser") << 7;
        QTest::newRow("save question") << 8;
        QTest::newRow("writing to the panel") << 9;
    }
    void dialog() {
        QFETCH(int, which);
        pages_test::PageWindow x;
        TProgram& program = *x.program;
        const QString message = QStringLiteral("Недопустимое значение времени задержки взятия на охрану");
        const QString advice = QStringLiteral("Задайте значение в пределах от 0 до 255 секунд");
        QDialog* dialog = nullptr;
        TFormPanelWrite panelWrite(x.f);
        switch (which) {
        case 0:
            program.FormErrorMessage->SetMessages(message, advice, true, true);
            dialog = program.FormErrorMessage.get();
            break;
        case 1:
            program.FormErrorMessage->SetErrorContinue(message, advice, true);
            dialog = program.FormErrorMessage.get();
            break;
        case 2:
            program.FormOkMessage->SetMessages(message, advice, true);
            dialog = program.FormOkMessage.get();
            break;
        case 3:
            program.FormOkMessage->SetMessages(message, advice, false);
            dialog = program.FormOkMessage.get();
            break;
        case 4: dialog = program.FormDialogSetKeyConfig.get(); break;
        case 5: dialog = program.DialogConfig.get(); break;
        case 6: dialog = program.FormSelectPathTree.get(); break;
        case 7: dialog = program.FormLogicalDisks.get(); break;
        case 8:
            program.FormSaveQuestion->SetQuestion(QStringLiteral("Сохранить изменения в конфигурации?"),
                                                  QStringLiteral("/home/installer/work/Объект 12.ini"));
            dialog = program.FormSaveQuestion.get();
            break;
        default: {
            T_Command_DEVICE panel;
            panel.SetDefaults();
            T_Command_DEVICE written = panel;
            written.Set_SmsPassword("1234");
            written.Set_SirenTime(120);
            panelWrite.SetContents(PanelDiskState::Read, items::CompareConfigurations(panel, written),
                                   QStringLiteral("/media/installer/PANEL"),
                                   QStringLiteral("/home/installer/.local/share/history/0000-0000-0000"), true);
            dialog = &panelWrite;
            break;
        }
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QStringList faults = layout_faults::Faults(dialog);
        const QStringList blurred = BlurredGlyphs(dialog);
        dialog->hide();
        QVERIFY2(faults.isEmpty(), Report(faults).constData());
        QVERIFY2(blurred.isEmpty(), Report(blurred).constData());
    }
};

QTEST_MAIN(TestScale)
#include "test_scale.moc"
