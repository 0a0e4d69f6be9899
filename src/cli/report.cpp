/*
 * Renders a failed rule and a list of item differences either as labelled UTF-8 text or through a
 * JsonWriter. The text path runs every value through PlainText so that control bytes show escaped;
 * the JSON path hands values to the writer raw and relies on its string escaping.
 */
#include "cli/report.h"

#include "cli/plain_text.h"
#include "model/cp1251.h"

namespace zavro::cli {

void PrintFailure(std::ostream& out, const validation::FailureReport& report) {
    out << "Страница: " << PlainText(report.caption) << '\n';
    out << "Ошибка: " << PlainText(report.message) << '\n';
    out << "Рекомендация: " << PlainText(report.recommendation) << '\n';
    out << "Элемент: " << PlainText(report.item.control);
    if (report.item.IsCell())
        out << ", строка " << report.item.row << ", столбец " << report.item.column;
    out << '\n';
}

void WriteFailure(JsonWriter& json, const validation::FailureReport& report) {
    json.BeginObject();
    json.Field("page", report.caption);
    json.Field("pageId", report.item.page);
    json.Field("rule", report.rule);
    json.Field("message", report.message);
    json.Field("recommendation", report.recommendation);
    json.Field("element", report.item.control);
    // row and column are written for every failure, as null when the item is not a grid cell, so
    // each object carries the same members.
    json.Key("row");
    if (report.item.IsCell())
        json.Number(report.item.row);
    else
        json.Null();
    json.Key("column");
    if (report.item.IsCell())
        json.Number(report.item.column);
    else
        json.Null();
    json.Field("offersDefault", report.offersDefault);
    json.EndObject();
}

void PrintDifferences(std::ostream& out, const std::vector<items::ItemDifference>& differences,
                      bool showSecrets) {
    out << items::DifferencesText(differences, showSecrets, PlainText);
}

void WriteDifferences(JsonWriter& json, const std::vector<items::ItemDifference>& differences,
                      bool showSecrets) {
    json.BeginArray();
    for (const items::ItemDifference& d : differences) {
        // A secret's old and new values appear only with showSecrets; hidden ones become null,
        // while the secret member still tells that the item is one.
        const bool shown = !d.secret || showSecrets;
        json.BeginObject();
        json.Field("page", items::PageCaption(d.page));
        json.Field("item", d.label);
        json.Key("old");
        // The item's values are converted from Windows-1251 to UTF-8 before the writer sees them.
        if (shown)
            json.String(Cp1251ToUtf8(d.a));
        else
            json.Null();
        json.Key("new");
        if (shown)
            json.String(Cp1251ToUtf8(d.b));
        else
            json.Null();
        json.Field("secret", d.secret);
        json.Field("text", items::DifferenceText(d, showSecrets));
        json.EndObject();
    }
    json.EndArray();
}

} // namespace zavro::cli
