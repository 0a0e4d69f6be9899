// The pictures of the documents, made by the program itself: the real main
// window with every page, the list of the work folder (also searched), the
// print preview, the main dialogs, a file's history (a repository of the
// work folder made through the program's version store) and the recovery
// window (a journal written into a state folder of the tool's own), on the
// sample configuration kept in doc/, each written as a PNG file.
//
//   zavro6ip_screenshots SAMPLE.ini OUTPUT_FOLDER
//
// scripts/screenshots runs it on the offscreen platform with the tests'
// fonts, locale and time zone; it is no part of the installed program.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "dialogs/dialog_config.h"
#include "dialogs/logical_disks.h"
#include "format/recovery_journal.h"
#include "format/writer.h"
#include "items/items.h"
#include "model/device.h"
#include "services/volumes.h"
#include "services/work_settings.h"
#include "ui/document_ops.h"
#include "ui/history_window.h"
#include "ui/mainwindow.h"
#include "ui/panel_write_window.h"
#include "ui/recovery_window.h"
#include "vcs/versioning.h"
#include "widgets/language.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"
#include "widgets/messages/set_key_config.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

QString g_output;
int g_failures = 0;

// The caption the window manager would draw above a window, so that the
// pictures show the program's caption (the file name and its "*"), in the
// window's own font on a plain band.
QImage WithCaption(QWidget* window) {
    const QPixmap body = window->grab();
    if (window->windowTitle().isEmpty()) return body.toImage();
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int band = metrics.height() + 10;
    QImage image(body.width() + 2, body.height() + band + 1, QImage::Format_RGB32);
    image.fill(QColor(0x5a, 0x78, 0x9c));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect captionRect(8, 0, body.width() - 16, band);
    painter.drawText(captionRect, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(window->windowTitle(), Qt::ElideMiddle, captionRect.width()));
    painter.drawPixmap(1, band, body);
    return image;
}

// The colour of a palette nearest to a colour.
int Nearest(const QVector<QRgb>& palette, QRgb c) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                   db = qBlue(c) - qBlue(palette[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) { best = i; bestDistance = d; }
    }
    return best;
}

// Writes a picture with a palette. A window has few colours: its flat
// colours and the shades of its text. The 256 most frequent are kept exactly
// and the few rare shades of the text's edges take the nearest of them, so
// that the pictures stay small and look as the window does.
void Save(const QImage& image, const QString& name) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> count;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) ++count[line[x]];
    }
    QVector<QRgb> colours = count.keys().toVector();
    std::sort(colours.begin(), colours.end(), [&](QRgb a, QRgb b) {
        return count.value(a) != count.value(b) ? count.value(a) > count.value(b) : a < b;
    });
    const QVector<QRgb> palette = colours.mid(0, 256);
    QHash<QRgb, int> index;
    for (QRgb c : colours) index.insert(c, Nearest(palette, c));
    QImage written(rgb.size(), QImage::Format_Indexed8);
    written.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = written.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) out[x] = uchar(index.value(in[x]));
    }
    QImageWriter writer(g_output + QLatin1Char('/') + name);
    writer.setFormat("png");
    if (!writer.write(written)) {
        std::fprintf(stderr, "screenshots: %s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(name));
}

void Settle(int ms = 50) {
    QApplication::processEvents();
    QTest::qWait(ms);
}

void SaveWindow(QWidget* window, const QString& name) {
    Settle();
    Save(WithCaption(window), name);
}

// A dialog shown as the program shows it, then hidden again.
void SaveDialog(QDialog* dialog, const QString& name) {
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog)) std::fprintf(stderr, "screenshots: %s not exposed\n", qPrintable(name));
    SaveWindow(dialog, name);
    dialog->hide();
}

// The picture of the modal window a command opens: taken once the window is
// up, then the window is closed, so that the command returns.
void SaveModal(const QString& name, const std::function<void()>& command, int settleMs = 300) {
    bool taken = false;
    QTimer::singleShot(settleMs, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            Save(WithCaption(dialog), name);
            taken = true;
            dialog->reject();
        }
    });
    command();
    if (!taken) {
        std::fprintf(stderr, "screenshots: %s: no window came up\n", qPrintable(name));
        ++g_failures;
    }
}

class ShownVolumes : public VolumeSource {
public:
    std::vector<Volume> Volumes() const override {
        return {{"/", VolumeKind::Fixed},
                {"/home/installer", VolumeKind::Fixed},
                {"/media/installer/PANEL", VolumeKind::Removable}};
    }
};

// A configuration of the work folder: the sample under another name, alias
// and identifier.
bool WriteVariant(const QString& sample, const QString& path, const QByteArray& alias,
                  const QByteArray& ident) {
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray text = in.readAll();
    // The reader takes the last of repeated commands.
    text += "\r\noa-" + alias + "\r\ngi-" + ident + "\r\n";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    return out.write(text) == text.size();
}

// A configuration of the work folder changed as change says, written back
// as the program writes it.
bool Change(const QString& path, const std::function<void(T_Command_DEVICE&)>& change) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    T_Command_DEVICE device;
    vcs::OpenBytes(in.readAll().toStdString(), device);
    in.close();
    change(device);
    const std::string text = ConfigurationText(device);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    return out.write(text.data(), qint64(text.size())) == qint64(text.size());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SetDate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return;
    const QDateTime when(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
    file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zavro6ip_screenshots SAMPLE.ini OUTPUT_FOLDER\n");
        return 2;
    }
    InstallRussian();
    const QString sample = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    g_output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QDir().mkpath(g_output);

    // A work folder of a few sites beside the start file; the program runs
    // in the folder above it, so that the captions name them shortly.
    QTemporaryDir root;
    if (!root.isValid() || !QDir(root.path()).mkdir(QStringLiteral("Объекты"))) return 1;
    // The recovery journals of this run, its own and the one shown, in a
    // state folder of the tool's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(root.filePath(QStringLiteral("state"))));
    QDir::setCurrent(root.path());
    const QString folder = QStringLiteral("Объекты");
    const char* const sites[][3] = {
        {"Склад 7.ini", "\xD1\xEA\xEB\xE0\xE4 7", "0012AB340007"},
        {"Аптека на Садовой.ini", "\xC0\xEF\xF2\xE5\xEA\xE0 \xED\xE0 \xD1\xE0\xE4\xEE\xE2\xEE\xE9", "0012AB340011"},
        {"Гараж.ini", "\xC3\xE0\xF0\xE0\xE6", "0012AB340003"},
        {"Офис 3 этаж.ini", "\xCE\xF4\xE8\xF1 3 \xFD\xF2\xE0\xE6", "0012AB340021"},
        {"Школа 5.ini", "\xD8\xEA\xEE\xEB\xE0 5", "0012AB340005"},
    };
    for (const auto& site : sites) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(site[0]);
        if (!WriteVariant(sample, path, site[1], site[2])) return 1;
        SetDate(path);
    }
    const QString start = folder + QStringLiteral("/Склад 7.ini");

    app::AssembledProgram assembled = app::AssembleProgram({start.toStdString()});
    TProgram& program = *assembled.program;
    TFormMain& form = *program.FormMain;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) std::fprintf(stderr, "screenshots: the window is not active\n");
    if (!QTest::qWaitFor([&] { return form.StartupDone(); }, 10000)) {
        std::fprintf(stderr, "screenshots: the window did not start\n");
        return 1;
    }

    // Every page, in tab order.
    const char* const pages[kEditorPageCount] = {"common", "mode", "indic", "shleifs", "rele",
                                                 "keys",   "sms",  "smsk",  "gsm",     "zv4",
                                                 "gprs",   "lan",  "485"};
    for (int p = 0; p < kEditorPageCount; ++p) {
        form.GotoItem(form.Tab(PageId(p)), nullptr);
        SaveWindow(&form, QStringLiteral("page-%1.png").arg(QLatin1String(pages[p])));
    }

    // The code editor of a key open, waiting for an iButton on the reader.
    if (auto* keys = form.findChild<QTableWidget*>(QStringLiteral("SG_Keys"))) {
        form.GotoItem(form.Tab(PageId::Keys), keys);
        keys->setFocus();
        keys->setCurrentCell(8, 3);
        QTest::keyClick(keys, Qt::Key_Return);
        SaveWindow(&form, QStringLiteral("keys-reader.png"));
        if (QWidget* editor = QApplication::focusWidget()) QTest::keyClick(editor, Qt::Key_Escape);
    }

    // A change typed on the first page: the caption ends in "*".
    form.GotoItem(form.Tab(PageId::Common), nullptr);
    if (auto* phone = form.findChild<QLineEdit*>(QStringLiteral("E_Common_PhoneNumber2"))) {
        phone->setFocus(Qt::MouseFocusReason);
        phone->selectAll();
        QTest::keyClicks(phone, QStringLiteral("+79161234567"));
        QTest::keyClick(phone, Qt::Key_Tab);
    }
    SaveWindow(&form, QStringLiteral("window-changed.png"));

    // The dialogs, with the texts the program gives them.
    SaveModal(QStringLiteral("dialog-save-question.png"), [&] { form.Documents()->AskToSaveChanges(); });
    program.FormErrorMessage->SetErrorContinue(
        QStringLiteral("Недопустимая величина времени работы сирены"),
        QStringLiteral("Время работы сирены должно находится в диапазоне 0..999сек."), true);
    SaveDialog(program.FormErrorMessage.get(), QStringLiteral("dialog-error.png"));
    program.FormDialogSetKeyConfig->ShowErrorKey(false);  // asked the first time
    SaveDialog(program.FormDialogSetKeyConfig.get(), QStringLiteral("dialog-key.png"));
    // The settings as the guide sets them: list mode on a work folder.
    ParamWork.ListModeOpenSave = true;
    ParamWork.ListPathSave = "/home/installer/Объекты/";
    SaveDialog(program.DialogConfig.get(), QStringLiteral("dialog-settings.png"));
    {
        TFormLogicalDisks disks(std::make_shared<ShownVolumes>(), &form);
        SaveDialog(&disks, QStringLiteral("dialog-disk.png"));
    }
    {
        const T_Command_DEVICE& panel = *form.WorkDevice();
        T_Command_DEVICE written = panel;
        written.Set_SirenTime(120);
        written.Set_KeyName(12, "\xCF\xE5\xF2\xF0\xEE\xE2");  // Петров
        written.Set_KeyCode(12, "0000178A3C01");
        written.Set_GprsAPN(1, "m2m,operator,ru");
        TFormPanelWrite panelWrite(&form);
        panelWrite.SetContents(PanelDiskState::Read, items::CompareConfigurations(panel, written),
                               QStringLiteral("/media/installer/PANEL"),
                               QStringLiteral("/home/installer/.local/share/Ordavel/ZAVRO6IP/history/0012-AB34-0007"),
                               true);
        SaveDialog(&panelWrite, QStringLiteral("dialog-panel-write.png"));
    }

    // The print preview "Печать" opens.
    SaveModal(QStringLiteral("print-preview.png"), [&] { form.B_PrintClick(); }, 1500);

    // The list of the work folder, every row tested.
    form.Documents()->MarkUnchanged();
    ParamWork.ListPathSave = folder.toStdString() + "/";
    ParamWork.ListModeOpenSave = true;
    form.Documents()->EnterListMode();
    QTest::qWait(500);
    SaveWindow(&form, QStringLiteral("list.png"));
    form.B_CancelOpenListClick();

    // A lost key found: two sites hold it; the list searched for its code
    // with Ctrl+F, the column "Найдено" naming it.
    const QString pharmacy = folder + QStringLiteral("/Аптека на Садовой.ini");
    const QString garage = folder + QStringLiteral("/Гараж.ini");
    for (const QString& path : {pharmacy, garage}) {
        if (!Change(path, [](T_Command_DEVICE& d) {
                d.Set_KeyName(17, "\xCE\xF0\xEB\xEE\xE2");  // Орлов
                d.Set_KeyCode(17, "766C963715FF");
                d.Set_KeyParts(17, PartSet{1});
            }))
            return 1;
        SetDate(path);
    }
    form.Documents()->EnterListMode();
    (void)QTest::qWaitFor([&] { return !form.TimerTestListConfig->isActive(); }, 5000);
    QTest::keyClick(form.ListFileConfig, Qt::Key_F, Qt::ControlModifier);
    if (QWidget* field = form.findChild<QLineEdit*>(QStringLiteral("E_ListSearch"))) {
        QTest::keyClicks(field, QStringLiteral("766c 9637"));
    }
    QTest::qWait(500);
    SaveWindow(&form, QStringLiteral("list-search.png"));
    form.B_CancelOpenListClick();

    // The history of a site: the work folder made a repository, then two
    // saves recorded as the program records them.
    {
        const vcs::Signature author{"Иван Петров", "ivan@office"};
        std::string error;
        auto repository = vcs::MakeFolderRepository(folder.toStdString(), &author, error);
        const bool made =
            repository &&
            Change(pharmacy, [](T_Command_DEVICE& d) {
                d.Set_SirenTime(120);
                d.Set_SmsPhone(2, "+79001234567");
            }) &&
            vcs::CommitSave(*repository, pharmacy.toStdString(), author, error) &&
            Change(pharmacy, [](T_Command_DEVICE& d) { d.Set_KeyCode(17, ""); }) &&
            vcs::CommitSave(*repository, pharmacy.toStdString(), author, error);
        THistoryWindow history(form);
        if (!made || !history.SetFile(pharmacy.toStdString(), false)) {
            std::fprintf(stderr, "screenshots: no history: %s\n", error.c_str());
            ++g_failures;
        } else {
            SaveDialog(&history, QStringLiteral("dialog-history.png"));
        }
    }

    // A journal left by a program that ended without saving: a key added
    // and the siren's time changed on a site, offered back at start.
    {
        const QString school = folder + QStringLiteral("/Школа 5.ini");
        const QByteArray onDisk = ReadAll(school);
        T_Command_DEVICE changed;
        vcs::OpenBytes(onDisk.toStdString(), changed);
        changed.Set_SirenTime(60);
        changed.Set_KeyName(8, "\xD1\xEE\xEA\xEE\xEB\xEE\xE2");  // Соколов
        changed.Set_KeyCode(8, "8E22A1C30000");
        changed.Set_KeyParts(8, PartSet{1});
        int error = 0;
        std::unique_ptr<RecoveryJournal> journal = RecoveryJournal::Create(RecoveryRoot(), error);
        JournalState state;
        state.sequence = 12;
        state.time = "2026-12-13 16:20:05";
        state.kind = 1;
        state.file = school.toStdString();
        state.stamp = StampOf(state.file);
        state.unchanged = onDisk.toStdString();
        state.text = ConfigurationText(changed);
        std::vector<RecoveryOffer> offers;
        if (journal && journal->Write(state, error)) {
            for (const JournalEntry& entry : ListJournals(RecoveryRoot()))
                if (entry.id == journal->Id()) offers.push_back(MakeRecoveryOffer(entry));
        }
        if (offers.empty()) {
            std::fprintf(stderr, "screenshots: no journal written (%d)\n", error);
            ++g_failures;
        } else {
            TFormRecovery recovery(&form);
            recovery.SetOffers(std::move(offers));
            SaveDialog(&recovery, QStringLiteral("dialog-recovery.png"));
        }
    }

    return g_failures == 0 ? 0 : 1;
}
