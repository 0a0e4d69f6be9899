// The layout engine: page geometry, tables measured and drawn, page breaks.
#include <gtest/gtest.h>

#include "print/layout.h"
#include "recording.h"

namespace zavro::print {
namespace {

using testing::Sheet;

TEST(PrintRounding, HalvesGoToEven) {
    struct Case {
        long long num, den, expected;
    };
    for (const Case& c :
         {Case{5, 2, 2}, Case{7, 2, 4}, Case{-5, 2, -2}, Case{-7, 2, -4}, Case{10, 4, 2},
          Case{14, 4, 4}, Case{13, 4, 3}, Case{1, 3, 0}, Case{2, 3, 1}, Case{-2, 3, -1}})
        EXPECT_EQ(RoundHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(PrintGeometry, FromTheCanvasInTenthsOfAMillimetre) {
    FixedMetrics m;
    m.dpiX = 600;
    m.dpiY = 300;
    m.pageWidth = 4961;
    m.pageHeight = 7016;
    m.offsetX = 50;
    m.offsetY = 40;
    m.charWidth = 55;
    m.textHeight = 100;
    RecordingCanvas canvas(m);
    const PageGeometry g = PrintGeometry(canvas);
    // 24 and 12 pixels per millimetre (an inch taken as 25 mm).
    EXPECT_EQ(g.UsableWidth, 2025);  // (4961 - 100) / 2.4 = 2025.4
    EXPECT_EQ(g.UsableHeight, 5780); // (7016 - 80) / 1.2
    EXPECT_EQ(g.LineHeight, 83);     // 100 / 1.2 = 83.3
    EXPECT_EQ(g.CharWidth, 23);      // 55 / 2.4 = 22.9
    // Device coordinates are truncated, then moved by the physical offset.
    EXPECT_EQ(g.DevX(7), 66); // 16.8
    EXPECT_EQ(g.DevY(7), 48); // 8.4
    EXPECT_EQ(g.DevX(0), 50);
    EXPECT_EQ(canvas.FontFace(), "Courier New");
    EXPECT_EQ(canvas.FontPoints(), 11);
}

TEST(PrintTable, AddCellStartsRowsOnRequest) {
    RTable t;
    AddCell(t, 5, "a", false, kBold); // the first cell makes the first row
    AddCell(t, 6, "b", false, kPlain);
    AddCell(t, 7, "c", true, kBold | kUnderline);
    ASSERT_EQ(t.Rows.size(), 2u);
    ASSERT_EQ(t.Rows[0].Cells.size(), 2u);
    EXPECT_EQ(t.Rows[0].Cells[1].Width, 6);
    EXPECT_EQ(t.Rows[0].Cells[1].Text, "b");
    EXPECT_EQ(t.Rows[1].Cells[0].Style, kBold | kUnderline);
}

// A titled table: "T" over two columns of 3 and 4 characters, three rows.
RTable TitledTable() {
    RTable t;
    AddCell(t, 10, "T", true, kBold);
    for (const char* row : {"ab", "e", "g"}) {
        AddCell(t, 3, row, true, kPlain);
        AddCell(t, 4, "cd", false, kBold);
    }
    return t;
}

TEST(PrintTable, MeasuringDrawsNothing) {
    Sheet s;
    const PaintSize size = s.layout.PaintTable(100, 200, TitledTable(), false);
    EXPECT_EQ(size.width, 7 * 23); // the second row's seven characters
    EXPECT_EQ(size.height, 4 * 43);
    EXPECT_TRUE(s.canvas.Ops().empty());
}

TEST(PrintTable, TitledTableIsShadedRuledAndFramedBelowItsTitle) {
    Sheet s;
    const PaintSize size = s.layout.PaintTable(100, 200, TitledTable(), true);
    EXPECT_EQ(size.width, 161);
    EXPECT_EQ(size.height, 172);

    // Row 3 (counted with the title) is silver over the table's width.
    const auto fills = s.Ops(DrawOp::kFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].x1, 100);
    EXPECT_EQ(fills[0].y1, 286);
    EXPECT_EQ(fills[0].x2, 261);
    EXPECT_EQ(fills[0].y2, 329);
    EXPECT_EQ(fills[0].color, (Rgb{192, 192, 192}));

    // Texts stand on their row's bottom edge, a quarter character into the cell.
    const auto texts = s.Ops(DrawOp::kText);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].text, "T");
    EXPECT_EQ(texts[0].x1, 106); // 100 + 23/4 rounded
    EXPECT_EQ(texts[0].y1, 243);
    EXPECT_EQ(texts[0].style, kBold);
    EXPECT_EQ(texts[2].text, "cd");
    EXPECT_EQ(texts[2].x1, 175); // 100 + 3 × 23 + 5.75 rounded
    EXPECT_EQ(texts[2].y1, 286);
    EXPECT_EQ(texts[1].style, kPlain);

    // Lines: under rows 1 to 3, then the column line over the frame, then the frame.
    const auto lines = s.Ops(DrawOp::kLine);
    ASSERT_EQ(lines.size(), 4u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(lines[r].x1, 100);
        EXPECT_EQ(lines[r].x2, 259);
        EXPECT_EQ(lines[r].y1, 243 + 43 * r);
        EXPECT_EQ(lines[r].y2, lines[r].y1);
        EXPECT_EQ(lines[r].style, 2);
    }
    EXPECT_EQ(lines[3].x1, 169);
    EXPECT_EQ(lines[3].x2, 169);
    EXPECT_EQ(lines[3].y1, 243);
    EXPECT_EQ(lines[3].y2, 243 + 3 * 43 - 1);
    const auto frames = s.Ops(DrawOp::kFrame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].x1, 100);
    EXPECT_EQ(frames[0].y1, 243);
    EXPECT_EQ(frames[0].x2, 261);
    EXPECT_EQ(frames[0].y2, 372);
    EXPECT_EQ(frames[0].style, 2);
}

TEST(PrintTable, TableWithoutTitleIsFramedWhole) {
    Sheet s;
    RTable t;
    for (const char* text : {"1", "2", "3", "4", "5"}) {
        AddCell(t, 2, text, true, kPlain);
        AddCell(t, 2, "x", false, kPlain);
        AddCell(t, 2, "", false, kPlain); // an empty text draws nothing
    }
    s.layout.PaintTable(0, 0, t, true);
    const auto fills = s.Ops(DrawOp::kFill);
    ASSERT_EQ(fills.size(), 2u); // rows 3 and 5
    EXPECT_EQ(fills[0].y1, 2 * 43);
    EXPECT_EQ(fills[1].y1, 4 * 43);
    EXPECT_EQ(s.Ops(DrawOp::kText).size(), 10u);
    EXPECT_EQ(s.Ops(DrawOp::kLine).size(), 4u + 2u);
    const auto frame = s.Ops(DrawOp::kFrame).at(0);
    EXPECT_EQ(frame.y1, 0);
    EXPECT_EQ(frame.y2, 5 * 43);
}

TEST(PrintTable, TextWiderThanItsCellIsCondensedIntoIt) {
    Sheet s;
    RTable t;
    AddCell(t, 2, "A title above the frame", true, kBold); // in no cell: as it is
    AddCell(t, 4, "abc", true, kPlain);                    // fits
    AddCell(t, 4, "abcdefgh", false, kBold);               // twice too wide
    AddCell(t, 2, "", false, kPlain);
    s.layout.PaintTable(0, 0, t, true);
    auto texts = s.Ops(DrawOp::kText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].condensed, 0);
    texts.erase(texts.begin());
    EXPECT_EQ(texts[0].condensed, 0);
    // The same letters at the cell's start, narrowed to end a quarter of a
    // character before its right border: 4 × 23 - 6 - 6.
    EXPECT_EQ(texts[1].text, "abcdefgh");
    EXPECT_EQ(texts[1].x1, 4 * 23 + 6);
    EXPECT_EQ(texts[1].condensed, 80);
    EXPECT_EQ(texts[1].style, kBold);
}

TEST(PrintPlacement, TenMillimetresOnAFourOrScaledIntoTheDevicesArea) {
    struct Case {
        SheetMm sheet;
        double left, top, scale;
    };
    for (const Case& c : {
             Case{{210, 297, 0, 0, 0, 0}, 10, 10, 1},         // borderless
             Case{{210, 297, 4.2, 4.2, 4.2, 4.2}, 10, 10, 1}, // an office printer
             Case{{210, 297, 15, 12, 15, 12}, 15, 12, 180.0 / 190},
             Case{{210, 297, 10, 25, 10, 10}, 10, 25, 262.0 / 277},
             Case{{215.9, 279.4, 6.35, 6.35, 6.35, 6.35}, 10, 10, 259.4 / 277}, // Letter
             Case{{297, 210, 0, 0, 0, 0}, 10, 10, 190.0 / 277},                 // A4 lying
         }) {
        const FormPlacement p = PlaceForm(c.sheet);
        EXPECT_DOUBLE_EQ(p.left, c.left) << c.sheet.width << "x" << c.sheet.height;
        EXPECT_DOUBLE_EQ(p.top, c.top) << c.sheet.width << "x" << c.sheet.height;
        EXPECT_NEAR(p.scale, c.scale, 1e-12) << c.sheet.width << "x" << c.sheet.height;
        // The scaled area lies inside the printable area.
        EXPECT_LE(p.left + 190 * p.scale, c.sheet.width - std::max(10.0, c.sheet.right) + 1e-9);
        EXPECT_LE(p.top + 277 * p.scale, c.sheet.height - std::max(10.0, c.sheet.bottom) + 1e-9);
    }
}

TEST(PrintPages, NewPageOnlyWhenTheHeightDoesNotFit) {
    Sheet s; // usable height 2970
    EXPECT_EQ(s.layout.NewPageIfNeeded(100, 2869), 100);
    EXPECT_EQ(s.canvas.Pages(), 1);
    EXPECT_EQ(s.layout.NewPageIfNeeded(100, 2870), 0);
    EXPECT_EQ(s.canvas.Pages(), 2);
    // At the top of a page another page would stay empty.
    EXPECT_EQ(s.layout.NewPageIfNeeded(0, 5000), 0);
    EXPECT_EQ(s.canvas.Pages(), 2);
    EXPECT_EQ(s.layout.PageCount(), 2);
}

TEST(PrintPlainText, TextsAtTheirColumnsWithBlanksBetween) {
    Sheet s;
    const PageGeometry& g = s.layout.Geometry();
    s.layout.Text(0, 43, Cp1251Upper("ab"), kPlain);
    s.layout.Text(5 * g.CharWidth + 6, 43, "cd", kBold);
    s.layout.Text(2 * g.CharWidth, 43, "ef", kPlain); // right after "AB": one blank between
    s.layout.Text(0, 86, testing::Cp("Ключ "), kPlain);
    s.layout.NewPage();
    s.layout.Text(0, 43, "x", kPlain);
    EXPECT_EQ(PlainText(s.canvas.Ops(), g), "AB ef cd\nКлюч\n\f\nx\n");
}

} // namespace
} // namespace zavro::print
