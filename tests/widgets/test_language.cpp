// The program speaks Russian whatever the system's locale (the tests run in
// C.UTF-8): Qt's own dialogs and edit menus, and the dates it writes.
#include <QDialogButtonBox>
#include <QDir>
#include <QRegularExpression>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <fstream>

#include "widgets/language.h"

using namespace zavro::ui;

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // The other checks need Qt's Russian texts, so a failed install stops the test at this point.
    void initTestCase() { QVERIFY2(InstallRussian(), "Qt's Russian translations (qt6-translations-l10n)"); }

    // The expected text has the day, then the month, then the year, with dots between them.
    void shortDate() { QCOMPARE(ShortDateText(QDate(2026, 12, 12)), QStringLiteral("12.12.2026")); }

    void editMenu() {
        QLineEdit edit;
        QMenu* menu = edit.createStandardContextMenu();
        QStringList texts;
        // The shortcut after a tab and the mnemonic "&" are removed, so that only the visible
        // words are compared.
        for (QAction* a : menu->actions()) texts << a->text().section(QLatin1Char('\t'), 0, 0).remove('&');
        delete menu;
        QVERIFY2(texts.contains(QStringLiteral("Вставить")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("Отменить действие")), qPrintable(texts.join('|')));
    }

    void fileDialog() {
        QTemporaryDir dir;
        // The temporary stream writes one byte and closes at the end of the statement, before the
        // file is reopened.
        std::ofstream(dir.filePath(QStringLiteral("a.ini")).toStdString()) << "x";
        QFile file(dir.filePath(QStringLiteral("a.ini")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A fixed modification time makes the date column predictable.
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(9, 5)), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QFileDialog dialog;
        // Qt's own dialog is forced, so that its child widgets can be found by their object names.
        dialog.setOptions(QFileDialog::DontUseNativeDialog);
        // The Russian details are set up before the directory is chosen and before the dialog is
        // shown.
        RussianFileDetails(&dialog);
        dialog.setDirectory(dir.path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* name = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        QVERIFY(name != nullptr);
        QCOMPARE(name->text().remove('&'), QStringLiteral("Имя файла:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons != nullptr);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
        // The list's columns: the date in Russian, every column wide enough for its texts.
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view != nullptr);
        // The dialog's model lists the directory asynchronously, so the test waits until both
        // entries are there.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) == 2);
        QModelIndex row, folder;
        for (int r = 0; r < 2; ++r) {
            const QModelIndex at = view->model()->index(r, 0, view->rootIndex());
            (at.data().toString() == QStringLiteral("sub") ? folder : row) = at;
        }
        QVERIFY(row.isValid() && folder.isValid());
        // The types: a folder's, and a file's from the MIME database, in Russian.
        QCOMPARE(folder.siblingAtColumn(2).data().toString(), QStringLiteral("Папка"));
        const QString type = row.siblingAtColumn(2).data().toString();
        QVERIFY2(type.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))), qPrintable(type));
        const QString date = row.siblingAtColumn(3).data().toString();
        QVERIFY2(date.startsWith(QStringLiteral("12.12.2026")), qPrintable(date));
        // Columns 1 to 3 are size, type and date. Each file text needs its width plus a 12-pixel
        // margin to fit in its header section.
        for (int c = 1; c < 4; ++c) {
            const QString text = row.siblingAtColumn(c).data().toString();
            QVERIFY2(view->fontMetrics().horizontalAdvance(text) + 12 <= view->header()->sectionSize(c),
                     qPrintable(text));
        }
    }
};

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
