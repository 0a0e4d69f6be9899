/*
 * Lets the user pick one mounted removable volume. The constructor lays out a fixed window with a
 * single-selection list and two buttons, and uses the volume source it is given or, when that is
 * null, a SystemVolumeSource. Each time the program shows the window, FormShow refills the list
 * from RemovableVolumes and stores each mount point in its item under kMountRole. GetSelectedDrive
 * later reads that role from the selected item, so the item text is never parsed back.
 */
#include "dialogs/logical_disks.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QShowEvent>

#include "widgets/resources.h"

namespace zavro {

namespace {

// Item data role that holds the decoded mount point; FormShow writes it and GetSelectedDrive reads
// it, so both must use the same role.
constexpr int kMountRole = Qt::UserRole;
constexpr int kItemHeight = 32;

} // namespace

TFormLogicalDisks::TFormLogicalDisks(std::shared_ptr<const VolumeSource> volumes,
                                     QWidget* parent)
    : ui::LookDialog(ui::ImagesLogicalDisks(), ui::CaptionsLogicalDisks(), parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      volumes_(volumes ? std::move(volumes) : std::make_shared<SystemVolumeSource>()) {
    setWindowTitle(QStringLiteral("Выбор диска устройства:"));
    setFixedSize(420, 300);

    ListBoxDisks = new QListWidget(this);
    ListBoxDisks->setGeometry(8, 8, 404, 224);
    ListBoxDisks->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxDisks->setIconSize(QSize(16, 16));

    BtnOK = new ui::BitBtn(QStringLiteral("Выбрать"), 2, ui::GlyphLayout::Left, this);
    BtnOK->setGeometry(30, 242, 170, 44);
    BtnOK->setDefault(true);
    BtnOK->SetModalResult(ui::mrOk);
    BtnCancel = new ui::BitBtn(QStringLiteral("Отказаться"), 1, ui::GlyphLayout::Left, this);
    BtnCancel->setGeometry(220, 242, 170, 44);
    SetCancelButton(BtnCancel);
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        // The selection is cleared, so that GetSelectedDrive gives no drive.
        ListBoxDisks->clearSelection();
        ListBoxDisks->setCurrentItem(nullptr);
        done(ui::mrCancel);
    });
    Watch(ListBoxDisks);
    Watch(BtnOK);
    Watch(BtnCancel);
}

QString TFormLogicalDisks::ItemText(const QString& mountPoint) {
    return QStringLiteral("Disk ") + mountPoint + QStringLiteral(": [сменный диск]");
}

QString TFormLogicalDisks::GetSelectedDrive() const {
    const QList<QListWidgetItem*> selected = ListBoxDisks->selectedItems();
    if (selected.isEmpty()) return {};
    return selected.first()->data(kMountRole).toString();
}

void TFormLogicalDisks::showEvent(QShowEvent* event) {
    ui::LookDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // only a show by the program rebuilds the list, so a restore keeps the user's selection.
    if (!event->spontaneous()) FormShow();
}

void TFormLogicalDisks::FormShow() {
    ListBoxDisks->clear();
    const QIcon icon(QPixmap::fromImage(ui::TreePicture(ui::kImageFloppy)));
    for (const Volume& v : RemovableVolumes(*volumes_)) {
        const QString mount = QFile::decodeName(QByteArray::fromStdString(v.mountPoint));
        auto* item = new QListWidgetItem(icon, ItemText(mount), ListBoxDisks);
        item->setData(kMountRole, mount);
        item->setSizeHint(QSize(0, kItemHeight));
    }
    if (ListBoxDisks->count() > 0) {
        // Selecting the first volume lets OK be pressed at once, without a click in the list.
        ListBoxDisks->setCurrentRow(0);
        BtnOK->setEnabled(true);
    } else {
        // An empty list says why it is empty; its lines cannot be chosen.
        for (const QString& line : {QString::fromUtf8(kNoDiskText), QString::fromUtf8(kConnectDiskText)}) {
            auto* item = new QListWidgetItem(line, ListBoxDisks);
            item->setFlags(Qt::ItemIsEnabled);
            item->setSizeHint(QSize(0, kItemHeight));
        }
        // The placeholder lines carry no mount point and cannot be selected, and OK is disabled,
        // so no OK result can come without a real volume.
        BtnOK->setEnabled(false);
    }
    // Focus starts on Cancel, not on the list or on the default OK button.
    BtnCancel->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

} // namespace zavro
