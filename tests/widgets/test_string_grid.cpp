// The string grid the list pages share: the drawing decisions (which
// background a cell gets, which part of its text is shown), the drawn
// colours and texts, fitted columns and heights, and a current cell that
// never reaches the title row or the number column.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "widgets/grid/string_grid.h"
#include "widgets/look.h"

using namespace zavro::ui;
using namespace zavro::ui::grid;

namespace {

struct Fixture {
    QWidget window;
    TStringGrid* grid;
    std::vector<QString> painted; // texts given to the page's painter of column 2

    explicit Fixture(int rows = 6) {
        window.resize(500, 400);
        grid = new TStringGrid(rows, 4, &window);
        grid->move(10, 10);
        grid->resize(400, 300);
        grid->SetHeaders({QStringLiteral("№"), QStringLiteral("Тип шлейфа"), QStringLiteral("Код"),
                          QStringLiteral("Раздел")});
        grid->NumberRows();
        for (int r = 1; r < rows; ++r) {
            grid->SetCell(r, 1, QStringLiteral("охранный|описание %1").arg(r));
            grid->SetCell(r, 2, QStringLiteral("12AB|x"));
            grid->SetCell(r, 3, QString::number(r));
        }
        // Odd rows pink, even rows the window colour.
        grid->SetRowColour([](int row) { return row % 2 != 0 ? RowColour(kPink) : RowColour(); });
        grid->SetColumnAlign(1, CellAlign::LeftIndent);
        grid->SetTextPainter(2, [this](QPainter&, const QRect&, const CellState& s, const QString& text) {
            painted.push_back(QStringLiteral("%1:%2:%3").arg(s.row).arg(int(s.lit)).arg(text));
        });
        grid->FitHeight(1000);
        grid->FitColumns(1);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QImage Shot() const { return grid->grab().toImage(); }
    // A pixel inside a cell, clear of its text: its left edge, one pixel in.
    QColor Pixel(const QImage& shot, int row, int column) const {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        const QPoint p = grid->viewport()->mapTo(grid, r.topLeft()) + QPoint(1, 1);
        return shot.pixelColor(p);
    }
};

QColor Of(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT
private slots:
    void cellFill_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("fill");
        QTest::newRow("title row") << 0 << false << true << int(CellFill::Fixed);
        QTest::newRow("current, focused") << 3 << true << true << int(CellFill::Lit);
        QTest::newRow("current, not focused") << 3 << true << false << int(CellFill::Row);
        QTest::newRow("other cell") << 3 << false << true << int(CellFill::Row);
    }
    void cellFill() {
        QFETCH(int, row);
        QFETCH(bool, current);
        QFETCH(bool, focused);
        QFETCH(int, fill);
        QCOMPARE(int(CellFillOf(row, current, focused)), fill);
    }

    void shownPart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("catalogue text") << "ПАТРУЛЬ|- при нарушении" << "ПАТРУЛЬ";
        QTest::newRow("no bar") << "1-3,5" << "1-3,5";
        QTest::newRow("two bars") << "a|b|c" << "a";
        QTest::newRow("bar first") << "|b" << "";
    }
    void shownPart() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownPart(text), shown);
    }

    void colours() {
        Fixture f;
        f.grid->setCurrentCell(3, 1);
        f.grid->setFocus();
        QTRY_VERIFY(f.grid->hasFocus());
        QImage shot = f.Shot();
        QCOMPARE(f.Pixel(shot, 3, 1), Of(kSelectedCell));
        QCOMPARE(f.Pixel(shot, 3, 3), Of(kPink)); // the rest of the row
        QCOMPARE(f.Pixel(shot, 3, 0), Of(kPink)); // the number column too
        QCOMPARE(f.Pixel(shot, 2, 1), WindowColor());
        // The title row keeps the colour of fixed cells.
        QCOMPARE(shot.pixelColor(f.grid->frameWidth() + 1, f.grid->frameWidth() + 1), FaceColor());
        // Without the focus the selected cell has its row's colour.
        QWidget other(&f.window);
        other.setFocusPolicy(Qt::StrongFocus);
        other.setGeometry(0, 350, 10, 10);
        other.show();
        other.setFocus();
        QTRY_VERIFY(!f.grid->hasFocus());
        shot = f.Shot();
        QCOMPARE(f.Pixel(shot, 3, 1), Of(kPink));
        // A changed rule shows at the next paint of the row.
        f.grid->SetRowColour([](int) { return RowColour(kLightBlue); });
        f.grid->RepaintRow(3);
        QCOMPARE(f.Pixel(f.Shot(), 3, 2), Of(kLightBlue));
    }

    void textsUpToTheBar() {
        Fixture f;
        f.grid->setCurrentCell(2, 2);
        f.grid->setFocus();
        QTRY_VERIFY(f.grid->hasFocus());
        f.painted.clear();
        f.grid->grab();
        QVERIFY(std::find(f.painted.begin(), f.painted.end(), QStringLiteral("2:1:12AB")) != f.painted.end());
        QVERIFY(std::find(f.painted.begin(), f.painted.end(), QStringLiteral("4:0:12AB")) != f.painted.end());
        // Column 1 is drawn from half a digit's width; the title of column 3 centred.
        QImage shot = f.Shot();
        const QRect cell = f.grid->visualRect(f.grid->model()->index(1, 1));
        const QPoint origin = f.grid->viewport()->mapTo(f.grid, cell.topLeft());
        int firstInk = -1;
        for (int x = 0; x < cell.width() && firstInk < 0; ++x)
            for (int y = 2; y < cell.height() - 1; ++y)
                if (shot.pixelColor(origin + QPoint(x, y)).lightness() < 100) {
                    firstInk = x;
                    break;
                }
        const int indent = f.grid->TextWidth(QStringLiteral("8")) / 2;
        QVERIFY2(firstInk >= indent && firstInk <= indent + 2, qPrintable(QString::number(firstInk)));
    }

    void fittedColumnsAndHeight() {
        Fixture f;
        const int frame = f.grid->frameWidth();
        const int h = f.grid->DefaultRowHeight();
        // Exactly the height of the title row and the five rows.
        QCOMPARE(f.grid->height(), 6 * h + 2 * frame);
        QCOMPARE(f.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(f.grid->columnWidth(0), f.grid->FittedWidth(QStringLiteral("№")));
        QCOMPARE(f.grid->columnWidth(2), f.grid->FittedWidth(QStringLiteral("Код")));
        QCOMPARE(f.grid->columnWidth(3), f.grid->FittedWidth(QStringLiteral("Раздел")));
        int sum = 0;
        for (int c = 0; c < 4; ++c) sum += f.grid->columnWidth(c);
        QCOMPARE(sum, f.grid->width() - 2 * frame);
        QCOMPARE(f.grid->viewport()->width(), sum);
        // A given width replaces the title's.
        f.grid->FitColumns(3, {{1, 150}});
        QCOMPARE(f.grid->columnWidth(1), 150);
        // Too little room: whole rows and a scroll bar, the columns refitted.
        const int taken = f.grid->FitHeight(4 * h + 2 * frame + h / 2);
        QCOMPARE(taken, 4 * h + 2 * frame);
        QCOMPARE(f.grid->height(), taken);
        QCOMPARE(f.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        sum = 0;
        for (int c = 0; c < 4; ++c) sum += f.grid->columnWidth(c);
        QCOMPARE(sum, f.grid->viewport()->width());
    }

    void currentCellStaysInTheItems() {
        Fixture f;
        f.grid->setFocus();
        QTRY_VERIFY(f.grid->hasFocus());
        QCOMPARE(f.grid->currentRow(), 1);
        QCOMPARE(f.grid->currentColumn(), 1);
        QTest::keyClick(f.grid, Qt::Key_Left);
        QTest::keyClick(f.grid, Qt::Key_Up);
        QTest::keyClick(f.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(f.grid->currentRow(), 1);
        QCOMPARE(f.grid->currentColumn(), 1);
        QTest::keyClick(f.grid, Qt::Key_Down);
        QTest::keyClick(f.grid, Qt::Key_Right);
        QCOMPARE(f.grid->currentRow(), 2);
        QCOMPARE(f.grid->currentColumn(), 2);
        // A click on the number column changes nothing; on an item cell it selects.
        const auto centre = [&](int r, int c) { return f.grid->visualRect(f.grid->model()->index(r, c)).center(); };
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, centre(4, 0));
        QCOMPARE(f.grid->currentRow(), 2);
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, centre(4, 3));
        QCOMPARE(f.grid->currentRow(), 4);
        QCOMPARE(f.grid->currentColumn(), 3);
    }

    void titleRowStaysAboveScrolledRows() {
        Fixture f(40);
        const int h = f.grid->DefaultRowHeight();
        f.grid->FitHeight(8 * h);
        f.grid->setFocus();
        QTRY_VERIFY(f.grid->hasFocus());
        QTest::keyClick(f.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.grid->currentRow(), 39);
        QVERIFY(f.grid->verticalScrollBar()->value() > 0);
        QVERIFY(f.grid->horizontalHeader()->isVisible());
        QCOMPARE(f.grid->horizontalHeader()->height(), h);
        QCOMPARE(f.grid->viewport()->y(), f.grid->frameWidth() + h);
        // The current cell is in view.
        QVERIFY(f.grid->viewport()->rect().contains(f.grid->visualRect(f.grid->currentIndex())));
    }
};

QTEST_MAIN(TestStringGrid)
#include "test_string_grid.moc"
