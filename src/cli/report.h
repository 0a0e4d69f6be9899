// How the commands show their results, in text and in JSON: the block of a
// failed rule (check, apply) and the list of differences (diff, apply
// --dry-run). One form each, so that every command shows them alike.
#pragma once

#include <ostream>
#include <vector>

#include "cli/json.h"
#include "items/items.h"
#include "validation/validation.h"

namespace zavro::cli {

// The block of four lines (UTF-8):
//   Страница: <caption of the page>
//   Ошибка: <message>
//   Рекомендация: <recommendation>
//   Элемент: <control>   or   Элемент: <grid>, строка <r>, столбец <c>
void PrintFailure(std::ostream& out, const validation::FailureReport& report);

// The same as a JSON object: page, pageId, rule, message, recommendation,
// element, row, column (null for a plain control), offersDefault.
void WriteFailure(JsonWriter& json, const validation::FailureReport& report);

// The differences as diff prints them: each page caption once, then one
// line per item, "  <item>: <how it changed>" (items::DifferenceText).
void PrintDifferences(std::ostream& out, const std::vector<items::ItemDifference>& differences,
                      bool showSecrets);

// The same as a JSON array of objects: page, item, old, new (null for a
// secret not shown), secret, text (the item's line after its label).
void WriteDifferences(JsonWriter& json, const std::vector<items::ItemDifference>& differences,
                      bool showSecrets);

} // namespace zavro::cli
