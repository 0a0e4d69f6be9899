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

int PaintForm(QPainter& painter, QPagedPaintDevice& device, QSize page, QPoint offset,
              const T_Command_DEVICE& configuration, const QString& date, std::string* plainText) {
    QtCanvas canvas(painter, device, page, offset);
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
                        const QString& date, const QPageLayout& layout, int resolution,
                        bool withPlainText) {
    PdfResult result;
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ZAVRO-6IP"));
        QPainter painter;
        if (!painter.begin(&writer)) return result;
        result.pages =
            PaintForm(painter, writer, QSize(writer.width(), writer.height()), QPoint(0, 0),
                      configuration, date, withPlainText ? &result.plainText : nullptr);
        result.ok = painter.end();
    }
    buffer.close();
    result.ok = result.ok && !result.bytes.isEmpty();
    return result;
}

} // namespace zavro::print
