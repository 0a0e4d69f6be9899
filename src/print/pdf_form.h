// The printed form as a PDF document made in memory, and the form's plain
// text measured with the same font and page.
#pragma once

#include <string>

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>

#include "model/device.h"

class QPainter;
class QPagedPaintDevice;

namespace zavro::print {

// Pixels per inch of the PDF pages, as a common laser printer has.
inline constexpr int kPdfResolution = 600;

// A date in the system's short date format.
QString ShortDateText(const QDate& date = QDate::currentDate());

// A4 upright without margins: a PDF has no unprintable border.
QPageLayout DefaultPdfLayout();

// Paints the form with a painter active on device (its origin at the
// sheet's corner). Returns the number of pages; plainText receives the
// form's lines when given.
int PaintForm(QPainter& painter, QPagedPaintDevice& device, QSize page, QPoint offset,
              const T_Command_DEVICE& configuration, const QString& date,
              std::string* plainText = nullptr);

struct PdfResult {
    bool ok = false;
    QByteArray bytes;
    int pages = 0;
    std::string plainText; // UTF-8, when asked for
};

// The whole PDF of the form; title is the document's title (the print job's).
PdfResult RenderFormPdf(const T_Command_DEVICE& configuration, const QString& title,
                        const QString& date, const QPageLayout& layout = DefaultPdfLayout(),
                        int resolution = kPdfResolution, bool withPlainText = false);

} // namespace zavro::print
