// What pdftotext finds in a PDF (ZAVRO_PDFTOTEXT names the program): the
// pages' lines without blanks, and the extent of the words on the pages.
#pragma once

#include <algorithm>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace print_test {

inline QString RunPdfToText(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZAVRO_PDFTOTEXT), args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text's lines without blanks, a form feed as a line of its own between
// pages: pdftotext places the words by their position, so only the
// characters of each line and the page breaks are compared.
inline QStringList SqueezedLines(const QString& text) {
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('\f'))) {
            out << QStringLiteral("\f");
            line.remove(0, 1);
        }
        if (!line.isEmpty()) out << line;
    }
    while (!out.isEmpty() && out.back() == QStringLiteral("\f"))
        out.removeLast();
    return out;
}

inline QStringList PdfLines(const QString& pdf) {
    return SqueezedLines(RunPdfToText(
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
         QStringLiteral("-")}));
}

// The words' extent over every page, in points.
struct WordExtent {
    int pages = 0;
    int words = 0;
    double pageWidth = 0, pageHeight = 0;
    double left = 1e9, top = 1e9, right = 0, bottom = 0;
};

inline WordExtent PdfWordExtent(const QString& pdf) {
    WordExtent e;
    const QString boxes = RunPdfToText({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression number(QStringLiteral("(\\w+)=\"([0-9.]+)\""));
    for (const QString& line : boxes.split(QLatin1Char('\n'))) {
        const bool page = line.contains(QStringLiteral("<page "));
        const bool word = line.contains(QStringLiteral("<word "));
        if (!page && !word) continue;
        double v[6] = {0, 0, 0, 0, 0, 0}; // width height xMin yMin xMax yMax
        for (auto m = number.globalMatch(line); m.hasNext();) {
            const auto match = m.next();
            const QString name = match.captured(1);
            const double value = match.captured(2).toDouble();
            const QStringList names{"width", "height", "xMin", "yMin", "xMax", "yMax"};
            if (const auto at = names.indexOf(name); at >= 0) v[at] = value;
        }
        if (page) {
            ++e.pages;
            e.pageWidth = v[0];
            e.pageHeight = v[1];
            continue;
        }
        ++e.words;
        e.left = std::min(e.left, v[2]);
        e.top = std::min(e.top, v[3]);
        e.right = std::max(e.right, v[4]);
        e.bottom = std::max(e.bottom, v[5]);
    }
    return e;
}

} // namespace print_test
