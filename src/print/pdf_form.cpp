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
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QPageLayout DefaultPdfLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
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
