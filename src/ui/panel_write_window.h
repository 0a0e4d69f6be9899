// The window "Запись в прибор": shown after the panel's disk is chosen and
// before anything is written to it. It lists, page by page, the items in
// which the configuration on the disk differs from the one about to be
// written, in the words of the command-line comparison (the shared item
// table), or says that there is nothing to compare. "Записать" writes,
// "Отмена" (also Escape) writes nothing, "История..." opens the panel's
// history in the open dialog.
#pragma once

#include <cstdint>

#include <vector>

#include <QLabel>
#include <QStringList>
#include <QTreeWidget>

#include "format/history.h"
#include "items/items.h"
#include "widgets/look_dialog.h"

namespace zavro::ui {

// A text of the window: plain, wrapped, left and centred vertically.
QLabel* MakeWindowText(QWidget* parent, const QRect& geometry, const QFont& font, const QColor& color);

// A list of differences, page by page: the view (two columns, the item and
// its difference under the given header), its filling, and its lines (a
// page's caption, then each of its items as "  label: difference", as the
// command-line comparison prints them). Shared by the windows that show
// what differs.
QTreeWidget* MakeDifferenceView(QWidget* parent, const QRect& geometry, const QString& header);
void ShowDifferences(QTreeWidget* view, const std::vector<items::ItemDifference>& differences);
QStringList DifferenceLines(const QTreeWidget* view);

// The result of "История...".
inline constexpr int mrHistory = 8;

class TFormPanelWrite : public LookDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Запись в прибор";
    static constexpr const char* kNoChange = "Конфигурация в приборе не изменится";
    static constexpr const char* kNoConfiguration = "На диске прибора нет конфигурации";
    static constexpr const char* kUnreadable = "Конфигурация на диске прибора не читается";
    static constexpr const char* kNotAConfiguration =
        "Файл config.ini на диске прибора не читается как конфигурация (%1 байт)";
    static constexpr const char* kDifferences = "Изменения в конфигурации прибора:";

    explicit TFormPanelWrite(QWidget* parent = nullptr);

    // What the disk holds and, when it holds a configuration, how the one to
    // be written differs from it (the disk's as a, the written one as b).
    // keptFolder is the panel's folder in the history; "История..." is
    // enabled when there is a history to show.
    void SetContents(PanelDiskState state, const std::vector<items::ItemDifference>& differences,
                     const QString& diskFolder, const QString& keptFolder, bool historyShown,
                     std::uintmax_t iniSize = 0);

    // The list as lines of text: a page's caption, then each of its items
    // as "  label: difference" (the lines of the command-line comparison).
    QStringList Lines() const;

    QLabel* L_Title;
    QLabel* ST_Disk;
    QLabel* ST_State;
    QTreeWidget* TV_Differences;
    QLabel* ST_History;
    BitBtn* B_Write;
    BitBtn* B_Cancel;
    BitBtn* B_History;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zavro::ui
