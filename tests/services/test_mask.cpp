// The file-name mask and its edge cases.
#include <QtTest>

#include "services/mask.h"

using namespace zavro;

// Checks MaskFileName, which builds an .ini file name from four elements, each choosing one of
// four texts by its kind, joined by three delimiters. QtTest runs maskFileName once for each row
// that maskFileName_data adds. Each row's values are fetched by the names given to addColumn, so
// the names and types in both methods must agree. maskOfWorkSettings calls the overload that takes
// a TParamWork, first with its defaults and then with changed kinds, suffix and delimiter.
class MaskTest : public QObject {
    Q_OBJECT
private slots:
    void maskFileName_data();
    void maskFileName();
    void maskOfWorkSettings();
};

void MaskTest::maskFileName_data() {
    // Each kind picks texts[kind - 1]; kind 0 and out-of-range kinds add nothing, as the rows
    // below expect.
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("texts"); // prefix, alias, identifier, suffix
    QTest::addColumn<QStringList>("delimiters");
    QTest::addColumn<QString>("name");
    const QStringList std = {"_", "_", "_"};
    QTest::newRow("defaults") << QList<int>{1, 2, 3, 4}
                              << QStringList{"GSM4", "ПСЕВДОНИМN", "AAAABBBBCCCC", ""} << std
                              << "GSM4_ПСЕВДОНИМN_AAAABBBBCCCC.ini";
    // Elements 1 and 3 are joined by delimiter 1, "-". The delimiters after the empty elements 2
    // and 4 go unused.
    QTest::newRow("delimiter of the earlier element") << QList<int>{2, 0, 3, 0}
        << QStringList{"GSM4", "ABC", "0001-0002-0003", ""} << QStringList{"-", "+", "="}
        << "ABC-0001-0002-0003.ini";
    QTest::newRow("all empty") << QList<int>{0, 0, 0, 0}
                               << QStringList{"GSM4", "ABC", "0001", "S"} << std << ".ini";
    QTest::newRow("empty alias") << QList<int>{1, 2, 3, 4}
                                 << QStringList{"GSM4", "", "0012AB340000", ""} << std
                                 << "GSM4_0012AB340000.ini";
    QTest::newRow("no trailing delimiter") << QList<int>{1, 0, 0, 0}
                                           << QStringList{"GSM4", "A", "B", ""} << std
                                           << "GSM4.ini";
    // Only the identifier comes before the suffix, so delimiter 3 joins them: "ID" + "3" + "end".
    QTest::newRow("suffix joins with delimiter 3") << QList<int>{0, 0, 3, 4}
        << QStringList{"", "", "ID", "end"} << QStringList{"1", "2", "3"} << "ID3end.ini";
    // Both '/' and '\' in any text come out as '_'.
    QTest::newRow("path separators in the texts") << QList<int>{1, 2, 3, 4}
        << QStringList{"GSM4", "Склад/2", "A\\B", ""} << std << "GSM4_Склад_2_A_B.ini";
    // Kind 1 twice gives "P" twice, followed by delimiters a and b. Element 3 is empty, so c is
    // unused before the suffix.
    QTest::newRow("a kind used twice") << QList<int>{1, 1, 0, 4}
                                       << QStringList{"P", "", "", "S"}
                                       << QStringList{"a", "b", "c"} << "PaPbS.ini";
    QTest::newRow("out-of-range kind is empty") << QList<int>{7, 2, 0, 0}
                                                << QStringList{"P", "A", "", ""} << std
                                                << "A.ini";
    QTest::newRow("empty delimiters") << QList<int>{1, 2, 3, 4}
                                      << QStringList{"P", "A", "I", "S"}
                                      << QStringList{"", "", ""} << "PAIS.ini";
}

void MaskTest::maskFileName() {
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, delimiters);
    QFETCH(QString, name);
    const auto s = [](const QString& t) { return t.toStdString(); };
    const std::string result =
        MaskFileName(kinds[0], s(texts[0]), s(delimiters[0]), kinds[1], s(texts[1]),
                     s(delimiters[1]), kinds[2], s(texts[2]), s(delimiters[2]), kinds[3],
                     s(texts[3]));
    QCOMPARE(QString::fromStdString(result), name);
}

void MaskTest::maskOfWorkSettings() {
    TParamWork w;
    // With its defaults, a TParamWork gives prefix, alias and identifier joined by '_'. The empty
    // suffix adds nothing.
    QCOMPARE(MaskFileName(w, "Склад", "0001"), std::string("GSM4_Склад_0001.ini"));
    w.MaskIdent1 = kMaskIdent;
    w.MaskIdent2 = kMaskEmpty;
    w.MaskIdent3 = kMaskSuffix;
    w.MaskIdent4 = kMaskEmpty;
    w.MaskSuff = "копия";
    w.MaskDelim1 = "~";
    // Only the identifier (element 1) and the suffix (element 3) remain, so delimiter 1, "~",
    // joins them.
    QCOMPARE(MaskFileName(w, "Склад", "0001"), std::string("0001~копия.ini"));
}

QTEST_MAIN(MaskTest)
#include "test_mask.moc"
