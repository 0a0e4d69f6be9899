/*
 * Supplies the shared pieces of the editor pages: number parsing and text conversion for the
 * bindings, factories for named edits, up-downs and grids, and copying between up-down fields and
 * controls. Three small QObject watchers install themselves as event filters on a page and react
 * to its Resize events. One stretches a group, one fits a grid and one runs an action; each is
 * parented to the widget it serves, so it is deleted with that widget. The grid helpers also read
 * a closing editor's value by its concrete type and detach a grid's handlers and painters.
 */
#include "ui/pages/page_parts.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QSignalBlocker>

#include "model/cp1251.h"
#include "ui/mainwindow.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "widgets/row_layout.h"

namespace zavro::ui {

void UpDownField::Show(int value) {
    text = NumberText(value);
    // min and max may come in either order. With 1..20, a value of 25 keeps the text "25" but
    // position 20, and 0 gives position 1.
    position = std::clamp(value, std::min(min, max), std::max(min, max));
}

std::string NumberText(int value) { return std::to_string(value); }

std::optional<int> NumberOf(const std::string& text) {
    // An empty edit counts as 0, not as no value, so UnLoad writes 0 for a cleared field.
    if (text.empty()) return 0;
    const bool negative = text[0] == '-';
    const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    // The digit check rejects "+5", " 5", "5a" and a lone "-" before parsing, so from_chars only
    // sees an optional "-" followed by digits.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow saturates by sign: "99999999999" gives INT_MAX.
    if (error == std::errc::result_out_of_range) return negative ? INT_MIN : INT_MAX;
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string ToScreen(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }
std::string FromScreen(const std::string& utf8) { return Utf8ToCp1251(utf8); }

std::string TrackLabel(int position) {
    return position <= 0 ? std::string(" (выкл)") : " (" + NumberText(position) + ")";
}

QString Qs(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string Ss(const QString& text) { return text.toStdString(); }

QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength,
                    std::optional<InputFilter> filter) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    InstallTypedLengthLimit(edit, maxLength);
    if (filter) BindInputFilter(edit, *filter);
    return edit;
}

TUpDown* MakeUpDown(QWidget* parent, const char* name, int min, int max) {
    auto* upDown = new TUpDown(parent);
    upDown->setObjectName(QString::fromLatin1(name));
    upDown->SetRange(min, max);
    return upDown;
}

namespace {

class BottomStretch : public QObject {
public:
    // natural_ is the group's height when the watcher is made, so the group must already be laid
    // out. The watcher is the group's child and is deleted with it.
    BottomStretch(QWidget* group, QWidget* page, int margin)
        : QObject(group), group_(group), natural_(group->height()), margin_(margin) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // A page 600 high, with the group at y 300 and a margin of 4, gives 296. A group laid
            // out 350 high stays 350.
            const int height = static_cast<QWidget*>(watched)->height() - group_->y() - margin_;
            group_->resize(group_->width(), std::max(natural_, height));
        }
        // The base filter returns false, so the page still receives its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* group_;
    int natural_;
    int margin_;
};

} // namespace

// The group owns the watcher through its QObject parent, so the pointer is not kept.
void StretchToBottom(QWidget* group, QWidget* page, int margin) { new BottomStretch(group, page, margin); }

void HintRow(const PageRow& row, int key) {
    // Null members are skipped, so rows without a strip, an up-down or a unit are handled alike.
    for (QWidget* w : {static_cast<QWidget*>(row.strip), static_cast<QWidget*>(row.caption),
                       row.control, static_cast<QWidget*>(row.upDown),
                       static_cast<QWidget*>(row.unit)})
        if (w != nullptr) SetControlHint(w, key);
}

// The same members as in HintRow, so a row is enabled or disabled as one piece.
void EnableRow(const PageRow& row, bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(row.strip), static_cast<QWidget*>(row.caption),
                       row.control, static_cast<QWidget*>(row.upDown),
                       static_cast<QWidget*>(row.unit)})
        if (w != nullptr) w->setEnabled(enabled);
}

void ShowField(QLineEdit* edit, TUpDown* upDown, const UpDownField& field) {
    if (upDown != nullptr) {
        upDown->SetRange(field.min, field.max);
        upDown->SetPosition(field.position); // writes the position into the edit ...
    }
    SetNumberText(edit, field.text); // ... which then shows the stored value
}

void SetNumberText(QLineEdit* edit, const std::string& text) {
    // The blocker holds back the edit's signals until the function returns, so handlers bound to
    // the edit do not react to Redraw.
    const QSignalBlocker quiet(edit);
    edit->setText(Qs(text));
}

// Only the text is read; the range and position stay zero, and UnLoad uses the text alone through
// NumberOf.
void ReadField(const QLineEdit* edit, UpDownField& field) { field.text = Ss(edit->text()); }

grid::TStringGrid* MakeGrid(QWidget* parent, const char* name, int rows, int columns,
                            const QStringList& titles, int hintKey) {
    auto* g = new grid::TStringGrid(rows, columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->SetHeaders(titles);
    g->NumberRows();
    SetControlHint(g, hintKey);
    return g;
}

namespace {

class GridFit : public QObject {
public:
    GridFit(grid::TStringGrid* grid, QWidget* page, int margin, int restColumn, std::map<int, int> widths)
        : QObject(grid), grid_(grid), margin_(margin), rest_(restColumn), widths_(std::move(widths)) {
        page->installEventFilter(this);
        // Fitting once here sizes the grid before the page's first resize.
        Fit(page->height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) Fit(static_cast<QWidget*>(watched)->height());
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit(int pageHeight) {
        // The height has a floor of three default rows. A page 500 high, with the grid at y 100
        // and a margin of 8, gives 392, while a page 150 high gives 42, so three rows' height is
        // used whenever that is larger.
        grid_->FitHeight(std::max(pageHeight - grid_->y() - margin_, 3 * grid_->DefaultRowHeight()));
        grid_->FitColumns(rest_, widths_);
    }

    grid::TStringGrid* grid_;
    int margin_;
    int rest_;
    std::map<int, int> widths_;
};

} // namespace

void FitGridToPage(grid::TStringGrid* grid, QWidget* page, int margin, int restColumn,
                   const std::map<int, int>& widths) {
    new GridFit(grid, page, margin, restColumn, widths);
}

int SelectedItem(const grid::GridEditor& editor) {
    // Only a pop-up list editor has a selected item; any other editor type gives -1.
    const auto* list = dynamic_cast<const grid::TFormLB*>(&editor);
    return list != nullptr ? list->SelectedIndex() : -1;
}

int EditorNumber(const grid::GridEditor& editor) {
    // Text that is not a number gives 0, as does an empty text.
    return NumberOf(Ss(editor.Value())).value_or(0);
}

PartSet TickedParts(const grid::GridEditor& editor) {
    PartSet parts;
    if (const auto* list = dynamic_cast<const grid::TGridCheckList*>(&editor)) {
        // Only the first 16 items count. Ticks {true, false, true} give partitions 1 and 3, and an
        // editor that is not a check list gives an empty set.
        const std::vector<bool> checks = list->Checks();
        for (std::size_t k = 0; k < checks.size() && k < 16; ++k)
            if (checks[k]) parts.Insert(static_cast<int>(k) + 1);
    }
    return parts;
}

std::string EditorText(const grid::GridEditor& editor) { return Ss(editor.Value()); }

void CutOffGrid(grid::TStringGrid* grid) {
    if (grid == nullptr) return;
    for (int column = 0; column < grid->columnCount(); ++column) {
        for (grid::EditorKind kind : {grid::EditorKind::PhoneEdit, grid::EditorKind::DigitEdit,
                                      grid::EditorKind::HexEdit, grid::EditorKind::TextEdit,
                                      grid::EditorKind::CheckList, grid::EditorKind::PopupList}) {
            // A column need not have an editor of every kind; a null result is passed by.
            if (grid::GridEditor* e = grid::SG_Edit_Get(kind, grid, column)) {
                e->OnCommit = nullptr;
                e->OnEnter = nullptr;
                e->OnExit = nullptr;
            }
        }
        grid->SetTextPainter(column, nullptr);
    }
    grid->SetRowColour(nullptr);
}

namespace {

class ResizeWatch : public QObject {
public:
    // The watcher is the page's child and is deleted with it. The action runs once here, before
    // any resize.
    ResizeWatch(QWidget* page, std::function<void()> action) : QObject(page), action_(std::move(action)) {
        page->installEventFilter(this);
        action_();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every Resize of the page runs the action; other events pass on untouched.
        if (event->type() == QEvent::Resize) action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

QObject* WhenResized(QWidget* page, std::function<void()> action) {
    return new ResizeWatch(page, std::move(action));
}

void NoEnterHandler(TFormMain& form, QWidget* control) {
    // Marked as bound, so that the window's binding of the page passes it
    // by, and then freed of the window's handlers.
    form.BindControl(control, std::nullopt);
    // From here on, the window's filter no longer sees this control's events.
    control->removeEventFilter(&form);
}

} // namespace zavro::ui
