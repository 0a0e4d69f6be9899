/*
 * Builds the window "Запись в прибор" and the helpers for a page-by-page list of differences,
 * which the recovery window also uses. MakeDifferenceView makes the two-column tree,
 * ShowDifferences fills it from a vector of item differences, and DifferenceLines reads the filled
 * tree back as text lines. SetContents sets the disk line, picks the state text from the disk's
 * state and whether there are differences, and fills the list. Each call resets the list and the
 * state text's place and font, so the window can be filled again for another showing. The buttons'
 * modal results (mrCancel, mrHistory, mrOk) are the window's answer.
 */
#include "ui/panel_write_window.h"

#include <QLocale>

#include <QHeaderView>
#include <QShowEvent>

#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro::ui {

// Plain text format makes a path or message show exactly as written, even when it holds characters
// that rich text would read as markup.
QLabel* MakeWindowText(QWidget* parent, const QRect& geometry, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColor(label, color);
    return label;
}

namespace {

constexpr int kWidth = 800;
constexpr int kItemColumnWidth = 380;
constexpr int kHeight = 600;
// The state text's place above the list: 24 in from each side, so 800 - 48 = 752 wide. SetContents
// moves ST_State back here whenever there are differences.
const QRect kStateAbove(24, 76, kWidth - 48, 32);

} // namespace

// The first column is fixed at kItemColumnWidth (380) and the last one stretches, so in a 752-wide
// view the difference column gets the remaining width. Middle elision keeps both ends of a long
// text visible; ShowDifferences puts the full texts in the tool tips.
QTreeWidget* MakeDifferenceView(QWidget* parent, const QRect& geometry, const QString& header) {
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QStringLiteral("TV_Differences"));
    view->setGeometry(geometry);
    view->setColumnCount(2);
    view->setHeaderLabels({QStringLiteral("Параметр"), header});
    view->setFont(ArialFont(10, false, false));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAllColumnsShowFocus(true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideMiddle);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsMovable(false);
    view->setColumnWidth(0, kItemColumnWidth);
    return view;
}

// A new bold caption row starts whenever a difference's page differs from the previous one's, so
// the vector must come ordered page by page: pages A, A, B, A give the captions A, B, A. pageShown
// points into the vector, which outlives the loop.
void ShowDifferences(QTreeWidget* view, const std::vector<items::ItemDifference>& differences) {
    view->clear();
    // Page captions in bold, the page's items under them.
    QFont pageFont = view->font();
    pageFont.setBold(true);
    QTreeWidgetItem* page = nullptr;
    const items::Page* pageShown = nullptr;
    for (const items::ItemDifference& d : differences) {
        if (pageShown == nullptr || *pageShown != d.page) {
            pageShown = &d.page;
            page = new QTreeWidgetItem(view, {QString::fromUtf8(items::PageCaption(d.page))});
            page->setFont(0, pageFont);
            page->setFirstColumnSpanned(true);
        }
        auto* item = new QTreeWidgetItem(page, {QString::fromStdString(d.label),
                                                QString::fromStdString(items::DifferenceText(d, false))});
        // The columns elide long texts, so the tool tips carry them in full.
        item->setToolTip(1, item->text(1));
        item->setToolTip(0, item->text(0));
    }
    // With user expanding turned off and no root decoration, the item rows are visible only
    // because of this call.
    view->expandAll();
    view->scrollToTop();
}

// Reads only two levels, as ShowDifferences builds them. A caption "P" with one item "L" whose
// difference is "D" gives the lines "P" and "  L: D".
QStringList DifferenceLines(const QTreeWidget* view) {
    QStringList lines;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* page = view->topLevelItem(i);
        lines << page->text(0);
        for (int j = 0; j < page->childCount(); ++j)
            lines << QStringLiteral("  ") + page->child(j)->text(0) + QStringLiteral(": ") + page->child(j)->text(1);
    }
    return lines;
}

// Fixed 800×600 layout. The buttons sit in one row at y 538: Cancel at the left, History centred
// at (800 - 200) / 2 = 300, Write at 800 - 224 = 576. Write is the default button, so Enter
// writes; Cancel answers Escape.
TFormPanelWrite::TFormPanelWrite(QWidget* parent)
    : LookDialog(ImagesPanelWrite(), CaptionsPanelWrite(), parent,
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormPanelWrite"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFixedSize(kWidth, kHeight);

    L_Title = MakeWindowText(this, {24, 12, 600, 32}, ArialFont(16, true, false, true), Maroon());
    L_Title->setText(QString::fromUtf8(kCaption));
    ST_Disk = MakeWindowText(this, {24, 48, kWidth - 48, 24}, ArialFont(10, true, false), Qt::black);
    ST_State = MakeWindowText(this, kStateAbove, ArialFont(12, true, true), Maroon());

    TV_Differences = MakeDifferenceView(this, {24, 112, kWidth - 48, 374},
                                        QStringLiteral("В приборе -> записывается"));
    Watch(TV_Differences);

    ST_History = MakeWindowText(this, {24, 490, kWidth - 48, 40}, ArialFont(9, false, true), Gray());
    ST_History->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QFont buttons = ArialFont(10, true, true);
    B_Cancel = new BitBtn(QStringLiteral("Отмена"), 1, GlyphLayout::Left, this);
    B_Cancel->setGeometry(24, 538, 200, 46);
    B_Cancel->SetModalResult(mrCancel);
    B_History = new BitBtn(QStringLiteral("История..."), 3, GlyphLayout::Left, this);
    B_History->setGeometry((kWidth - 200) / 2, 538, 200, 46);
    B_History->SetModalResult(mrHistory);
    B_Write = new BitBtn(QStringLiteral("Записать"), 2, GlyphLayout::Left, this);
    B_Write->setGeometry(kWidth - 224, 538, 200, 46);
    B_Write->SetModalResult(mrOk);
    B_Write->setDefault(true);
    SetCancelButton(B_Cancel);
    for (BitBtn* b : {B_Cancel, B_History, B_Write}) {
        b->setFont(buttons);
        Watch(b);
    }
    // Tab goes from the list to Write, then History, then Cancel.
    setTabOrder(TV_Differences, B_Write);
    setTabOrder(B_Write, B_History);
    setTabOrder(B_History, B_Cancel);
}

void TFormPanelWrite::SetContents(PanelDiskState state,
                                  const std::vector<items::ItemDifference>& differences,
                                  const QString& diskFolder, const QString& keptFolder,
                                  bool historyShown, std::uintmax_t iniSize) {
    ST_Disk->setText(QStringLiteral("Диск прибора: ") + diskFolder);
    switch (state) {
    case PanelDiskState::NoConfiguration: ST_State->setText(QString::fromUtf8(kNoConfiguration)); break;
    case PanelDiskState::Unreadable: ST_State->setText(QString::fromUtf8(kUnreadable)); break;
    case PanelDiskState::TooLarge:
        // For TooLarge the state text carries the size of config.ini, put in %1 in the form the
        // current locale gives numbers.
        ST_State->setText(QString::fromUtf8(kNotAConfiguration).arg(QLocale().toString(qulonglong(iniSize))));
        break;
    case PanelDiskState::Read:
        ST_State->setText(QString::fromUtf8(differences.empty() ? kNoChange : kDifferences));
        break;
    }
    ShowDifferences(TV_Differences, differences);
    TV_Differences->setVisible(!differences.empty());
    // Without a list, the text alone stands in its place.
    if (differences.empty()) {
        ST_State->setGeometry(TV_Differences->geometry());
        ST_State->setAlignment(Qt::AlignCenter);
        ST_State->setFont(ArialFont(14, true, true));
    } else {
        ST_State->setGeometry(kStateAbove);
        ST_State->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ST_State->setFont(ArialFont(12, true, true));
    }

    ST_History->setText(QStringLiteral("Копия конфигурации прибора и записанная конфигурация "
                                       "сохраняются в папке истории: ") +
                        keptFolder);
    // "История..." stays disabled unless the caller says there is a history to show.
    B_History->setEnabled(historyShown);
}

// Read from the tree, so the lines are what the window shows.
QStringList TFormPanelWrite::Lines() const { return DifferenceLines(TV_Differences); }

void TFormPanelWrite::showEvent(QShowEvent* event) {
    LookDialog::showEvent(event);
    // Shows that come from the window system, such as restoring from minimised, leave the focus
    // where the user put it. Only the program's own show moves the focus to Write.
    if (event->spontaneous()) return;
    B_Write->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

} // namespace zavro::ui
