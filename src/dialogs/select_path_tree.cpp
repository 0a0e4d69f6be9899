/*
 * Shows a tree of drives and folders from which the user picks one folder. The constructor lists
 * the drives once. Every node keeps its full path, ending in the separator, under kPathRole. The
 * folders below a node are read from disk only when it is expanded, and they replace any children
 * it had. Moving the current item writes that node's path into the path line, and OK copies the
 * path line into ResultPath. On each show by the program, OpenAt opens the tree at ResultPath.
 */
#include "dialogs/select_path_tree.h"

#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

#include "widgets/resources.h"

namespace zavro {

namespace {

// Role under which every node stores its full path; NodePath returns this stored value instead of
// walking up the ancestors.
constexpr int kPathRole = Qt::UserRole;

// The icon's picture changes when the item is selected; drives pass the same image for both
// states.
QIcon TreeIcon(int normal, int selected) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ui::TreePicture(normal)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(ui::TreePicture(selected)), QIcon::Selected);
    return icon;
}

// Chooses the tree picture for a drive kind; Other, and any value not listed, falls through to the
// RAM picture.
int DriveImage(VolumeKind kind) {
    switch (kind) {
    case VolumeKind::Removable: return ui::kImageFloppy;
    case VolumeKind::Fixed: return ui::kImageHard;
    case VolumeKind::Network: return ui::kImageNetwork;
    case VolumeKind::Optical: return ui::kImageCdrom;
    case VolumeKind::Other: break;
    }
    return ui::kImageRam;
}

// Converts a displayed path back to the local 8-bit file-name encoding, the inverse of the
// QFile::decodeName applied to names read from disk.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

TFormSelectPathTree::TFormSelectPathTree(std::shared_ptr<const VolumeSource> volumes,
                                         QWidget* parent)
    : ui::LookDialog(ui::ImagesSelectPathTree(), ui::CaptionsSelectPathTree(), parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      volumes_(volumes ? std::move(volumes) : std::make_shared<SystemVolumeSource>()) {
    setWindowTitle(QStringLiteral("Выбор папки для размещения файлов конфигурации"));
    setFixedSize(460, 480);

    TV_Path = new QTreeWidget(this);
    TV_Path->setGeometry(8, 8, 444, 372);
    TV_Path->setHeaderHidden(true);
    TV_Path->setColumnCount(1);
    TV_Path->setIndentation(24);
    TV_Path->setIconSize(QSize(16, 16));
    TV_Path->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Path->setAnimated(false);
    // Folders are read only when they open, so the view cannot know whether
    // a double click should open one: the window decides by the expand mark.
    TV_Path->setExpandsOnDoubleClick(false);

    StaticText_TempPath = new QLabel(this);
    StaticText_TempPath->setTextFormat(Qt::PlainText);
    StaticText_TempPath->setGeometry(8, 386, 444, 24);
    StaticText_TempPath->setFrameShape(QFrame::StyledPanel);

    BtnOK = new ui::BitBtn(QStringLiteral("Применить"), 2, ui::GlyphLayout::Left, this);
    BtnOK->setGeometry(40, 420, 170, 44);
    BtnOK->setDefault(true);
    BtnOK->setToolTip(QStringLiteral("Применить сделанные настройки"));
    BtnCancel = new ui::BitBtn(QStringLiteral("Отказаться"), 1, ui::GlyphLayout::Left, this);
    BtnCancel->setGeometry(250, 420, 170, 44);
    BtnCancel->SetModalResult(ui::mrCancel);
    BtnCancel->setToolTip(QStringLiteral("Отменить изменения настроек"));
    SetCancelButton(BtnCancel);

    connect(TV_Path, &QTreeWidget::itemExpanded, this, &TFormSelectPathTree::TV_PathExpanding);
    connect(TV_Path, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { TV_PathChange(current); });
    connect(TV_Path, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item) {
        if (item->isExpanded()) item->setExpanded(false);
        else if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
            item->setExpanded(true);
    });
    connect(BtnOK, &QPushButton::clicked, this, &TFormSelectPathTree::BtnOKClick);
    Watch(TV_Path);
    Watch(BtnOK);
    Watch(BtnCancel);

    AddDrives();
}

void TFormSelectPathTree::AddDrives() {
    for (const Volume& v : volumes_->Volumes()) {
        auto* node = new QTreeWidgetItem(TV_Path);
        const QString text = QFile::decodeName(QByteArray::fromStdString(v.mountPoint));
        node->setText(0, text);
        const int image = DriveImage(v.kind);
        node->setIcon(0, TreeIcon(image, image));
        QString path = text;
        // The trailing separator lets TV_PathExpanding build child paths by plain concatenation,
        // and it lets OpenAt match a drive as a prefix of a folder.
        if (!path.endsWith(QLatin1Char(kPathSeparator))) path += QLatin1Char(kPathSeparator);
        node->setData(0, kPathRole, path);
        // A drive is marked as having children without looking inside.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

QString TFormSelectPathTree::NodePath(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPathRole).toString() : QString();
}

void TFormSelectPathTree::TV_PathExpanding(QTreeWidgetItem* item) {
    // The children are read again at every expansion.
    qDeleteAll(item->takeChildren());
    const QString path = NodePath(item);
    const auto names = ListSubfolders(LocalPath(path));
    // A failed listing, as for an unreadable folder, removes the expand mark and collapses the
    // node again, so it never shows as open and empty.
    if (!names) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        item->setExpanded(false);
        return;
    }
    const QIcon folder = TreeIcon(ui::kImageClosedFolder, ui::kImageOpenFolder);
    QList<QTreeWidgetItem*> children;
    for (const std::string& name : *names) {
        auto* child = new QTreeWidgetItem();
        const QString text = QFile::decodeName(QByteArray::fromStdString(name));
        child->setText(0, text);
        child->setIcon(0, folder);
        // Example, if the separator is '/': under the node /data/, the folder conf gets the path
        // /data/conf/.
        const QString childPath = path + text + QLatin1Char(kPathSeparator);
        child->setData(0, kPathRole, childPath);
        // Each child is only probed with HasSubfolder and is not listed, so the double-click
        // handler knows whether the child may be opened.
        child->setChildIndicatorPolicy(HasSubfolder(LocalPath(childPath))
                                           ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicator);
        children.append(child);
    }
    item->addChildren(children);
    item->setChildIndicatorPolicy(children.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                     : QTreeWidgetItem::ShowIndicator);
}

void TFormSelectPathTree::TV_PathChange(QTreeWidgetItem* current) {
    // A null current item, as when OpenAt finds no drive, leaves the path line unchanged.
    if (current != nullptr) StaticText_TempPath->setText(NodePath(current));
}

void TFormSelectPathTree::BtnOKClick() {
    // Before any folder has been chosen the path line holds no path; the
    // folder given by the caller then stays as it was.
    if (TV_Path->currentItem() != nullptr) ResultPath = StaticText_TempPath->text();
    done(ui::mrOk);
}

// Example, with '/' as separator and the drives / and /home/user/: the path /home/user/docs
// becomes /home/user/docs/. Both drives are prefixes of it, and the longer one, /home/user/, wins.
// The remaining docs/ gives the single name docs to look for among that drive's children.
void TFormSelectPathTree::OpenAt(const QString& path) {
    if (path.isEmpty()) return;
    QString folder = path;
    if (!folder.endsWith(QLatin1Char(kPathSeparator))) folder += QLatin1Char(kPathSeparator);
    // The drive holding the folder: the one with the longest path that begins it.
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < TV_Path->topLevelItemCount(); ++i) {
        QTreeWidgetItem* drive = TV_Path->topLevelItem(i);
        const QString drivePath = NodePath(drive);
        // The test is strictly longer, so among drives of equal path length the first one listed
        // wins.
        if (folder.startsWith(drivePath) && (node == nullptr || drivePath.size() > NodePath(node).size()))
            node = drive;
    }
    if (node != nullptr) {
        // Down the folders, each read afresh.
        const QStringList names =
            folder.mid(NodePath(node).size()).split(QLatin1Char(kPathSeparator), Qt::SkipEmptyParts);
        for (const QString& name : names) {
            // Collapsing first makes the expansion a real change of state, which emits
            // itemExpanded and so runs TV_PathExpanding; expanding a node that is already open
            // would not reread it.
            node->setExpanded(false);
            node->setExpanded(true);
            QTreeWidgetItem* child = nullptr;
            for (int i = 0; i < node->childCount() && child == nullptr; ++i)
                if (node->child(i)->text(0) == name) child = node->child(i);
            // The walk stops at the first name not found, which leaves node on the deepest folder
            // that exists.
            if (child == nullptr) break;
            node = child;
        }
    }
    // Setting the current item runs TV_PathChange, which writes the node's path; the next line
    // overwrites it with the given folder, so this order matters.
    TV_Path->setCurrentItem(node);
    if (node != nullptr) TV_Path->scrollToItem(node, QAbstractItemView::PositionAtCenter);
    // The path line reads the folder given, even one that no longer exists.
    StaticText_TempPath->setText(folder);
}

void TFormSelectPathTree::showEvent(QShowEvent* event) {
    ui::LookDialog::showEvent(event);
    // Only a show by the program reopens the tree at ResultPath; a restore by the window system
    // keeps the user's place in the tree.
    if (event->spontaneous()) return;
    OpenAt(ResultPath);
    BtnCancel->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

} // namespace zavro
