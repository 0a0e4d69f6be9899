/*
 * Holds the editor rules that need no widgets: choosing a cell's editor from its column template,
 * reading and writing a check list's cell notation, placing an editor over its cell, splitting
 * pop-up list items and preparing the key grid's cells. Every function here works only on its
 * arguments except the commit flag, a single process-wide boolean that the editors set and clear
 * as they open and that their closing code reads before storing a value.
 */
#include "widgets/grid/grid_logic.h"

#include <algorithm>

#include <QStringList>

namespace zavro::ui::grid {

// No kind asked or an empty template gives no editor. A single-editor template gives position 0
// whatever the kind. A list gives the first entry of exactly that kind; for example, {HexEdit,
// CheckList} asked for CheckList gives 1.
std::optional<int> ChooseEditor(const ColumnTemplate& column, std::optional<EditorKind> kind) {
    if (!kind || column.kinds.empty()) return std::nullopt;
    if (!column.isList) return 0;
    return EditorOfKind(column, *kind);
}

// A linear search where the first match wins, so a kind listed twice always resolves to its
// earlier position.
std::optional<int> EditorOfKind(const ColumnTemplate& column, EditorKind kind) {
    for (std::size_t i = 0; i < column.kinds.size(); ++i)
        if (column.kinds[i] == kind) return static_cast<int>(i);
    return std::nullopt;
}

namespace {
// One flag for all grids and editors; it belongs to no single editor.
bool g_commit = false;
} // namespace

bool CommitFlag() { return g_commit; }
void SetCommitFlag(bool set) { g_commit = set; }

namespace {

// A decimal number of the cell notation; none for anything else.
std::optional<long long> Number(const QString& text) {
    // Surrounding spaces are dropped, and at most nine digits are accepted, so the value always
    // fits a long long. For example, " 12 " gives 12, while "1a", "-3" and an empty entry give
    // none.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

} // namespace

std::vector<bool> ChecksFromText(const QString& text, int count) {
    // The result always has max(count, 0) entries, whatever the text holds.
    std::vector<bool> checks(static_cast<std::size_t>(std::max(count, 0)), false);
    if (count <= 0) return checks;
    if (count < 2) {
        // With a single item, any non-empty text checks it, even "0".
        checks[0] = !text.isEmpty();
        return checks;
    }
    // Numbers outside 1..count are dropped silently; for example, count 5 and "2,7" check only
    // item 2.
    const auto check = [&](long long n) {
        if (n >= 1 && n <= count) checks[static_cast<std::size_t>(n - 1)] = true;
    };
    for (const QString& entry : text.split(QLatin1Char(','))) {
        // Only the first dash splits an entry; in "1-2-3" the right side "2-3" is no number, so
        // the whole entry is skipped.
        const qsizetype dash = entry.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            if (auto n = Number(entry)) check(*n);
            continue;
        }
        const auto a = Number(entry.left(dash));
        const auto b = Number(entry.mid(dash + 1));
        if (!a || !b) continue;
        // Only the items that exist are visited, however large the range.
        const long long last = std::min<long long>(*b, count);
        // The start is raised to 1 and the end cut to count; for example, count 4 and "3-10" check
        // items 3 and 4, and a reversed range such as "5-2" checks nothing.
        for (long long n = std::max<long long>(*a, 1); n <= last; ++n) check(n);
    }
    return checks;
}

QString TextFromChecks(const std::vector<bool>& checks) {
    QStringList parts;
    const int n = static_cast<int>(checks.size());
    // Each run of checked items becomes one part; for example, {on, on, on, off, on} gives
    // "1-3,5", and no checks give an empty string.
    for (int i = 0; i < n;) {
        if (!checks[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && checks[static_cast<std::size_t>(j + 1)]) ++j;
        if (j == i) parts << QString::number(i + 1);
        else parts << QStringLiteral("%1-%2").arg(i + 1).arg(j + 1);
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

QRect PlaceOverCell(const QRect& cell) {
    // The editor covers the cell and the grid lines to its right and below.
    return QRect(cell.left(), cell.top(), cell.width() + 1, cell.height() + 1);
}

// The height is itemCount*itemHeight+4, cut to the limit below but never smaller than the covered
// cell, so an editor with no items still covers its cell.
QRect PlaceCheckList(const QRect& cell, int itemCount, int itemHeight, int parentHeight) {
    QRect r = PlaceOverCell(cell);
    int height = itemCount * itemHeight + 4;
    // At most half of what lies between the parent's height and the cell.
    const int limit = (parentHeight + cell.top() - (cell.bottom() + 1)) / 2;
    height = std::max(std::min(height, limit), r.height());
    r.setHeight(height);
    // When the list would pass the parent's bottom, it is moved up so that its bottom lines up
    // with the bottom of the covered cell rectangle.
    if (r.top() + height > parentHeight) r.moveTop(r.top() - (height - (cell.height() + 1)));
    return r;
}

QRect PlacePopupList(const QRect& cellOnScreen, int itemCount, int itemHeight, int screenHeight,
                     int workBottom) {
    QRect r = PlaceOverCell(cellOnScreen);
    int height = itemCount * itemHeight + 4;
    // The height is capped at half the screen and, unlike the check list, has no minimum; the same
    // upward move applies against the work area's bottom.
    height = std::min(height, screenHeight / 2);
    r.setHeight(height);
    if (r.top() + height > workBottom) r.moveTop(r.top() - (height - (cellOnScreen.height() + 1)));
    return r;
}

ItemParts SplitItem(const QString& text) {
    // Only the first bar splits the item; for example, "A|B|C" gives shown "A" and hint "B|C".
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return {text, QString()};
    return {text.left(bar), text.mid(bar + 1)};
}

int ItemForCell(const std::vector<QString>& items, const QString& cellText) {
    // The whole item text, hint included, is compared with the cell text, and any mismatch falls
    // back to item 0.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == cellText) return static_cast<int>(i);
    return items.empty() ? -1 : 0;
}

CellFill CellFillOf(int row, bool currentCell, bool gridFocused) {
    // Only the row decides the fixed case here; column 0 of a body row still gets Lit or Row.
    if (row <= 0) return CellFill::Fixed;
    return currentCell && gridFocused ? CellFill::Lit : CellFill::Row;
}

QString ShownPart(const QString& text) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

int KeyNameMaxLength(int keyType) { return keyType != 0 ? 9 : 10; }

std::string CodeWithoutTrailingZeros(const std::string& code) {
    // For example, "12300" gives "123", while a code of only zeros, or an empty code, gives an
    // empty string.
    const std::size_t end = code.find_last_not_of('0');
    return end == std::string::npos ? std::string() : code.substr(0, end + 1);
}

} // namespace zavro::ui::grid
