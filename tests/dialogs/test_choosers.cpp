// The folder chooser over a temporary folder tree, the device-disk chooser
// over temporary folders standing for removable volumes, and the reading of
// the mount table.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "dialogs/logical_disks.h"
#include "dialogs/select_path_tree.h"
#include "fake_volumes.h"
#include "widgets/resources.h"

using namespace zavro;

namespace {

// Collects the first-column texts of an item's direct children in display order, so one comparison
// checks both which folders are listed and how they are sorted.
QStringList ChildTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
    return texts;
}

// Returns the first direct child whose first-column text matches exactly, or nullptr when there is
// none; callers dereference the result, so they rely on that folder being listed.
QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& text) {
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text) return item->child(i);
    return nullptr;
}

// Checks the indicator policy rather than childCount, because a folder that has not been expanded
// has no child items yet but must still show the mark when it has sub-folders.
bool ShowsExpandMark(const QTreeWidgetItem* item) {
    return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

// Writes a one-byte file, so a folder holding only files can be told apart from one holding
// sub-folders; a failed open is recorded by QVERIFY, which returns only from this helper.
void MakeFile(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Volume mount points and the mount-table functions take std::string, so the QString paths are
// converted to UTF-8 here.
std::string Std(const QString& s) { return s.toStdString(); }

// Shows a window modally, performs the action once it is active, and closes
// it with the close box when the action left it open.
int RunModal(ui::LookDialog& dialog, const std::function<void()>& action) {
    // A zero-delay timer queues the action, so it runs once ShowModal's event loop has started;
    // called directly, it would run before the dialog is shown, and the dialog would then wait for
    // input that never comes.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        action();
        // The short wait lets events caused by the action be handled, such as the dialog closing
        // after a click on its OK button, so isVisible tells whether the action already ended the
        // dialog.
        QTest::qWait(10);
        // Closing through the window handle acts like the close box; without it, a dialog the
        // action left open would keep ShowModal running.
        if (dialog.isVisible()) dialog.windowHandle()->close();
    });
    // Returns the modal result, which the tests compare with ui::mrOk or ui::mrCancel.
    return dialog.ShowModal();
}

} // namespace

class ChoosersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void treeListsSortedFoldersAtEachExpansion();
    void pathLineAndResult();
    void applyWithoutSelectionKeepsResultPath();
    void opensAtTheFolderGiven_data();
    void opensAtTheFolderGiven();
    void unreadableFolderShowsNoChildren();
    void driveIcons_data();
    void driveIcons();
    void diskChooserListsRemovableVolumes();
    void diskChooserCancelGivesNoDrive();
    void diskChooserWithoutVolumes();
    void mountKinds_data();
    void mountKinds();
    void mountTableEscapes();
    void systemSourceOverFakeSystem();

private:
    // Held by pointer so that each init can drop the previous test's temporary folder and make a
    // fresh one.
    std::unique_ptr<QTemporaryDir> dir_;
    // The temporary folder's path, given as the mount point of the single fake volume in most
    // tests.
    QString root_;
};

// Qt Test calls init before every test function, so each test starts from the same tree:
// Alpha/inner, beta holding only a file, an empty gamma, and a file at the top.
void ChoosersTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    root_ = dir_->path();
    QDir d(root_);
    // delta_later_removed is made and deleted again before any chooser exists, so no listing may
    // contain it.
    for (const char* sub : {"gamma", "Alpha/inner", "beta", "delta_later_removed"}) QVERIFY(d.mkpath(sub));
    QVERIFY(QDir(root_ + "/delta_later_removed").removeRecursively());
    MakeFile(root_ + "/beta/only-a-file.ini");
    MakeFile(root_ + "/top-file.ini");
}

void ChoosersTest::treeListsSortedFoldersAtEachExpansion() {
    TFormSelectPathTree chooser(
        std::make_shared<FakeVolumeSource>(std::vector<Volume>{{Std(root_), VolumeKind::Fixed}}));
    chooser.show();
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    QTreeWidgetItem* drive = chooser.TV_Path->topLevelItem(0);
    // The fake source lists exactly one volume, so there is exactly one top-level node, and its
    // text is the mount point.
    QCOMPARE(chooser.TV_Path->topLevelItemCount(), 1);
    QCOMPARE(drive->text(0), root_);
    QVERIFY(ShowsExpandMark(drive));
    QCOMPARE(drive->childCount(), 0); // not looked into before expansion

    chooser.TV_Path->setFocus();
    chooser.TV_Path->setCurrentItem(drive);
    // Right on a collapsed node expands it, and that expansion is what lists the folder.
    QTest::keyClick(chooser.TV_Path, Qt::Key_Right);
    QVERIFY(drive->isExpanded());
    // top-file.ini is missing because only folders are listed, and folders are sorted without
    // regard to case, as the second listing shows.
    QCOMPARE(ChildTexts(drive), (QStringList{"Alpha", "beta", "gamma"}));
    QVERIFY(ShowsExpandMark(Child(drive, "Alpha")));
    QVERIFY(!ShowsExpandMark(Child(drive, "beta")));  // files only
    QVERIFY(!ShowsExpandMark(Child(drive, "gamma"))); // empty

    // A folder made later appears once the parent is collapsed and expanded.
    QVERIFY(QDir(root_).mkpath("Beta2/x"));
    // Left collapses the drive; expanding it again reads the folder anew, which is why Beta2, made
    // after the first listing, now appears.
    QTest::keyClick(chooser.TV_Path, Qt::Key_Left);
    QVERIFY(!drive->isExpanded());
    QTest::keyClick(chooser.TV_Path, Qt::Key_Right);
    // Case-insensitive order puts Beta2 after beta; a plain byte order would have put Beta2 before
    // beta.
    QCOMPARE(ChildTexts(drive), (QStringList{"Alpha", "beta", "Beta2", "gamma"}));
    QVERIFY(ShowsExpandMark(Child(drive, "Beta2")));

    // The expand mark of a folder with sub-folders opens it too.
    QTreeWidgetItem* alpha = Child(drive, "Alpha");
    // The row rectangle is in viewport coordinates, which is why the clicks below are sent to the
    // viewport.
    const QRect r = chooser.TV_Path->visualItemRect(alpha);
    QTest::mouseClick(chooser.TV_Path->viewport(), Qt::LeftButton, {}, r.center());
    // The first click makes Alpha current; the double-click on its row then expands it.
    QTest::mouseDClick(chooser.TV_Path->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(alpha->isExpanded());
    QCOMPARE(ChildTexts(alpha), QStringList{"inner"});
}

void ChoosersTest::pathLineAndResult() {
    TFormSelectPathTree chooser(
        std::make_shared<FakeVolumeSource>(std::vector<Volume>{{Std(root_), VolumeKind::Fixed}}));
    // Before the dialog is shown, the path line is empty.
    QCOMPARE(chooser.StaticText_TempPath->text(), QString());
    const int result = RunModal(chooser, [&] {
        QCOMPARE(chooser.StaticText_TempPath->text(), QString()); // no folder given
        // When the dialog opens, focus sits on the cancel button.
        QCOMPARE(chooser.focusWidget(), chooser.BtnCancel);
        chooser.TV_Path->setFocus();
        chooser.TV_Path->setCurrentItem(chooser.TV_Path->topLevelItem(0));
        // The path line shows the current node's folder with a trailing "/": the drive gives root_
        // + "/".
        QCOMPARE(chooser.StaticText_TempPath->text(), root_ + "/");
        QTest::keyClick(chooser.TV_Path, Qt::Key_Right);
        QTest::keyClick(chooser.TV_Path, Qt::Key_Down); // Alpha
        QCOMPARE(chooser.StaticText_TempPath->text(), root_ + "/Alpha/");
        QTest::keyClick(chooser.TV_Path, Qt::Key_Right);
        QTest::keyClick(chooser.TV_Path, Qt::Key_Down); // inner
        QCOMPARE(chooser.StaticText_TempPath->text(), root_ + "/Alpha/inner/");
        // OK ends the dialog with mrOk and stores the path line's folder in ResultPath.
        QTest::mouseClick(chooser.BtnOK, Qt::LeftButton);
    });
    QCOMPARE(result, int(ui::mrOk));
    QCOMPARE(chooser.ResultPath, root_ + "/Alpha/inner/");

    // "Отказаться" leaves ResultPath alone.
    chooser.ResultPath = "/given/";
    // Escape, sent to whichever widget has focus, cancels the dialog.
    QCOMPARE(RunModal(chooser, [&] { QTest::keyClick(chooser.focusWidget(), Qt::Key_Escape); }),
             int(ui::mrCancel));
    QCOMPARE(chooser.ResultPath, QString("/given/"));
    // The tree keeps its state between uses; the path line reads the folder given.
    QVERIFY(Child(chooser.TV_Path->topLevelItem(0), "Alpha")->isExpanded());
    // On showing, the path line is taken from ResultPath, even when that folder lies on no listed
    // volume.
    QCOMPARE(chooser.StaticText_TempPath->text(), QString("/given/"));
}

void ChoosersTest::opensAtTheFolderGiven_data() {
    QTest::addColumn<QString>("given");    // under the drive unless it starts with "/"
    QTest::addColumn<QString>("selected"); // the selected node's text; empty: none
    QTest::addColumn<QString>("line");     // the path line, under the drive likewise
    QTest::newRow("a folder two levels down") << "Alpha/inner/" << "inner" << "Alpha/inner/";
    QTest::newRow("without the trailing separator") << "gamma" << "gamma" << "gamma/";
    // For a folder that no longer exists, the deepest existing ancestor (Alpha) is selected, while
    // the path line keeps the full path as given.
    QTest::newRow("a folder that is gone") << "Alpha/missing/" << "Alpha" << "Alpha/missing/";
    // An empty path becomes root_ + "/" through `under`; "*" stands for the drive node, whose text
    // is root_ itself.
    QTest::newRow("the drive itself") << "" << "*" << "";
    // An absolute path outside the drive leaves no node selected.
    QTest::newRow("on no drive") << "/elsewhere/" << "" << "/elsewhere/";
}

void ChoosersTest::opensAtTheFolderGiven() {
    QFETCH(QString, given);
    QFETCH(QString, selected);
    QFETCH(QString, line);
    // Relative row values are placed under the drive and absolute ones are kept; for example,
    // "gamma" becomes root_ + "/gamma", and the line "gamma/" becomes root_ + "/gamma/".
    const auto under = [this](const QString& p) { return p.startsWith('/') ? p : root_ + "/" + p; };
    TFormSelectPathTree chooser(
        std::make_shared<FakeVolumeSource>(std::vector<Volume>{{Std(root_), VolumeKind::Fixed}}));
    chooser.ResultPath = under(given);
    QString seenLine, seenNode;
    bool seenNone = false;
    const int result = RunModal(chooser, [&] {
        seenLine = chooser.StaticText_TempPath->text();
        QTreeWidgetItem* current = chooser.TV_Path->currentItem();
        seenNone = current == nullptr;
        if (current != nullptr) {
            seenNode = current->text(0);
            // The selected node must have been scrolled into the visible part of the tree.
            QVERIFY(chooser.TV_Path->visualItemRect(current).intersects(chooser.TV_Path->viewport()->rect()));
        }
        QTest::mouseClick(chooser.BtnOK, Qt::LeftButton);
    });
    QCOMPARE(result, int(ui::mrOk));
    QCOMPARE(seenLine, under(line));
    // The values were only recorded inside the modal action, so they are compared here, after
    // ShowModal has returned.
    if (selected.isEmpty()) QVERIFY(seenNone);
    else QCOMPARE(seenNode, selected == "*" ? root_ : selected);
    // "Применить" without a move hands back the folder given.
    QCOMPARE(chooser.ResultPath, under(line));
}

// OK with no node moved and nothing typed keeps a ResultPath that names an existing folder.
void ChoosersTest::applyWithoutSelectionKeepsResultPath() {
    TFormSelectPathTree chooser(
        std::make_shared<FakeVolumeSource>(std::vector<Volume>{{Std(root_), VolumeKind::Fixed}}));
    chooser.ResultPath = root_ + "/gamma/";
    const int result = RunModal(chooser, [&] { QTest::mouseClick(chooser.BtnOK, Qt::LeftButton); });
    QCOMPARE(result, int(ui::mrOk));
    QCOMPARE(chooser.ResultPath, root_ + "/gamma/");
}

// Here the folder is listed while it still has a sub-folder, so it gets an expand mark; it is then
// deleted before it is expanded.
void ChoosersTest::unreadableFolderShowsNoChildren() {
    QVERIFY(QDir(root_).mkpath("vanishing/sub"));
    TFormSelectPathTree chooser(
        std::make_shared<FakeVolumeSource>(std::vector<Volume>{{Std(root_), VolumeKind::Fixed}}));
    QTreeWidgetItem* drive = chooser.TV_Path->topLevelItem(0);
    // Expanding in code, without showing the chooser, triggers the same listing as the keyboard
    // does.
    drive->setExpanded(true);
    QTreeWidgetItem* vanishing = Child(drive, "vanishing");
    QVERIFY(ShowsExpandMark(vanishing));
    QVERIFY(QDir(root_ + "/vanishing").removeRecursively());
    vanishing->setExpanded(true);
    // Expanding a folder that cannot be read gives no children, drops the expand mark and leaves
    // the node collapsed.
    QCOMPARE(vanishing->childCount(), 0);
    QVERIFY(!ShowsExpandMark(vanishing));
    QVERIFY(!vanishing->isExpanded());
}

void ChoosersTest::driveIcons_data() {
    // Enum values are carried as int columns and cast back in driveIcons.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("image");
    QTest::newRow("removable") << int(VolumeKind::Removable) << int(ui::kImageFloppy);
    QTest::newRow("fixed") << int(VolumeKind::Fixed) << int(ui::kImageHard);
    QTest::newRow("network") << int(VolumeKind::Network) << int(ui::kImageNetwork);
    QTest::newRow("optical") << int(VolumeKind::Optical) << int(ui::kImageCdrom);
    QTest::newRow("other") << int(VolumeKind::Other) << int(ui::kImageRam);
}

void ChoosersTest::driveIcons() {
    QFETCH(int, kind);
    QFETCH(int, image);
    TFormSelectPathTree chooser(std::make_shared<FakeVolumeSource>(
        std::vector<Volume>{{Std(root_), VolumeKind(kind)}}));
    // Both images are converted to ARGB32 so that the comparison does not depend on the pixmaps'
    // native formats.
    const QImage shown = chooser.TV_Path->topLevelItem(0)->icon(0).pixmap(16, 16).toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, ui::TreePicture(image).convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(shown.pixelColor(0, 0).alpha(), 0); // pure blue is transparent
}

// Only the two Removable volumes are offered, sorted by mount point, so E comes before G although
// G was given first; the network folder is never created.
void ChoosersTest::diskChooserListsRemovableVolumes() {
    QDir(root_).mkpath("E");
    QDir(root_).mkpath("G");
    TFormLogicalDisks disks(std::make_shared<FakeVolumeSource>(std::vector<Volume>{
        {"/", VolumeKind::Fixed},
        {Std(root_ + "/G"), VolumeKind::Removable},
        {Std(root_ + "/net"), VolumeKind::Network},
        {Std(root_ + "/E"), VolumeKind::Removable}}));
    int result = RunModal(disks, [&] {
        QCOMPARE(disks.ListBoxDisks->count(), 2);
        QCOMPARE(disks.ListBoxDisks->item(0)->text(),
                 "Disk " + root_ + "/E: [сменный диск]");
        QCOMPARE(disks.ListBoxDisks->item(1)->text(),
                 "Disk " + root_ + "/G: [сменный диск]");
        // The first entry starts out current, so OK is enabled at once, while focus stays on the
        // cancel button.
        QCOMPARE(disks.ListBoxDisks->currentRow(), 0);
        QVERIFY(disks.BtnOK->isEnabled());
        QCOMPARE(disks.focusWidget(), disks.BtnCancel);
        QTest::mouseClick(disks.BtnOK, Qt::LeftButton);
    });
    QCOMPARE(result, int(ui::mrOk));
    // The chosen drive is the mount point without a trailing separator.
    QCOMPARE(disks.GetSelectedDrive(), root_ + "/E");

    // The list is rebuilt at every showing; the second volume by the keyboard.
    result = RunModal(disks, [&] {
        QCOMPARE(disks.ListBoxDisks->currentRow(), 0);
        disks.ListBoxDisks->setFocus();
        QTest::keyClick(disks.ListBoxDisks, Qt::Key_Down);
        // Return in the list accepts the current row, here G.
        QTest::keyClick(disks.ListBoxDisks, Qt::Key_Return);
    });
    QCOMPARE(result, int(ui::mrOk));
    QCOMPARE(disks.GetSelectedDrive(), root_ + "/G");
}

void ChoosersTest::diskChooserCancelGivesNoDrive() {
    TFormLogicalDisks disks(std::make_shared<FakeVolumeSource>(
        std::vector<Volume>{{Std(root_), VolumeKind::Removable}}));
    const int enter = RunModal(disks, [&] {
        // While the dialog is open, the highlighted entry already counts as the selected drive.
        QVERIFY(!disks.GetSelectedDrive().isEmpty()); // highlighted
        // Focus starts on the cancel button, so Return presses cancel.
        QTest::keyClick(disks.focusWidget(), Qt::Key_Return); // on "Отказаться"
    });
    QCOMPARE(enter, int(ui::mrCancel));
    // After a cancel, the selected drive is empty even though an entry was highlighted.
    QCOMPARE(disks.GetSelectedDrive(), QString());
    const int escape = RunModal(disks, [&] { QTest::keyClick(disks.focusWidget(), Qt::Key_Escape); });
    QCOMPARE(escape, int(ui::mrCancel));
    QCOMPARE(disks.GetSelectedDrive(), QString());
}

// The only volume is Fixed, so no entry can be offered.
void ChoosersTest::diskChooserWithoutVolumes() {
    TFormLogicalDisks disks(std::make_shared<FakeVolumeSource>(
        std::vector<Volume>{{Std(root_), VolumeKind::Fixed}}));
    const int result = RunModal(disks, [&] {
        // The list says that no removable disk was found and what to do;
        // its lines cannot be chosen.
        QCOMPARE(disks.ListBoxDisks->count(), 2);
        QCOMPARE(disks.ListBoxDisks->item(0)->text(), QStringLiteral("Съёмный диск не найден."));
        QCOMPARE(disks.ListBoxDisks->item(1)->text(), QStringLiteral("Подключите диск прибора к компьютеру."));
        QVERIFY(!disks.BtnOK->isEnabled());
        disks.ListBoxDisks->setFocus();
        // Neither the arrow key nor a click selects a message line.
        QTest::keyClick(disks.ListBoxDisks, Qt::Key_Down);
        QTest::mouseClick(disks.ListBoxDisks->viewport(), Qt::LeftButton, {},
                          disks.ListBoxDisks->visualItemRect(disks.ListBoxDisks->item(0)).center());
        QVERIFY(disks.ListBoxDisks->selectedItems().isEmpty());
        // With OK disabled, Return ends the dialog with mrCancel.
        QTest::keyClick(disks.ListBoxDisks, Qt::Key_Return);
    });
    QCOMPARE(result, int(ui::mrCancel));
    QCOMPARE(disks.GetSelectedDrive(), QString());
}

namespace {

// A fake /sys/class/block: sdb (USB stick) with partition sdb1, sda (internal
// disk) with partition sda2, mmcblk0 (card reader) and sdc (removable flag).
QString MakeFakeSysBlock(const QString& root) {
    // Builds a sysfs-like tree under root and returns its class/block folder, whose entries are
    // symlinks into devices; partition nodes carry a "partition" file and their disk carries
    // "removable". mountKinds expects sdb and mmcblk0 to count as removable although their flag is
    // "0", and sda, whose flag is also "0", to count as fixed.
    QDir d(root);
    const QString dev = root + "/devices";
    d.mkpath("devices/pci0000:00/usb1/1-1/host6/block/sdb/sdb1");
    d.mkpath("devices/pci0000:00/ata1/host0/block/sda/sda2");
    d.mkpath("devices/platform/mmc0/block/mmcblk0/mmcblk0p1");
    d.mkpath("devices/pci0000:00/sas/block/sdc");
    d.mkpath("class/block");
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        // A file that cannot be created is silently left out.
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    };
    write(dev + "/pci0000:00/usb1/1-1/host6/block/sdb/removable", "0\n");
    write(dev + "/pci0000:00/usb1/1-1/host6/block/sdb/sdb1/partition", "1\n");
    write(dev + "/pci0000:00/ata1/host0/block/sda/removable", "0\n");
    write(dev + "/pci0000:00/ata1/host0/block/sda/sda2/partition", "2\n");
    write(dev + "/platform/mmc0/block/mmcblk0/removable", "0\n");
    write(dev + "/platform/mmc0/block/mmcblk0/mmcblk0p1/partition", "1\n");
    write(dev + "/pci0000:00/sas/block/sdc/removable", "1\n");
    const QString block = root + "/class/block/";
    // Symlinks are used as in sysfs, so the device path behind each class/block entry can be
    // followed.
    QFile::link(dev + "/pci0000:00/usb1/1-1/host6/block/sdb/sdb1", block + "sdb1");
    QFile::link(dev + "/pci0000:00/ata1/host0/block/sda/sda2", block + "sda2");
    QFile::link(dev + "/platform/mmc0/block/mmcblk0/mmcblk0p1", block + "mmcblk0p1");
    QFile::link(dev + "/pci0000:00/sas/block/sdc", block + "sdc");
    return root + "/class/block";
}

} // namespace

void ChoosersTest::mountKinds_data() {
    QTest::addColumn<QString>("line");
    // The empty string means the mount is offered as no volume at all.
    QTest::addColumn<QString>("kind"); // "" when not a volume
    QTest::newRow("usb stick") << "/dev/sdb1 /media/u/STICK vfat rw 0 0" << "removable";
    QTest::newRow("internal disk") << "/dev/sda2 /data ext4 rw 0 0" << "fixed";
    QTest::newRow("card reader") << "/dev/mmcblk0p1 /media/u/CARD vfat rw 0 0" << "removable";
    QTest::newRow("removable flag") << "/dev/sdc /mnt/zip vfat rw 0 0" << "removable";
    // A device with no entry in the fake tree is taken as fixed.
    QTest::newRow("unknown device") << "/dev/nvme9n1p1 /srv ext4 rw 0 0" << "fixed";
    QTest::newRow("optical") << "/dev/sr0 /media/u/CD iso9660 ro 0 0" << "optical";
    QTest::newRow("network") << "server:/export /mnt/nfs nfs4 rw 0 0" << "network";
    QTest::newRow("samba") << "//srv/share /mnt/share cifs rw 0 0" << "network";
    // The root mount, /boot/efi, proc, tmpfs, loop images and a bind-mounted file are offered as
    // no volume.
    QTest::newRow("root") << "/dev/sda1 / ext4 rw 0 0" << "";
    QTest::newRow("boot") << "/dev/sda1 /boot/efi vfat rw 0 0" << "";
    QTest::newRow("proc") << "proc /proc proc rw 0 0" << "";
    QTest::newRow("tmpfs") << "tmpfs /run/user/1000 tmpfs rw 0 0" << "";
    QTest::newRow("loop image") << "/dev/loop3 /media/img squashfs ro 0 0" << "";
    QTest::newRow("bind-mounted file") << "/dev/sda2 /etc/hosts ext4 rw 0 0" << "";
    // Mounts under /run/media count as removable, just as those under /media do.
    QTest::newRow("run media") << "/dev/sdb1 /run/media/u/STICK vfat rw 0 0" << "removable";
}

void ChoosersTest::mountKinds() {
    QFETCH(QString, line);
    QFETCH(QString, kind);
    const QString sys = MakeFakeSysBlock(root_);
    // ParseMounts reads mount-table text; one well-formed line gives exactly one entry.
    const auto mounts = ParseMounts(Std(line));
    QCOMPARE(mounts.size(), std::size_t(1));
    // An empty result means the mount is not offered as a volume; otherwise it holds the volume's
    // kind.
    const auto k = ClassifyMount(mounts[0], Std(sys));
    const QString got = !k                              ? ""
                        : *k == VolumeKind::Removable   ? "removable"
                        : *k == VolumeKind::Fixed       ? "fixed"
                        : *k == VolumeKind::Network     ? "network"
                        : *k == VolumeKind::Optical     ? "optical"
                                                        : "other";
    QCOMPARE(got, kind);
}

void ChoosersTest::mountTableEscapes() {
    // The doubled backslash in C++ leaves the characters \040 in the text, which the parser turns
    // into a space; the blank line and the one-field "broken" line are skipped, which leaves 2
    // entries.
    const auto mounts =
        ParseMounts("/dev/sdb1 /media/u/MY\\040STICK vfat rw 0 0\n\nbroken\n"
                    "tmpfs /run tmpfs rw 0 0\n");
    QCOMPARE(mounts.size(), std::size_t(2));
    QCOMPARE(mounts[0].mountPoint, std::string("/media/u/MY STICK"));
    QCOMPARE(mounts[0].fsType, std::string("vfat"));
}

void ChoosersTest::systemSourceOverFakeSystem() {
    const QString sys = MakeFakeSysBlock(root_);
    QDir(root_).mkpath("media/STICK");
    QDir(root_).mkpath("data");
    QDir(root_).mkpath("home/user");
    QFile mounts(root_ + "/mounts");
    QVERIFY(mounts.open(QIODevice::WriteOnly));
    // The file lists the root mount, the stick, the data disk, a stick mounted on a folder that
    // does not exist, and proc.
    mounts.write(QString("/dev/sda1 / ext4 rw 0 0\n"
                         "/dev/sdb1 %1/media/STICK vfat rw 0 0\n"
                         "/dev/sda2 %1/data ext4 rw 0 0\n"
                         "/dev/sdb1 %1/media/missing vfat rw 0 0\n"
                         "proc /proc proc rw 0 0\n")
                     .arg(root_)
                     .toUtf8());
    mounts.close();
    // The three arguments are the mount table, the fake class/block folder and a home folder with
    // a trailing separator.
    SystemVolumeSource source(Std(root_ + "/mounts"), Std(sys), Std(root_ + "/home/user/"));
    const auto volumes = source.Volumes();
    // "/" is listed even though ClassifyMount gives a root mount no kind; the home folder appears
    // without its trailing separator; the missing mount point and proc are dropped, which leaves 4
    // volumes.
    QCOMPARE(volumes.size(), std::size_t(4));
    QCOMPARE(volumes[0].mountPoint, std::string("/"));
    QCOMPARE(volumes[1].mountPoint, Std(root_ + "/home/user"));
    // data comes before media/STICK here, although the file lists them the other way round.
    QCOMPARE(volumes[2].mountPoint, Std(root_ + "/data"));
    QVERIFY(volumes[2].kind == VolumeKind::Fixed);
    QCOMPARE(volumes[3].mountPoint, Std(root_ + "/media/STICK"));
    // Of those 4 volumes, only the stick is removable.
    const auto removable = RemovableVolumes(source);
    QCOMPARE(removable.size(), std::size_t(1));
    QCOMPARE(removable[0].mountPoint, Std(root_ + "/media/STICK"));
}

QTEST_MAIN(ChoosersTest)
#include "test_choosers.moc"
