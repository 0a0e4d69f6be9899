#include "ui/document_ops.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include "services/mask.h"
#include "services/work_settings.h"
#include "format/crypto_container.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"
#include "widgets/messages/set_key_config.h"
#include "widgets/language.h"
#include "widgets/look.h"
#include "ui/change_tracker.h"
#include "ui/list_search.h"
#include "ui/mainwindow.h"
#include "ui/panel_write.h"
#include "ui/save_history.h"

namespace zavro::ui {

namespace {

QString U(std::string_view cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }
QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

constexpr int kColumns = 4;
// Entering list mode: a scan of the folder that lasts longer than this lets
// the event loop turn while it runs; the view gets its new items this many
// at a time, the event loop turning in between.
constexpr auto kListScanQuiet = std::chrono::milliseconds(20);
constexpr int kListFillBlock = 20000;
constexpr int kImageNotSorted = 2;
constexpr int kImageAscending = 3;
constexpr int kImageDescending = 4;
constexpr int kIconRole = Qt::UserRole;      // a row's icon index, a header's image
constexpr int kMarkRole = Qt::UserRole + 1;  // a row's test mark

// The pictures of the list: text file, encrypted file, three sort marks.
QIcon ListImage(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0: // a sheet with lines
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        for (int y = 4; y <= 12; y += 3) p.drawLine(5, y, 11, y);
        break;
    case 1: // a padlock
        p.setPen(QPen(QColor(96, 64, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(4, 1, 8, 10, 0, 180 * 16);
        p.setPen(QColor(96, 64, 0));
        p.setBrush(QColor(230, 180, 30));
        p.drawRect(2, 7, 12, 8);
        break;
    case kImageNotSorted:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 160, 160));
        p.drawEllipse(6, 6, 4, 4);
        break;
    case kImageAscending:
    case kImageDescending: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        const bool up = index == kImageAscending;
        const QPointF tri[3] = {{3, up ? 11.0 : 5.0}, {13, up ? 11.0 : 5.0}, {8, up ? 4.0 : 12.0}};
        p.drawPolygon(tri, 3);
        break;
    }
    default: break;
    }
    return QIcon(pm);
}

const QString kOpenErrorMessage = QStringLiteral("Ошибка открытия файла");
const QString kOpenErrorHint = QStringLiteral("Проверьте наличие файла");
const QString kLockMessage =
    QStringLiteral("Прибор находится во взятом состоянии, редактирование параметров невозможно");
const QString kLockHint =
    QStringLiteral("Для изменения параметров работы прибора необходимо снять его с охраны");
const QString kDone = QStringLiteral("Операция выполнена");
const QString kSaved = QStringLiteral("Конфигурация сохранена");
const QString kDefaultQuestion =
    QStringLiteral("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?");
const QString kDefaultExplanation = QStringLiteral("(все введённые значения параметров будут потеряны)");

} // namespace

// ---- Plain helpers ------------------------------------------------------------

QStringList QtNameFilters(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        // The dialog takes the patterns from the last parentheses and, with
        // its details hidden, shows what stands before them: the caption.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QString StatusText(int kind, const QString& version, const QString& date, bool readOnly) {
    QString text;
    switch (kind) {
    case kStatusSaved:
        text = QStringLiteral("Конфигурация сохраненная (") + version + QStringLiteral(") от ") + date +
               QStringLiteral(" года ");
        break;
    case kStatusDevice:
        text = QStringLiteral("Конфигурация прибора (") + version + QStringLiteral(") от ") + date +
               QStringLiteral(" года ");
        break;
    default: text = QStringLiteral("Конфигурация \"по-умолчанию\""); break;
    }
    if (readOnly) text += QStringLiteral("(только чтение)");
    return text;
}

QString FittedStatusText(int kind, const QString& version, const QString& date, bool readOnly,
                         const QFontMetrics& metrics, int width) {
    // A file that is no configuration gives its first line as the version:
    // what cannot be shown is left out.
    QString shown;
    for (const QChar c : version)
        if (c.isPrint()) shown += c;
    QString text = StatusText(kind, shown, date, readOnly);
    if (metrics.horizontalAdvance(text) <= width) return text;
    const int rest = metrics.horizontalAdvance(StatusText(kind, QString(), date, readOnly));
    return StatusText(kind, metrics.elidedText(shown, Qt::ElideRight, std::max(0, width - rest)), date,
                      readOnly);
}

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString ShownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString FileDateText(const std::string& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    const auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
    const QDateTime time = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(since).count());
    return ShortDateText(time.date());
}

QString FileDateText(const QString& path) { return FileDateText(NativePath(path)); }

bool HasLockMarker(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path).parent_path() / "lock.txt", ec);
}

bool HasLockMarker(const QString& path) { return HasLockMarker(NativePath(path)); }

bool IsCryptoFileName(const std::string& path) {
    return IsEncryptedFileName(std::filesystem::path(path).filename().string());
}

bool IsCryptoFileName(const QString& path) { return IsCryptoFileName(NativePath(path)); }

std::string FileNameSortKey(const std::string& name) {
    return ShownPath(name).toCaseFolded().toStdString();
}

// ---- The documents ------------------------------------------------------------------

// What the rows of the list show, read from the list when a row is drawn.
struct TDocuments::ListSource {
    const FileList* list = nullptr; // none once the documents are gone
    QIcon images[2];                // text and encrypted configuration
    const TListSearch* search = nullptr; // the column "Найдено"
};

TDocuments::TDocuments(TFormMain& form)
    : QObject(&form), form_(form), writer_(std::make_shared<SafeFileWriter>()),
      panelWrite_(new TPanelWrite(*this, form)) {
    for (int i = 0; i < 5; ++i) images_[i] = ListImage(i);
    listSource_ = std::make_shared<ListSource>();
    listSource_->list = &list_;
    listSource_->images[0] = images_[0];
    listSource_->images[1] = images_[1];
    search_ = new TListSearch(form_, *form_.ListFileConfig, list_, this);
    listSource_->search = search_;
    QTreeWidget* list = form_.ListFileConfig;
    list->setIconSize(QSize(16, 16));
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont f(QStringLiteral("Courier New"));
    f.setBold(true);
    f.setPixelSize(17);
    list->setFont(f);
    {
        // The selection stays visible while the list has no focus; the
        // texts are in the highlight colour.
        QPalette pal = list->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
        pal.setColor(QPalette::Text, pal.color(QPalette::Active, QPalette::Highlight));
        list->setPalette(pal);
    }
    list->header()->setSectionsClickable(true);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    for (int c = 0; c < kColumns; ++c) SetHeaderImage(c, kImageNotSorted);
    connect(list->header(), &QHeaderView::sectionClicked, this, &TDocuments::ListFileConfigColumnClick);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &TDocuments::ListFileConfigSelectItem);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { ListFileConfigDblClick(); });
    list->installEventFilter(this);
    connect(form_.TimerTestListConfig, &QTimer::timeout, this, &TDocuments::TimerTestListConfigTimer);
    // The mark of changes in the caption follows every change, undo and redo.
    TChangeTracker* changes = form_.Changes();
    changes->OnChanged = [this] { UpdateCaption(); };
    changes->OnDocument = [this](int document) { ShowLabel(document); };
}

TDocuments::~TDocuments() {
    // The view's rows may outlive the list they show.
    listSource_->list = nullptr;
    listSource_->search = nullptr;
    if (TChangeTracker* changes = form_.Changes()) {
        changes->OnChanged = nullptr;
        changes->OnDocument = nullptr;
    }
}

TProgram& TDocuments::Program() const { return *form_.Program(); }
T_Command_DEVICE& TDocuments::Work() const { return *form_.WorkDevice(); }

void TDocuments::ShowError(const QString& message, const QString& recommendation, bool showContinue,
                           bool showFix) {
    TFormErrorMessage& dlg = *Program().FormErrorMessage;
    dlg.SetMessages(message, recommendation, showContinue, showFix);
    dlg.ShowModal();
}

void TDocuments::ShowOpenError() { ShowError(kOpenErrorMessage, kOpenErrorHint, false, true); }

void TDocuments::ShowDone(const QString& explanation) {
    TFormOkMessage& dlg = *Program().FormOkMessage;
    dlg.SetMessages(kDone, explanation, false);
    dlg.ShowModal();
}

void TDocuments::SetCaption(const QString& fileName) {
    captionFile_ = fileName;
    labels_ = {{0, CurrentLabel()}};
    form_.Changes()->Start();
}

// ---- Unsaved changes ------------------------------------------------------------------------------

bool TDocuments::HasChanges() const { return form_.Changes()->Changed(); }

void TDocuments::MarkUnchanged() { form_.Changes()->MarkUnchanged(); }

void TDocuments::UpdateCaption() {
    if (listCaptionShown_) return; // the list's caption names its folder
    const bool changed = form_.Changes()->Marked();
    form_.setWindowTitle(MainCaption(changed ? captionFile_ + QStringLiteral("*") : captionFile_));
}

TDocuments::DocumentLabel TDocuments::CurrentLabel() const {
    return {captionFile_, kind_, form_.StaticTextStatus->text(), readOnly_};
}

void TDocuments::ShowLabel(int document) {
    const auto it = labels_.find(document);
    if (it == labels_.end()) return;
    const DocumentLabel& label = it->second;
    captionFile_ = label.caption;
    kind_ = label.kind;
    readOnly_ = label.readOnly;
    // As the status line was when the document was shown; the armed
    // panel's message is not repeated.
    SetTextColor(form_.StaticTextStatus, readOnly_ ? Red() : Green());
    form_.StaticTextStatus->setText(label.status);
    form_.B_SaveToDevice->setEnabled(!readOnly_);
    form_.B_SaveToDevice->setVisible(!readOnly_ && !form_.ListFileConfig->isVisible());
}

bool TDocuments::AskToSaveChanges() {
    if (!HasChanges()) return true;
    TFormSaveQuestion& dlg = *Program().FormSaveQuestion;
    dlg.SetQuestion(QStringLiteral("Сохранить изменения в конфигурации?"), captionFile_);
    switch (dlg.ShowModal()) {
    case mrOk:
        // The normal save with its validation; a failed or cancelled save
        // leaves the changes, and the caller does not go on.
        B_SaveClick();
        return !HasChanges();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TDocuments::RepaintPages() {
    if (!form_.PagesParam->isVisible()) return;
    form_.PagesParam->hide();
    form_.PagesParam->show();
}

// ---- Opening ----------------------------------------------------------------------------

bool TDocuments::LoadMemoFromFile(const std::string& fileName) {
    std::string text;
    std::string error;
    // Only a regular file of at most the size of a configuration is read.
    if (!LoadTextFile(fileName, text, error)) {
        ShowOpenError();
        return false;
    }
    form_.SetMemoText(text);
    return true;
}

void TDocuments::LoadFormFromFile(T_Command_DEVICE& target, const std::string& key) {
    target.SetDefaults();
    ReadConfiguration(form_.MemoText(), target);
    ApplyFileKeyRule(target, key);
    if (&target == form_.WorkDevice()) form_.Redraw_All();
}

bool TDocuments::CryptoLoadFromFile(const std::string& fileName, std::string& key) {
    // A file that is not there (or is no file) is not worth asking a key for.
    if (!IsRegularFile(fileName)) {
        ShowOpenError();
        return false;
    }
    TFormDialogSetKeyConfig& dlg = *Program().FormDialogSetKeyConfig;
    dlg.SetKeyEntryLayout();
    bool ask = TrimCryptoText(key).empty();
    for (;;) {
        while (ask) {
            if (dlg.KeyText().empty()) dlg.ShowErrorKey(false);
            if (dlg.ShowModal() != mrOk) return false;
            key = dlg.KeyText();
            ask = TrimCryptoText(key).empty();
        }
        form_.SetMemoText(std::string());
        std::optional<CryptoLoadResult> result = LoadCryptoFile(fileName, key);
        if (!result) {
            ShowOpenError();
            return false;
        }
        if (result->code == kCryptoOk) {
            form_.SetMemoText(result->text);
            SecureWipe(result->text);
            key = result->key;
            return true;
        }
        const CryptoMessage m = CryptoResultMessage(result->code);
        if (!m.askKeyAgain) {
            ShowError(Q(m.message), Q(m.recommendation), false, true);
            return false;
        }
        if (m.showWrongKeyNote) dlg.ShowErrorKey(true);
        ask = true;
    }
}

void TDocuments::FormShowOpen() {
    // The window already shows the defaults.
    T_Command_DEVICE& work = Work();
    work.SetDefaults();
    FormatStaticTextStatus(std::string(), kStatusDefaults, QString(), QString());
    const CommandLine& cl = form_.StartCommandLine();
    std::string start;
    std::error_code ec;
    if (cl.startFile) start = *cl.startFile;
    else if (std::filesystem::exists("config.ini", ec)) start = "./config.ini";
    else if (std::filesystem::exists("config.cry", ec)) start = "./config.cry";

    bool opened = false;
    if (!start.empty() && std::filesystem::exists(start, ec)) {
        std::string key;
        if (!IsCryptoFileName(start)) {
            if (LoadMemoFromFile(start)) {
                LoadFormFromFile(work, std::string());
                opened = true;
            }
        } else if (CryptoLoadFromFile(start, key)) {
            LoadFormFromFile(work, key);
            opened = true;
        }
    }
    if (opened) {
        Opened(start);
        FormatStaticTextStatus(start, kStatusSaved, U(work.Get_Version()), FileDateText(start));
        SetCaption(ShownPath(start));
    } else {
        // A missing or unopened start file is forgotten: the defaults stay.
        form_.SetMemoText(std::string());
        work.SetDefaults();
        FormatStaticTextStatus(std::string(), kStatusDefaults, QString(), QString());
        SetCaption(QString());
    }
}

void TDocuments::Opened(const std::string& path) {
    lastOpenedFolder_ = QFileInfo(ShownPath(path)).absolutePath();
}

void TDocuments::B_OpenClick() {
    // The list asks only when a file of it is about to be opened.
    if (ParamWork.ListModeOpenSave) {
        EnterListMode();
        return;
    }
    if (!AskToSaveChanges()) return;
    OpenFileDirectly();
}

bool TDocuments::OpenFileDirectly(const QString& folder) {
    if (openDialog_ == nullptr) {
        openDialog_ = new QFileDialog(&form_);
        openDialog_->setObjectName(QStringLiteral("OpenDialog1"));
        openDialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        // A name typed in that does not exist is reported as a failed open.
        openDialog_->setFileMode(QFileDialog::AnyFile);
        openDialog_->setDefaultSuffix(QStringLiteral("ini"));
        const QStringList filters = QtNameFilters(Q(kOpenFilter));
        openDialog_->setNameFilters(filters);
        openDialog_->selectNameFilter(filters[3]);
        RussianFileDetails(openDialog_);
    }
    // In a folder given, else in list mode in the work folder, otherwise in
    // the folder of the file opened last.
    if (!folder.isEmpty()) openDialog_->setDirectory(folder);
    else if (ParamWork.ListModeOpenSave) openDialog_->setDirectory(QString::fromStdString(ParamWork.ListPathSave));
    else if (!lastOpenedFolder_.isEmpty()) openDialog_->setDirectory(lastOpenedFolder_);
    if (openDialog_->exec() != QDialog::Accepted || openDialog_->selectedFiles().isEmpty()) return false;
    const QString shown = openDialog_->selectedFiles().constFirst();
    return OpenFile(NativePath(shown), shown);
}

bool TDocuments::OpenFile(const std::string& file, const QString& shown) {
    T_Command_DEVICE& work = Work();
    if (!IsCryptoFileName(file)) {
        if (!LoadMemoFromFile(file)) return false;
        LoadFormFromFile(work, std::string());
    } else {
        std::string key = Program().FormDialogSetKeyConfig->KeyText();
        if (!CryptoLoadFromFile(file, key)) return false;
        LoadFormFromFile(work, key);
    }
    Opened(file);
    FormatStaticTextStatus(file, kStatusSaved, U(work.Get_Version()), FileDateText(file));
    SetCaption(shown);
    RepaintPages();
    return true;
}

// ---- List mode ----------------------------------------------------------------------------

void TDocuments::SetHeaderImage(int column, int image) {
    headerImages_[column] = image;
    QTreeWidgetItem* header = form_.ListFileConfig->headerItem();
    header->setIcon(column, images_[image]);
    header->setData(column, kIconRole, image);
}

int TDocuments::HeaderImage(int column) const { return headerImages_[column]; }

void TDocuments::SetLabelColor(const QColor& color) {
    QPalette pal = form_.LabelPozList->palette();
    pal.setColor(QPalette::WindowText, color);
    form_.LabelPozList->setPalette(pal);
}

namespace {

// A row of the list view that keeps nothing of its own: it shows the row of
// the list at its position. A folder of many thousands of files so fills
// the view at once, and a row tested costs nothing until it is drawn.
class ListRowItem : public QTreeWidgetItem {
public:
    ListRowItem(std::shared_ptr<const TDocuments::ListSource> source, std::size_t position)
        : source_(std::move(source)), position_(position) {}

    QVariant data(int column, int role) const override {
        const FileList* list = source_->list;
        if (list == nullptr || position_ >= list->Rows().size()) return QTreeWidgetItem::data(column, role);
        const FileListRow& row = list->Rows()[position_];
        const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
        switch (column) {
        case 0:
            if (role == Qt::DecorationRole) return source_->images[row.icon == kListIconCrypto ? 1 : 0];
            if (role == kIconRole) return row.icon;
            if (role == kMarkRole) return row.mark;
            break;
        case 1:
            if (text) return U(row.alias);
            break;
        case 2:
            if (text) return QString::fromStdString(row.ident);
            if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
            break;
        case 3:
            if (text) return ShownPath(row.fileName);
            break;
        case TListSearch::kFoundColumn:
            if (source_->search == nullptr) break;
            if (text) return source_->search->FoundText(position_);
            if (role == Qt::FontRole) return source_->search->FoundFont();
            break;
        default: break;
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    std::shared_ptr<const TDocuments::ListSource> source_;
    std::size_t position_;
};

} // namespace

void TDocuments::FillList(bool turns) {
    QTreeWidget* view = form_.ListFileConfig;
    const std::size_t count = list_.Rows().size();
    view->setUpdatesEnabled(false);
    while (static_cast<std::size_t>(view->topLevelItemCount()) > count)
        delete view->takeTopLevelItem(view->topLevelItemCount() - 1);
    // The items kept show the rows now at their positions.
    const int kept = view->topLevelItemCount();
    ShowRowsChanged(0, kept - 1);
    // Only a view of more than one block of new items lets the loop turn,
    // after each block, the last one too (what follows takes its time again).
    const std::size_t block = kListFillBlock;
    turns = turns && count - static_cast<std::size_t>(kept) > block;
    for (std::size_t first = static_cast<std::size_t>(kept); first < count;) {
        const std::size_t last = turns ? std::min(count, first + block) : count;
        QList<QTreeWidgetItem*> fresh;
        fresh.reserve(static_cast<qsizetype>(last - first));
        for (std::size_t i = first; i < last; ++i) fresh << new ListRowItem(listSource_, i);
        view->addTopLevelItems(fresh);
        first = last;
        if (turns) TurnEventLoop();
    }
    view->setUpdatesEnabled(true);
}

FileListNames TDocuments::ScanListFolder(const std::string& folder) {
    FileListNames names;
    std::exception_ptr failure;
    std::promise<void> finished;
    const std::future<void> ready = finished.get_future();
    QEventLoop loop;
    // The scan has only its own data; it is waited for before anything here
    // goes away, however the loop ends (an application quitting ends it early).
    std::jthread scan([&] {
        try {
            names = FileList::Scan(folder);
        } catch (...) {
            failure = std::current_exception();
        }
        finished.set_value();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (ready.wait_for(kListScanQuiet) != std::future_status::ready) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
    }
    scan.join();
    if (failure) std::rethrow_exception(failure);
    return names;
}

void TDocuments::TurnEventLoop() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TDocuments::ShowRowsChanged(int first, int last) {
    if (last < first) return;
    QAbstractItemModel* model = form_.ListFileConfig->model();
    emit model->dataChanged(model->index(first, 0), model->index(last, TListSearch::kFoundColumn));
}

int TDocuments::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = form_.ListFileConfig->selectedItems();
    if (selected.isEmpty()) return -1;
    return form_.ListFileConfig->indexOfTopLevelItem(selected.constFirst());
}

void TDocuments::UpdatePositionLabel() {
    const int selected = SelectedRow();
    form_.LabelPozList->setText(QString::number(selected + 1) + QStringLiteral(" из ") +
                                QString::number(list_.Rows().size()));
}

void TDocuments::OpenFileList() {
    QTreeWidget* view = form_.ListFileConfig;
    view->clearSelection();
    view->clear();
    for (int c = 0; c < kColumns; ++c) SetHeaderImage(c, kImageNotSorted);
    // Nothing else looks at the list while the event loop may turn: the
    // timer that shows the rows tested starts again with list mode.
    form_.TimerTestListConfig->stop();
    list_.StopTesting();
    search_->Reset();
    // The folder and the names stay the file system's bytes from listing to
    // opening, so that a name that is not valid UTF-8 still opens.
    const std::string folder = NativePath(QString::fromStdString(ParamWork.ListPathSave));
    list_.Build(folder, ScanListFolder(folder), *Program().ProbeDevice);
    FillList(true);
    // The other rows are tested by workers from now on (not before the view
    // is filled, which they would slow down); the timer shows them.
    list_.StartTesting();
    // Handing a large list to the workers takes its time as well.
    if (list_.Rows().size() > static_cast<std::size_t>(kListFillBlock)) TurnEventLoop();
    UpdatePositionLabel();
    SetLabelColor(Red());
}

void TDocuments::EnterListMode() {
    if (enteringList_) return;
    // While the event loop turns, the window is not closed (it would be
    // closed with the list half made); a request to is carried out after.
    enteringList_ = true;
    closeDeferred_ = false;
    form_.installEventFilter(this);
    struct Entered {
        TDocuments& d;
        ~Entered() {
            d.form_.removeEventFilter(&d);
            d.enteringList_ = false;
            if (d.closeDeferred_)
                QMetaObject::invokeMethod(
                    &d.form_, [&form = d.form_] { form.close(); }, Qt::QueuedConnection);
        }
    } entered{*this};
    OpenFileList();
    // The caption names the folder listed until list mode is left.
    listCaptionShown_ = true;
    form_.setWindowTitle(MainCaption(ShownPath(list_.Folder())));
    form_.ButtonVisible(false);
    QTreeWidget* view = form_.ListFileConfig;
    view->show();
    view->setFocus(Qt::OtherFocusReason);
    SetControlColor(view, FocusYellow());
    if (view->topLevelItemCount() > 0) {
        view->setCurrentItem(view->topLevelItem(0));
        view->topLevelItem(0)->setSelected(true);
    }
    ListFileConfigSelectItem();
}

void TDocuments::TimerTestListConfigTimer() {
    // The rows the workers have tested since the last tick, shown at once.
    std::vector<std::size_t> filled;
    if (!list_.Testing() && list_.HasUntested()) list_.StartTesting();
    if (list_.Testing()) {
        list_.TakeTested(filled);
    } else if (list_.HasUntested()) {
        // No worker could be started: a slice of the rows on this thread.
        const auto& rows = list_.Rows();
        std::vector<std::size_t> untested;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].mark == kListUntested) untested.push_back(i);
        list_.TestTick(*Program().ProbeDevice, kTickMinimum, std::chrono::milliseconds(kTickBudgetMs));
        for (std::size_t i : untested) {
            if (rows[i].mark == kListUntested) break; // rows are tested from the top
            filled.push_back(i);
        }
    }
    if (!filled.empty()) {
        const auto [first, last] = std::minmax_element(filled.begin(), filled.end());
        ShowRowsChanged(static_cast<int>(*first), static_cast<int>(*last));
        search_->RowsTested(filled);
    }
    if (!list_.Testing() && !list_.HasUntested()) {
        form_.TimerTestListConfig->stop();
        SetLabelColor(HotLight());
    }
}

void TDocuments::ListFileConfigColumnClick(int column) {
    if (column < 0 || column >= kColumns) return;
    sortDirection_ = -sortDirection_;
    const int selected = SelectedRow();
    std::string selectedName;
    if (selected >= 0) selectedName = list_.Rows()[static_cast<std::size_t>(selected)].fileName;
    list_.Sort(column, sortDirection_, FileNameSortKey);
    FillList();
    search_->Refresh();
    for (int c = 0; c < kColumns; ++c)
        SetHeaderImage(c, c != column ? kImageNotSorted
                                      : (sortDirection_ > 0 ? kImageAscending : kImageDescending));
    // The selected row keeps its selection wherever it goes.
    if (selected >= 0) {
        const auto& rows = list_.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].fileName == selectedName) {
                QTreeWidgetItem* item = form_.ListFileConfig->topLevelItem(static_cast<int>(i));
                form_.ListFileConfig->setCurrentItem(item);
                item->setSelected(true);
                break;
            }
        }
    }
    ListFileConfigSelectItem();
}

void TDocuments::ListFileConfigSelectItem() {
    UpdatePositionLabel();
    form_.B_OpenLIst->setEnabled(SelectedRow() >= 0);
}

void TDocuments::ListFileConfigDblClick() {
    const int selected = SelectedRow();
    if (selected < 0) return;
    const FileListRow row = list_.Rows()[static_cast<std::size_t>(selected)];
    const std::string file = JoinPath(list_.Folder(), row.fileName);
    // The file is about to take the place of the configuration edited.
    if (!AskToSaveChanges()) return;
    T_Command_DEVICE& work = Work();
    QTreeWidget* view = form_.ListFileConfig;
    if (row.icon == kListIconCrypto) {
        std::string key = LastFileKey;
        SetControlColor(view, WindowColor());
        const bool ok = CryptoLoadFromFile(file, key);
        SetControlColor(view, FocusYellow());
        if (!ok) return;
        LoadFormFromFile(work, key);
        FormatStaticTextStatus(file, kStatusDevice, U(work.Get_Version()), FileDateText(file));
    } else {
        if (!LoadMemoFromFile(file)) return;
        LoadFormFromFile(work, std::string());
        FormatStaticTextStatus(file, kStatusSaved, U(work.Get_Version()), FileDateText(file));
    }
    Opened(file);
    view->hide();
    SetCaption(ShownPath(file));
    form_.ButtonVisible(true);
}

void TDocuments::B_OpenDirectlyClick() {
    form_.ListFileConfig->hide();
    form_.ButtonVisible(true);
    if (!AskToSaveChanges()) return;
    OpenFileDirectly();
}

bool TDocuments::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && event->type() == QEvent::Close && enteringList_) {
        closeDeferred_ = true;
        event->ignore();
        return true;
    }
    // Leaving list mode in any way gives the caption back.
    if (watched == form_.ListFileConfig && event->type() == QEvent::Hide && listCaptionShown_) {
        listCaptionShown_ = false;
        UpdateCaption();
    }
    // Nobody waits for the rows of a list left: its workers stop (a tick
    // of the list shown again would start them anew).
    if (watched == form_.ListFileConfig && event->type() == QEvent::Hide && !event->spontaneous())
        list_.StopTesting();
    if (watched == form_.ListFileConfig && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListFileConfigDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Status line and read-only state ----------------------------------------------------------------

void TDocuments::FormatStaticTextStatus(const std::string& fileName, int kind, const QString& version,
                                        const QString& date) {
    kind_ = kind;
    readOnly_ = HasLockMarker(fileName);
    QLabel* status = form_.StaticTextStatus;
    if (readOnly_) {
        ShowError(kLockMessage, kLockHint, true, false);
        form_.B_SaveToDevice->hide();
        form_.B_SaveToDevice->setEnabled(false);
        SetTextColor(status, Red());
    } else {
        SetTextColor(status, Green());
        form_.B_SaveToDevice->setEnabled(true);
        // In list mode the button stays hidden until the normal view is back.
        if (!form_.ListFileConfig->isVisible()) form_.B_SaveToDevice->show();
    }
    status->setText(FittedStatusText(kind, version, date, readOnly_, status->fontMetrics(),
                                     status->contentsRect().width()));
}

// ---- Saving -----------------------------------------------------------------------------------------------

bool TDocuments::WriteConfigurationFile(const std::string& path) {
    const std::string text = ConfigurationText(Work());
    const WriteOutcome outcome = writer_->WriteFile(path, text);
    if (outcome == WriteOutcome::Written) return true;
    ShowWriteFailure(outcome);
    return false;
}

void TDocuments::ShowWriteFailure(WriteOutcome outcome) {
    const WriteFailureText failure = DescribeWriteFailure(outcome);
    ShowError(failure.message, failure.recommendation, false, true);
}

void TDocuments::B_SaveClick() {
    form_.UnLoad_All();
    if (!validation::Check_All(Work(), *this)) return;
    if (saveDialog_ == nullptr) {
        saveDialog_ = new QFileDialog(&form_);
        saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
        saveDialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
        saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
        saveDialog_->setFileMode(QFileDialog::AnyFile);
        saveDialog_->setDefaultSuffix(QStringLiteral("ini"));
        saveDialog_->setNameFilters(QtNameFilters(Q(kSaveFilter)));
        RussianFileDetails(saveDialog_);
    }
    // In list mode the first save opens in the work folder, and every later one there too.
    if (ParamWork.ListModeOpenSave && saveInitialFolder_.isEmpty())
        saveInitialFolder_ = QString::fromStdString(ParamWork.ListPathSave);
    if (!saveInitialFolder_.isEmpty()) saveDialog_->setDirectory(saveInitialFolder_);
    const T_Command_DEVICE& work = Work();
    const std::string proposed = ParamWork.MaskMode
                                     ? MaskFileName(ParamWork, Cp1251ToUtf8(work.Get_DeviceName()),
                                                    Cp1251ToUtf8(work.Get_Ident()))
                                     : std::string("config.ini");
    saveDialog_->selectNameFilter(saveDialog_->nameFilters().constFirst());
    saveDialog_->selectFile(QString::fromStdString(proposed));
    if (saveDialog_->exec() != QDialog::Accepted || saveDialog_->selectedFiles().isEmpty()) return;
    const std::string file = saveDialog_->selectedFiles().constFirst().toStdString();
    if (!SaveWithHistory(file, [&] { return WriteConfigurationFile(file); }, form_.StaticTextStatus))
        return;
    MarkUnchanged();
    ShowDone(kSaved);
}

void TDocuments::B_SaveToDeviceClick() { panelWrite_->B_SaveToDeviceClick(); }

void TDocuments::B_DefaultClick() {
    if (!AskToSaveChanges()) return;
    TFormOkMessage& dlg = *Program().FormOkMessage;
    dlg.SetMessages(kDefaultQuestion, kDefaultExplanation, true);
    if (dlg.ShowModal() != mrOk) return;
    form_.PagesParam->hide();
    Work().SetDefaults();
    Program().FormDialogSetKeyConfig->ClearKey();
    form_.Redraw_All();
    FormatStaticTextStatus(std::string(), kStatusDefaults, QString(), QString());
    // A change that undo takes back: the defaults are a document of their
    // own in the history, unchanged as they are put in place.
    captionFile_.clear();
    labels_[form_.Changes()->RecordDocument()] = CurrentLabel();
    UpdateCaption();
    form_.PagesParam->show();
}

// ---- Validation's window ----------------------------------------------------------------------------------

validation::Answer TDocuments::ShowFailure(const validation::FailureReport& report) {
    TFormErrorMessage& dlg = *Program().FormErrorMessage;
    const QString message = QString::fromStdString(report.message);
    const QString recommendation = QString::fromStdString(report.recommendation);
    if (report.offersDefault) dlg.SetErrorContinue(message, recommendation, true);
    else dlg.SetMessages(message, recommendation, false, true);
    const int result = dlg.ShowModal();
    if (result == mrOk) return report.offersDefault ? validation::Answer::Default : validation::Answer::Closed;
    if (result == mrRetry) return validation::Answer::Fix;
    return validation::Answer::Closed;
}

void TDocuments::GotoItem(const validation::ItemRef& item) {
    form_.GotoItem(item.page, item.control, item.row, item.column);
}

void TDocuments::RedrawPage(const std::string& page) {
    form_.RedrawPage(page);
    // A default put back by validation is a change of that page.
    if (QWidget* tab = form_.PagesParam->findChild<QWidget*>(QString::fromStdString(page))) form_.Event_Change(tab);
}

namespace {
QCheckBox* GprsEqualBox(const TFormMain& form) {
    return form.Tab(PageId::GPRS)->findChild<QCheckBox*>(QStringLiteral("CB_GPRS_Equal"));
}
} // namespace

bool TDocuments::GprsEqualChecked() {
    const QCheckBox* box = GprsEqualBox(form_);
    return box != nullptr && box->isChecked();
}

void TDocuments::ClearGprsEqual() {
    if (QCheckBox* box = GprsEqualBox(form_)) box->setChecked(false);
}

} // namespace zavro::ui
