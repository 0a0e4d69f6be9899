// The lists the page grids open over a cell, as a user sees them: check
// lists with rows tall enough for their boxes and texts, pop-up lists
// exactly as tall as their items when these fit, and the hints of their
// items wrapped only where the hint has no more room.
#define QTEST_QPA_MOUSE_HANDLING
#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "pages/page_window.h"
#include "ui/mainwindow.h"
#include "ui/pages/pages.h"
#include "widgets/grid/grid_editors.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

struct Window : pages_test::PageWindow {
    // Opens the editor of a cell with Enter, as a user does.
    grid::GridEditor* Open(PageId page, const char* gridName, int row, int column) {
        Load({});
        Show(page);
        auto* g = W<QTableWidget>(QString::fromLatin1(gridName));
        g->setFocus();
        g->setCurrentCell(row, column);
        QTest::keyClick(g, Qt::Key_Return);
        return grid::SG_Open_Editor(g);
    }
};

} // namespace

class TestGridLists : public QObject {
    Q_OBJECT

private slots:
    // Every row of a partition check list holds its box and its text with
    // room to spare, so that the boxes of two rows stand apart.
    void checkListRowsHoldTheirBoxes_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("Реле: разделы") << int(PageId::Rele) << "SG_Reles" << 1 << 3;
        QTest::newRow("Ключи: разделы") << int(PageId::Keys) << "SG_Keys" << 1 << 4;
        QTest::newRow("Ключи: очистка разделов") << int(PageId::Keys) << "" << 0 << 0;
    }
    void checkListRowsHoldTheirBoxes() {
        QFETCH(int, page);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        Window x;
        QListWidget* list = nullptr;
        if (grid.isEmpty()) {
            x.Load({});
            x.Show(PageId::Keys);
            QTest::mouseClick(x.W("B_KeyPartClear"), Qt::LeftButton);
            list = x.W<QListWidget>("CLB_KEY_PartClear");
        } else {
            list = dynamic_cast<grid::TGridCheckList*>(x.Open(PageId(page), grid.toLatin1().constData(), row, column));
        }
        QVERIFY(list != nullptr && list->isVisible());
        const int box = list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list);
        const int text = list->fontMetrics().height();
        for (int i = 0; i < list->count(); ++i) {
            const int height = list->visualItemRect(list->item(i)).height();
            QVERIFY2(height >= box + 2 && height >= text,
                     qPrintable(QStringLiteral("row %1: %2 px, box %3, text %4").arg(i).arg(height).arg(box).arg(text)));
        }
    }

    // A pop-up list whose items fit shows exactly them: no scroll bar, no
    // empty room below the last item.
    void popupListAsTallAsItsItems_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("items");
        QTest::newRow("Ключи: режим") << int(PageId::Keys) << "SG_Keys" << 1 << 2 << 3;
        QTest::newRow("GSM-дозвон: режим выполнения звонков") << int(PageId::GSM) << "SG_GSM" << 1 << 2 << 8;
        QTest::newRow("SMS: тип") << int(PageId::SMS) << "SG_SMS" << 1 << 2 << -1;
        QTest::newRow("Реле: режим") << int(PageId::Rele) << "SG_Reles" << 1 << 1 << -1;
    }
    void popupListAsTallAsItsItems() {
        QFETCH(int, page);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, items);
        Window x;
        auto* popup = dynamic_cast<grid::TFormLB*>(x.Open(PageId(page), grid.toLatin1().constData(), row, column));
        QVERIFY(popup != nullptr && popup->isVisible());
        if (items > 0) QCOMPARE(popup->ItemCount(), items);
        QListWidget* list = popup->List();
        const int last = list->count() - 1;
        QVERIFY(!list->verticalScrollBar()->isVisible());
        const QRect lastRect = list->visualItemRect(list->item(last));
        QVERIFY(list->viewport()->rect().contains(lastRect));
        const int empty = list->viewport()->height() - (lastRect.bottom() + 1);
        QVERIFY2(empty < lastRect.height() / 2, qPrintable(QStringLiteral("%1 px empty").arg(empty)));
        QTest::keyClick(list, Qt::Key_Escape);
    }

    // The hint beside a pop-up list's item is as wide as its text needs:
    // it wraps no more than it would with all the room the window allows.
    void itemHintsWrapOnlyForWantOfRoom_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("Реле: режим") << int(PageId::Rele) << "SG_Reles" << 1 << 1;
        QTest::newRow("Шлейфы: тип") << int(PageId::Shleifs) << "SG_Shleifs" << 1 << 1;
        QTest::newRow("Ключи: режим") << int(PageId::Keys) << "SG_Keys" << 1 << 2;
    }
    void itemHintsWrapOnlyForWantOfRoom() {
        QFETCH(int, page);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        Window x;
        auto* popup = dynamic_cast<grid::TFormLB*>(x.Open(PageId(page), grid.toLatin1().constData(), row, column));
        QVERIFY(popup != nullptr && popup->isVisible());
        QLabel* hint = popup->HintWindow();
        QListWidget* list = popup->List();
        int seen = 0;
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentRow(i);
            if (!hint->isVisible()) continue;
            ++seen;
            // At most four times the list's width; a list near the screen's
            // edge leaves its hints less room, which is not looked at here.
            const int widest = 4 * list->width();
            if (hint->x() + widest > hint->screen()->availableGeometry().right() + 1) continue;
            QVERIFY2(hint->heightForWidth(hint->width()) <= hint->heightForWidth(widest),
                     qPrintable(hint->text()));
            QVERIFY2(hint->height() >= hint->heightForWidth(hint->width()), qPrintable(hint->text()));
        }
        QVERIFY(seen > 0);
        QTest::keyClick(list, Qt::Key_Escape);
    }
};

QTEST_MAIN(TestGridLists)
#include "test_grid_lists.moc"
