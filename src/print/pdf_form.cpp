#include "print/pdf_form.h"

#include <QBuffer>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "print/form.h"
#include "print/qt_canvas.h"
#include "print/recording_canvas.h"

namespace zavro::print {

QString ShortDateText(const QDate& date) {
    // The program's Russian, whatever the system's locale: 13.12.2026.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, QLocale::ShortFormat);
}

QPageLayout DefaultPdfLayout(const QPageSize& size, QPageLayout::Orientation orientation) {
    // The writer draws inside the margins: the form's origin is their
    // corner and its usable area what lies between them.
    return QPageLayout(size, orientation,
                       QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                       QPageLayout::Millimeter);
}

SheetMm SheetOf(const QPageLayout& layout) {
    QPageLayout mm = layout;
    mm.setUnits(QPageLayout::Millimeter);
    const QRectF full = mm.fullRect();
    const QMarginsF m = mm.margins();
    return {full.width(), full.height(), m.left(), m.top(), m.right(), m.bottom()};
}

int PaintForm(QPainter& painter, QPagedPaintDevice& device, const FormPlacement& placement,
              const T_Command_DEVICE& configuration, const QString& date, std::string* plainText) {
    // The form is measured and drawn in pixels of an A4 area inside 10 mm
    // at the device's resolution; the painter puts that area in its place.
    const double perMmX = device.logicalDpiX() / 25.4;
    const double perMmY = device.logicalDpiY() / 25.4;
    painter.translate(placement.left * perMmX, placement.top * perMmY);
    painter.scale(placement.scale, placement.scale);
    const QSize area = DefaultPdfLayout().paintRectPixels(device.logicalDpiX()).size();
    QtCanvas canvas(painter, device, area, QPoint(0, 0));
    const std::string dateText = date.toStdString();
    if (plainText == nullptr) return PaintConfigurationForm(canvas, configuration, dateText);
    RecordingCanvas recorder(canvas);
    FormLayout layout(recorder);
    ConfigurationForm form(layout, configuration, dateText);
    form.PaintConfigurationForm();
    *plainText = PlainText(recorder.Ops(), layout.Geometry());
    return layout.PageCount();
}

PdfResult RenderFormPdf(const T_Command_DEVICE& configuration, const QString& title,
                        const QString& date, const QPageLayout& sheet, int resolution,
                        bool withPlainText) {
    PdfResult result;
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        // The whole sheet: the painter's origin is its corner, and the
        // form is placed on it as on a printer's sheet.
        writer.setPageLayout(QPageLayout(sheet.pageSize(), sheet.orientation(), QMarginsF()));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ZAVRO-6IP"));
        QPainter painter;
        if (!painter.begin(&writer)) return result;
        result.pages = PaintForm(painter, writer, PlaceForm(SheetOf(sheet)), configuration, date,
                                 withPlainText ? &result.plainText : nullptr);
        result.ok = painter.end();
    }
    buffer.close();
    result.ok = result.ok && !result.bytes.isEmpty();
    return result;
}

} // namespace zavro::print
