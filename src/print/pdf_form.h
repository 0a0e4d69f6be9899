// The printed form as a PDF document made in memory, and the form's plain
// text measured with the same font and page.
#pragma once

#include <string>

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>

#include "model/device.h"
#include "print/layout.h"

class QPainter;
class QPagedPaintDevice;

namespace zavro::print {

// Pixels per inch of the PDF pages, as a common laser printer has.
inline constexpr int kPdfResolution = 600;

// A date in the Russian short form the status line uses (13.12.2026),
// whatever the system's locale.
QString ShortDateText(const QDate& date = QDate::currentDate());

// The margins of a PDF page: the form lies inside them on every device.
inline constexpr double kPdfMarginMm = kFormMarginMm;

// A PDF page (A4 upright unless told) with the margins of kPdfMarginMm on
// every side.
QPageLayout DefaultPdfLayout(const QPageSize& size = QPageSize(QPageSize::A4),
                             QPageLayout::Orientation orientation = QPageLayout::Portrait);

// A device's sheet: the page size and orientation of layout, its margins
// taken as the device's unprintable margins.
SheetMm SheetOf(const QPageLayout& layout);

// Paints the form with a painter active on device, its origin at the
// sheet's corner: the pages laid out as on A4 inside margins of 10 mm and
// placed on the sheet by placement. Returns the number of pages; plainText
// receives the form's lines when given.
int PaintForm(QPainter& painter, QPagedPaintDevice& device, const FormPlacement& placement,
              const T_Command_DEVICE& configuration, const QString& date,
              std::string* plainText = nullptr);

struct PdfResult {
    bool ok = false;
    QByteArray bytes;
    int pages = 0;
    std::string plainText; // UTF-8, when asked for
};

// The whole PDF of the form; title is the document's title (the print
// job's). sheet: the page the PDF has, its margins the unprintable margins
// of the device it is made for (the form keeps 10 mm where they are
// narrower).
PdfResult RenderFormPdf(const T_Command_DEVICE& configuration, const QString& title,
                        const QString& date, const QPageLayout& sheet = DefaultPdfLayout(),
                        int resolution = kPdfResolution, bool withPlainText = false);

} // namespace zavro::print
