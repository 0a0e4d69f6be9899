// The form drawn by Qt: its geometry with the pinned fonts, a PDF whose text
// pdftotext reads back, and the tool's print command.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include "model/cp1251.h"
#include "print/form.h"
#include "print/pdf_form.h"
#include "print/qt_canvas.h"
#include "pdf_probe.h"
#include "recording.h"

namespace fs = std::filesystem;

namespace zavro::print {
namespace {

using testing::Cp;
using testing::SplitLines;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line without its blanks: pdftotext places texts by their position, the
// form's plain text by its character grid; the characters must agree.
std::string Squeezed(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

std::vector<std::string> SqueezedLines(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : SplitLines(text)) {
        std::string s = Squeezed(line);
        // A page ends with a form feed in both texts.
        if (!s.empty() && s[0] == '\f') {
            out.push_back("\f");
            s.erase(0, 1);
        }
        if (!s.empty()) out.push_back(s);
    }
    if (!out.empty() && out.back() == "\f") out.pop_back();
    return out;
}

class PrintPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zavro-print-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        device_.SetDefaults();
        device_.Set_DeviceName(Cp("Склад №3"));
        device_.Set_Ident("12AB");
        device_.Set_ShleifName(1, Cp("Вход"));
        // Texts wider than their cells, drawn condensed.
        device_.Set_RuleSMS(1); // "только постановка/снятие"
        device_.Set_BalancePhone(1, "*100#");
        device_.Set_BalanceDelay(1, 24);
        device_.Set_BalanceValue(1, 1000);
        // 250 different keys: the keys table runs over several pages.
        for (int k = 1; k <= 250; ++k) {
            device_.Set_KeyName(k, Cp("Ключ") + std::to_string(k));
            device_.Set_KeyCode(k, "A" + std::to_string(1000 + k));
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Run {
        int status;
        std::string out;
        std::string err;
    };
    Run Shell(const std::string& command) {
        const std::string cmd =
            command + " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "out"), Slurp(dir_ / "err")};
    }
    std::string PdfText(const fs::path& pdf) {
        const Run r =
            Shell(std::string(ZAVRO_PDFTOTEXT) + " -layout -enc UTF-8 " + pdf.string() + " -");
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    fs::path dir_;
    T_Command_DEVICE device_;
};

TEST_F(PrintPdf, CourierNewElevenPointsOnAFourAtSixHundredDpi) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    // The whole sheet, as a printer without unprintable margins gives it.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QtCanvas canvas(painter, writer, QSize(writer.width(), writer.height()), QPoint(0, 0));
    const PageGeometry g = PrintGeometry(canvas);
    // 595 × 842 points (4958 × 7017 pixels) at 24 pixels per "millimetre" of 1/25 inch.
    EXPECT_EQ(g.UsableWidth, 2066);
    EXPECT_EQ(g.UsableHeight, 2924);
    // Liberation Mono answers for Courier New: 0.6 em (55 pixels) wide,
    // 105 pixels high.
    EXPECT_EQ(g.CharWidth, 23);
    EXPECT_EQ(g.LineHeight, 44);
    EXPECT_EQ(canvas.TextWidth("0", kBold), canvas.TextWidth("0", kPlain));
}

TEST_F(PrintPdf, PdfTextIsTheFormInCyrillic) {
    const QString date = QStringLiteral("12.12.2026");
    const PdfResult pdf = RenderFormPdf(device_, QString::fromUtf8("ЗАВРО"), date,
                                        DefaultPdfLayout(), kPdfResolution, true);
    ASSERT_TRUE(pdf.ok);
    EXPECT_GE(pdf.pages, 5);
    const fs::path file = Write("form.pdf", pdf.bytes.toStdString());
    const std::string text = PdfText(file);
    EXPECT_NE(text.find("Конфигурация устройства:(\"Склад №3\"/12AB-0000-0000)"),
              std::string::npos);
    EXPECT_NE(text.find("Параметры Ethernet-подключения к локальной сети:[МАС:0000-0000-0000]"),
              std::string::npos);
    EXPECT_NE(text.find("Ключ250"), std::string::npos);
    EXPECT_NE(text.find("только постановка/снятие"), std::string::npos);
    EXPECT_NE(text.find("Дата печати:12.12.2026"), std::string::npos);
    // Line by line the same characters as the form's own plain text.
    EXPECT_EQ(SqueezedLines(text), SqueezedLines(pdf.plainText));
    EXPECT_EQ(static_cast<int>(std::count(pdf.plainText.begin(), pdf.plainText.end(), '\f')),
              pdf.pages - 1);
}

TEST(PrintDate, RussianShortFormWhateverTheLocale) {
    // The tests run in C.UTF-8.
    EXPECT_EQ(ShortDateText(QDate(2026, 12, 13)).toStdString(), "13.12.2026");
    EXPECT_EQ(ShortDateText(QDate(2027, 1, 5)).toStdString(), "05.01.2027");
}

// The form on a PDF page lies inside margins of 10 mm, as inside a printer's
// printable area: no word starts left of or above them, none runs past the
// right or bottom one, on any page. The program's PDF and the tool's alike.
TEST_F(PrintPdf, FormLiesInsideTheMargins) {
    const PdfResult pdf = RenderFormPdf(device_, QString::fromUtf8("ЗАВРО"),
                                        QStringLiteral("13.12.2026"));
    ASSERT_TRUE(pdf.ok);
    const fs::path in = Write("in.ini", "oa-X\n");
    const fs::path tool = dir_ / "tool.pdf";
    ASSERT_EQ(Shell(std::string(ZAVRO_CLI) + " print " + in.string() + " -o " + tool.string()).status, 0);
    const double margin = kPdfMarginMm * 72 / 25.4;
    for (const fs::path& file : {Write("form.pdf", pdf.bytes.toStdString()), tool}) {
        const print_test::WordExtent e =
            print_test::PdfWordExtent(QString::fromStdString(file.string()));
        ASSERT_GT(e.words, 100) << file;
        EXPECT_NEAR(e.pageWidth, 595.28, 0.5); // A4
        EXPECT_NEAR(e.pageHeight, 841.89, 0.5);
        // A glyph's box may stand a little outside the point it is drawn at.
        EXPECT_GE(e.left, margin - 1) << file;
        EXPECT_GE(e.top, margin - 1) << file;
        EXPECT_LE(e.right, e.pageWidth - margin + 1) << file;
        EXPECT_LE(e.bottom, e.pageHeight - margin + 1) << file;
    }
}

// A printer whose sheet or margins do not hold A4 inside 10 mm gets the
// same pages scaled into its printable area: the same lines, no word
// outside its margins.
TEST_F(PrintPdf, SheetWithWiderMarginsGetsTheSamePagesScaled) {
    const PdfResult a4 = RenderFormPdf(device_, QString::fromUtf8("ЗАВРО"),
                                       QStringLiteral("13.12.2026"));
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                             QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter);
    const PdfResult scaled = RenderFormPdf(device_, QString::fromUtf8("ЗАВРО"),
                                           QStringLiteral("13.12.2026"), letter);
    ASSERT_TRUE(a4.ok && scaled.ok);
    EXPECT_EQ(scaled.pages, a4.pages);
    const QString a4File = QString::fromStdString(Write("a4.pdf", a4.bytes.toStdString()).string());
    const QString file =
        QString::fromStdString(Write("letter.pdf", scaled.bytes.toStdString()).string());
    EXPECT_EQ(print_test::PdfLines(file), print_test::PdfLines(a4File));
    const print_test::WordExtent e = print_test::PdfWordExtent(file);
    EXPECT_NEAR(e.pageWidth, 612, 0.5); // Letter
    EXPECT_GE(e.left, 20 * 72 / 25.4 - 1);
    EXPECT_GE(e.top, 15 * 72 / 25.4 - 1);
    EXPECT_LE(e.right, e.pageWidth - 20 * 72 / 25.4 + 1);
    EXPECT_LE(e.bottom, e.pageHeight - 15 * 72 / 25.4 + 1);
}

// ---- The tool
// -----------------------------------------------------------------------------------------------

TEST_F(PrintPdf, ToolWritesTheFormAsPdf) {
    const fs::path in = Write("in.ini", "oa-\xD1\xEA\xEB\xE0\xE4\ngi-12AB\nua07-!Ivanov\n");
    const fs::path out = Write("out.pdf", "previous");
    const Run r = Shell(std::string(ZAVRO_CLI) + " print " + in.string() + " -o " + out.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Slurp(out).substr(0, 5), "%PDF-");
    const std::string text = PdfText(out);
    EXPECT_NE(text.find("Конфигурация устройства:(\"Склад\"/12AB-0000-0000)"), std::string::npos);
    EXPECT_NE(text.find("Принуждение"), std::string::npos);
    EXPECT_FALSE(fs::exists(out.string() + ".tmp~"));

    // Without -o: the same lines as text.
    const Run plain = Shell(std::string(ZAVRO_CLI) + " print " + in.string());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(SplitLines(plain.out).at(0), "Конфигурация устройства:(\"Склад\"/12AB-0000-0000)");
    EXPECT_EQ(SqueezedLines(plain.out), SqueezedLines(text));
}

TEST_F(PrintPdf, ToolFailuresLeaveNoFile) {
    const fs::path in = Write("in.ini", "oa-X\n");
    const std::string cli = ZAVRO_CLI;
    struct Case {
        std::string args;
        int status;
    };
    const fs::path folder = dir_ / "folder.pdf";
    fs::create_directories(folder);
    for (const Case& c :
         {Case{"print " + in.string() + " -o " + (dir_ / "no" / "such" / "x.pdf").string(), 1},
          Case{"print " + in.string() + " -o " + folder.string(), 1},
          Case{"print " + (dir_ / "absent.ini").string() + " -o " + (dir_ / "a.pdf").string(), 1},
          Case{"print", 2}, Case{"print " + in.string() + " --bad", 2},
          Case{"print " + in.string() + " -o", 2}}) {
        const Run r = Shell(cli + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.status == 1) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    EXPECT_TRUE(fs::is_directory(folder));
    // Nothing but the input and the folder (and the shell's captures) is left.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "in.ini" || name == "folder.pdf" || name == "out" || name == "err")
            << name;
    }
}

TEST_F(PrintPdf, ToolHelpNamesThePrintCommand) {
    const Run r = Shell(std::string(ZAVRO_CLI) + " print --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("print IN [--key KEY | --key-file F] [-o OUT.pdf]"), std::string::npos);
}

TEST_F(PrintPdf, ToolWritesPdfToStandardOutputWhenAsked) {
    const fs::path in = Write("in.ini", "oa-X\n");
    const Run r = Shell(std::string(ZAVRO_CLI) + " print -o - " + in.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 5), "%PDF-");
}

} // namespace
} // namespace zavro::print

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
