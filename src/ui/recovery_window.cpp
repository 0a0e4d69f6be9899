/*
 * Turns journal entries into offers and shows them in the recovery window. MakeRecoveryOffer gives
 * each entry a name, a time, a file state, a note and the differences from the configuration it is
 * compared with to the recovered one. TFormRecovery lists the offers and shows the selected one's
 * note and differences in the shared difference view. Journals are removed through the caller's
 * ConfirmRemoval and Remove callbacks, while indexes_ maps the remaining rows to offer indexes.
 * After ShowModal the caller reads Selected to learn which offer to restore.
 */
#include "ui/recovery_window.h"

#include <QHeaderView>
#include <QShowEvent>

#include "format/reader.h"
#include "format/text_buffer.h"
#include "ui/document_ops.h"
#include "ui/panel_write_window.h"
#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro::ui {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The configuration a state is compared with: the file as it is on disk
// now, or, when that cannot be read, the text it was opened with.
bool ReadFileNow(const JournalState& s, T_Command_DEVICE& device) {
    // A crypto file is not read here; the caller then compares with the state's unchanged text.
    if (IsCryptoFileName(s.file)) return false; // its key is not at hand
    std::string text;
    std::string error;
    if (!LoadTextFile(s.file, text, error)) return false;
    OpenConfiguration(text, std::string(), device);
    return true;
}

} // namespace

RecoveryOffer MakeRecoveryOffer(const JournalEntry& entry) {
    RecoveryOffer o;
    // An unreadable journal gets only a name and a note. readable false keeps Restore and Remove
    // disabled for it.
    if (!entry.state) {
        o.name = ShownPath(entry.id);
        o.time = QStringLiteral("-");
        o.fileState = QStringLiteral("-");
        o.readable = false;
        o.note = QStringLiteral("Журнал повреждён и не читается. Он оставлен на диске без изменений: ") +
                 ShownPath(entry.path);
        return o;
    }
    const JournalState& s = *entry.state;
    o.time = QString::fromStdString(s.time);
    T_Command_DEVICE now;
    T_Command_DEVICE recovered;
    OpenConfiguration(s.text, std::string(), recovered);
    const FileNow fileNow = CompareFileNow(s);
    // The comparison base is the defaults, or the file as it is now if it can be read, or else the
    // unchanged text the file was opened with.
    if (fileNow == FileNow::Defaults) {
        o.name = QString::fromUtf8(kDefaultsConfigurationName);
        o.fileState = QStringLiteral("-");
        now.SetDefaults();
    } else {
        o.path = ShownPath(s.file);
        o.name = ShownPath(JournalFileName(s));
        // A missing file is not tried, so read is false for it.
        const bool read = fileNow != FileNow::Missing && ReadFileNow(s, now);
        if (fileNow == FileNow::Same) o.fileState = QStringLiteral("не изменялся");
        if (fileNow == FileNow::Changed) {
            o.fileState = QStringLiteral("изменён на диске");
            o.note = QStringLiteral("Файл изменён на диске после открытия: изменения показаны "
                                    "относительно файла, каким он стал.");
        }
        if (fileNow == FileNow::Missing) {
            o.fileState = QStringLiteral("файла нет");
            o.note = QStringLiteral("Файла больше нет на диске: изменения показаны относительно "
                                    "конфигурации, открытой из него.");
        }
        // When a changed file cannot be read, this note replaces the changed-file note, while the
        // file state still says "изменён на диске".
        if (!read) {
            if (fileNow != FileNow::Missing)
                o.note = QStringLiteral("Файл не читается без ключа или недоступен: изменения показаны "
                                        "относительно конфигурации, открытой из него.");
            OpenConfiguration(s.unchanged, std::string(), now);
        }
    }
    // Compared from the base to the recovered configuration, matching the header "На диске -> в
    // журнале".
    o.differences = items::CompareConfigurations(now, recovered);
    return o;
}

// Same 800×600 layout and button row as the writing window. "Удалить" has no modal result:
// RemoveSelected handles it and the window stays open.
TFormRecovery::TFormRecovery(QWidget* parent)
    : LookDialog(ImagesRecovery(), CaptionsRecovery(), parent,
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormRecovery"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFixedSize(kWidth, kHeight);

    L_Title = MakeWindowText(this, {24, 12, kWidth - 48, 32}, ArialFont(16, true, false, true), Maroon());
    L_Title->setText(QString::fromUtf8(kCaption));
    ST_Explanation = MakeWindowText(this, {24, 46, kWidth - 48, 36}, ArialFont(10, true, false), Qt::black);
    ST_Explanation->setText(QStringLiteral(
        "Работа программы была прервана, а изменения в конфигурации не были сохранены. "
        "Они сохранились в журнале и могут быть восстановлены."));

    TV_Journals = new QTreeWidget(this);
    TV_Journals->setObjectName(QStringLiteral("TV_Journals"));
    TV_Journals->setGeometry(24, 88, kWidth - 48, 120);
    TV_Journals->setColumnCount(3);
    TV_Journals->setHeaderLabels(
        {QStringLiteral("Конфигурация"), QStringLiteral("Последнее изменение"), QStringLiteral("Файл на диске")});
    TV_Journals->setFont(ArialFont(10, false, false));
    TV_Journals->setRootIsDecorated(false);
    TV_Journals->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Journals->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Journals->setAllColumnsShowFocus(true);
    TV_Journals->setTextElideMode(Qt::ElideMiddle);
    TV_Journals->header()->setSectionsMovable(false);
    TV_Journals->header()->setStretchLastSection(true);
    TV_Journals->setColumnWidth(0, 380);
    TV_Journals->setColumnWidth(1, 180);
    connect(TV_Journals, &QTreeWidget::currentItemChanged, this, [this] { ShowSelected(); });
    Watch(TV_Journals);

    ST_Note = MakeWindowText(this, {24, 212, kWidth - 48, 40}, ArialFont(10, true, true), Maroon());
    TV_Differences = MakeDifferenceView(this, {24, 256, kWidth - 48, 270},
                                        QStringLiteral("На диске -> в журнале"));
    Watch(TV_Differences);

    const QFont buttons = ArialFont(10, true, true);
    B_Later = new BitBtn(QStringLiteral("Позже"), 1, GlyphLayout::Left, this);
    B_Later->setObjectName(QStringLiteral("B_Later"));
    B_Later->setGeometry(24, 538, 200, 46);
    B_Later->SetModalResult(mrCancel);
    B_Remove = new BitBtn(QStringLiteral("Удалить"), 3, GlyphLayout::Left, this);
    B_Remove->setObjectName(QStringLiteral("B_Remove"));
    B_Remove->setGeometry((kWidth - 200) / 2, 538, 200, 46);
    B_Restore = new BitBtn(QStringLiteral("Восстановить"), 2, GlyphLayout::Left, this);
    B_Restore->setObjectName(QStringLiteral("B_Restore"));
    B_Restore->setGeometry(kWidth - 224, 538, 200, 46);
    B_Restore->SetModalResult(mrOk);
    B_Restore->setDefault(true);
    SetCancelButton(B_Later);
    for (BitBtn* b : {B_Later, B_Remove, B_Restore}) {
        b->setFont(buttons);
        Watch(b);
    }
    connect(B_Remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    setTabOrder(TV_Journals, TV_Differences);
    setTabOrder(TV_Differences, B_Restore);
    setTabOrder(B_Restore, B_Remove);
    setTabOrder(B_Remove, B_Later);
}

// indexes_ starts as 0 … n-1 and the first row is made current, so one offer shows at once. With
// no offers, ShowSelected clears the note and the list.
void TFormRecovery::SetOffers(std::vector<RecoveryOffer> offers) {
    offers_ = std::move(offers);
    indexes_.clear();
    TV_Journals->clear();
    for (std::size_t i = 0; i < offers_.size(); ++i) {
        const RecoveryOffer& o = offers_[i];
        auto* row = new QTreeWidgetItem(TV_Journals, {o.name, o.time, o.fileState});
        row->setToolTip(0, o.path.isEmpty() ? o.name : o.path);
        indexes_.push_back(static_cast<int>(i));
    }
    if (TV_Journals->topLevelItemCount() > 0) TV_Journals->setCurrentItem(TV_Journals->topLevelItem(0));
    ShowSelected();
}

int TFormRecovery::Selected() const {
    const int row = TV_Journals->indexOfTopLevelItem(TV_Journals->currentItem());
    // -1 when no row is current.
    return row < 0 ? -1 : indexes_[static_cast<std::size_t>(row)];
}

void TFormRecovery::ShowSelected() {
    const int index = Selected();
    const RecoveryOffer* o = index < 0 ? nullptr : &offers_[static_cast<std::size_t>(index)];
    const bool readable = o != nullptr && o->readable;
    B_Restore->setEnabled(readable);
    B_Remove->setEnabled(readable);
    if (o == nullptr) {
        ST_Note->clear();
        TV_Differences->clear();
        return;
    }
    QString note = o->note;
    // A readable offer with no differences gets that sentence appended to its note, after a space
    // when a note is already there.
    if (readable && o->differences.empty())
        note = (note.isEmpty() ? QString() : note + QStringLiteral(" ")) +
               QStringLiteral("Отличий от файла на диске нет.");
    ST_Note->setText(note);
    ShowDifferences(TV_Differences, o->differences);
}

void TFormRecovery::RemoveSelected() {
    const int index = Selected();
    // A refused confirmation or a failed removal leaves the row in place.
    if (index < 0 || !offers_[static_cast<std::size_t>(index)].readable) return;
    if (ConfirmRemoval && !ConfirmRemoval(index)) return;
    if (Remove && !Remove(index)) return;
    const int row = TV_Journals->indexOfTopLevelItem(TV_Journals->currentItem());
    delete TV_Journals->takeTopLevelItem(row);
    // offers_ is kept whole, so the remaining rows still map to their offers. With offers 0, 1, 2,
    // removing row 1 leaves indexes_ 0, 2, and row 1 now stands for offer 2.
    indexes_.erase(indexes_.begin() + row);
    // Nothing left to offer: the start goes on.
    if (indexes_.empty()) {
        // Ending with mrCancel makes the caller open the start file, as for "Позже".
        done(mrCancel);
        return;
    }
    // The row that took the removed one's place becomes current, or the last row when the removed
    // row was last.
    TV_Journals->setCurrentItem(TV_Journals->topLevelItem(std::min(row, TV_Journals->topLevelItemCount() - 1)));
    ShowSelected();
}

QStringList TFormRecovery::Lines() const { return DifferenceLines(TV_Differences); }

void TFormRecovery::showEvent(QShowEvent* event) {
    LookDialog::showEvent(event);
    if (event->spontaneous()) return;
    (B_Restore->isEnabled() ? static_cast<QWidget*>(B_Restore) : TV_Journals)->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

} // namespace zavro::ui
