/*
 * A dialog that edits the TParamWork settings: the key reader's port and OWFS adapter, the
 * open/save mode and folder, hints, the change history and office repository, and the file name
 * mask. The constructor builds and lays out the widgets, then FormCreate adds input filters,
 * handlers, label focus, focus watching and hints. A non-spontaneous show runs FormShow, which
 * copies work_ into the controls. B_OKClick copies them back, reopens the key reader, applies the
 * hint setting, saves and closes with mrOk. Dependent controls are enabled by the open mode, the
 * history box and the mask box, and the example name is rebuilt on every mask edit.
 */
#include "dialogs/dialog_config.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "services/mask.h"
#include "dialogs/select_path_tree.h"
#include "services/settings_store.h"
#include "widgets/filters.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro {

namespace {

// Typing limits installed in FormCreate: port, adapter, mask prefix and suffix, and each
// delimiter.
constexpr int kPortLength = 3;
constexpr int kOwfsAdapterLength = 64;
constexpr int kMaskTextLength = 10;
constexpr int kDelimiterLength = 1;

// work_ keeps UTF-8 std::string, and these convert it to and from QString.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

} // namespace

TDialogConfig::TDialogConfig(TParamWork& work, QWidget* parent)
    : ui::LookDialog(ui::ImagesDialogConfig(), ui::CaptionsDialogConfig(), parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      work_(work) {
    setWindowTitle(QStringLiteral("Параметры работы"));

    CB_HideHint = new QCheckBox(QStringLiteral("Скрыть всплывающие подсказки"), this);
    L_PortTM = new QLabel(QStringLiteral("COM-порт iButton:"), this);
    ME_PortTM = new QLineEdit(this);
    ME_PortTM->setFixedWidth(48);
    L_OwfsAdapter = new QLabel(QStringLiteral("Адаптер 1-Wire (OWFS):"), this);
    E_OwfsAdapter = new QLineEdit(this);
    E_OwfsAdapter->setPlaceholderText(QStringLiteral("usb, /dev/ttyUSB0 или узел:порт"));
    L_OpenMode = new QLabel(QStringLiteral("Режим открытия/сохранения :"), this);
    RB_OpenNormal = new QRadioButton(QStringLiteral("обычный"), this);
    RB_OpenList = new QRadioButton(QStringLiteral("список "), this);
    // The group makes the two mode buttons exclusive; the dialog owns it.
    auto* openGroup = new QButtonGroup(this);
    openGroup->addButton(RB_OpenNormal);
    openGroup->addButton(RB_OpenList);
    L_SavePath = new QLabel(QStringLiteral("Каталог сохранения файлов:"), this);
    E_SavePath = new QLineEdit(this);
    E_SavePath->setMinimumWidth(360);
    B_SavePath = new ui::BitBtn(QString(), 3, ui::GlyphLayout::Top, this);
    B_SavePath->setFixedSize(40, 34);
    CB_KeepHistory = new QCheckBox(QStringLiteral("Вести историю изменений рабочей папки"), this);
    L_HistoryName = new QLabel(QStringLiteral("Имя:"), this);
    E_HistoryName = new QLineEdit(this);
    E_HistoryName->setPlaceholderText(QStringLiteral("полное имя пользователя системы"));
    L_HistoryEmail = new QLabel(QStringLiteral("Почта:"), this);
    E_HistoryEmail = new QLineEdit(this);
    E_HistoryEmail->setPlaceholderText(QStringLiteral("пользователь@компьютер"));
    L_OfficeUrl = new QLabel(QStringLiteral("Адрес репозитория офиса:"), this);
    E_OfficeUrl = new QLineEdit(this);
    E_OfficeUrl->setPlaceholderText(QStringLiteral("ssh://сервер/путь/конфигурации.git или путь к папке"));
    L_OfficeKeyFile = new QLabel(QStringLiteral("Файл ключа ssh:"), this);
    E_OfficeKeyFile = new QLineEdit(this);
    E_OfficeKeyFile->setPlaceholderText(QStringLiteral("пусто: ключи ssh-agent"));
    CB_SaveMask =
        new QCheckBox(QStringLiteral("При сохранении формировать имя файла по маске :"), this);

    GB_SaveMask = new ui::CaptionGroupBox(QStringLiteral("Пораметры формирования имени файла"), this);
    L_MaskPref = new QLabel(QStringLiteral("Префикс:"), GB_SaveMask);
    E_MaskPref = new QLineEdit(GB_SaveMask);
    L_MaskSuff = new QLabel(QStringLiteral("Постфикс:"), GB_SaveMask);
    E_MaskSuff = new QLineEdit(GB_SaveMask);
    // Three delimiters, one between each pair of the four mask elements.
    for (int i = 0; i < 3; ++i) {
        L_MaskDelimiter[i] =
            new QLabel(QStringLiteral("Разделитель №%1:").arg(i + 1), GB_SaveMask);
        E_MaskDelimiter[i] = new QLineEdit(GB_SaveMask);
        E_MaskDelimiter[i]->setFixedWidth(32);
    }
    // A button's id in its group is its index here, 0 to 4, and that id is what ExampleText and
    // B_OKClick read as the element's kind.
    const char* kindNames[5] = {"Пусто", "Префикс", "Псевдоним", "Идентификатор", "Постфикс"};
    for (int n = 0; n < 4; ++n) {
        GB_Mask[n] = new ui::CaptionGroupBox(QStringLiteral("Элемент №%1").arg(n + 1), GB_SaveMask);
        maskGroups_[n] = new QButtonGroup(this);
        auto* column = new QVBoxLayout(GB_Mask[n]);
        for (int kind = 0; kind < 5; ++kind) {
            RB_Mask[n][kind] = new QRadioButton(QString::fromUtf8(kindNames[kind]), GB_Mask[n]);
            maskGroups_[n]->addButton(RB_Mask[n][kind], kind);
            column->addWidget(RB_Mask[n][kind]);
        }
    }
    L_Example = new QLabel(QStringLiteral("Пример формирования имени файла по маске:"), GB_SaveMask);
    ST_Example = new QLabel(GB_SaveMask);
    // Plain text, so characters typed into the mask fields are shown as they are and never read as
    // markup.
    ST_Example->setTextFormat(Qt::PlainText);
    ST_Example->setFrameShape(QFrame::StyledPanel);
    {
        QFont f = ST_Example->font();
        f.setBold(true);
        ST_Example->setFont(f);
    }

    B_OK = new ui::BitBtn(QStringLiteral("Применить"), 2, ui::GlyphLayout::Left, this);
    B_OK->setFixedSize(160, 42);
    B_OK->setDefault(true);
    B_Cancel = new ui::BitBtn(QStringLiteral("Отказаться"), 1, ui::GlyphLayout::Left, this);
    B_Cancel->setFixedSize(160, 42);
    // Cancel closes with mrCancel and leaves work_ untouched.
    B_Cancel->SetModalResult(ui::mrCancel);
    SetCancelButton(B_Cancel);

    // Layout.
    auto* top = new QGridLayout();
    top->addWidget(CB_HideHint, 0, 0, 1, 4);
    top->addWidget(L_PortTM, 1, 0);
    top->addWidget(ME_PortTM, 1, 1, Qt::AlignLeft);
    top->addWidget(L_OwfsAdapter, 2, 0);
    top->addWidget(E_OwfsAdapter, 2, 1, 1, 2);
    top->addWidget(L_OpenMode, 3, 0);
    auto* modes = new QHBoxLayout();
    modes->addWidget(RB_OpenNormal);
    modes->addWidget(RB_OpenList);
    modes->addStretch();
    top->addLayout(modes, 3, 1, 1, 3);
    top->addWidget(L_SavePath, 4, 0);
    top->addWidget(E_SavePath, 4, 1, 1, 2);
    top->addWidget(B_SavePath, 4, 3);
    top->addWidget(CB_KeepHistory, 5, 0, 1, 4);
    top->addWidget(L_HistoryName, 6, 0);
    top->addWidget(E_HistoryName, 6, 1, 1, 2);
    top->addWidget(L_HistoryEmail, 7, 0);
    top->addWidget(E_HistoryEmail, 7, 1, 1, 2);
    top->addWidget(L_OfficeUrl, 8, 0);
    top->addWidget(E_OfficeUrl, 8, 1, 1, 2);
    top->addWidget(L_OfficeKeyFile, 9, 0);
    top->addWidget(E_OfficeKeyFile, 9, 1, 1, 2);
    top->addWidget(CB_SaveMask, 10, 0, 1, 4);

    auto* maskLayout = new QGridLayout(GB_SaveMask);
    maskLayout->addWidget(L_MaskPref, 0, 0);
    maskLayout->addWidget(E_MaskPref, 0, 1);
    maskLayout->addWidget(L_MaskSuff, 0, 2);
    maskLayout->addWidget(E_MaskSuff, 0, 3);
    auto* delimiters = new QHBoxLayout();
    for (int i = 0; i < 3; ++i) {
        delimiters->addWidget(L_MaskDelimiter[i]);
        delimiters->addWidget(E_MaskDelimiter[i]);
        delimiters->addSpacing(12);
    }
    delimiters->addStretch();
    maskLayout->addLayout(delimiters, 1, 0, 1, 4);
    auto* elements = new QHBoxLayout();
    for (auto* g : GB_Mask) elements->addWidget(g);
    maskLayout->addLayout(elements, 2, 0, 1, 4);
    maskLayout->addWidget(L_Example, 3, 0, 1, 4);
    maskLayout->addWidget(ST_Example, 4, 0, 1, 4);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addSpacing(40);
    buttons->addWidget(B_Cancel);
    buttons->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(GB_SaveMask);
    main->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Runs last, since it connects to and filters widgets that must already exist.
    FormCreate();
}

void TDialogConfig::FormCreate() {
    // Input filters and typing limits.
    ui::InstallEditFilter(ME_PortTM, ui::SetPortDigits());
    ui::InstallTypedLengthLimit(ME_PortTM, kPortLength);
    ui::InstallTypedLengthLimit(E_OwfsAdapter, kOwfsAdapterLength);
    // The work folder is the program's own setting (no panel reads it): it
    // takes a whole path, however long.
    for (QLineEdit* e : {E_MaskPref, E_MaskSuff})
        ui::InstallTypedLengthLimit(e, kMaskTextLength);
    for (QLineEdit* e : E_MaskDelimiter) ui::InstallTypedLengthLimit(e, kDelimiterLength);
    for (QLineEdit* e : {E_MaskPref, E_MaskSuff, E_MaskDelimiter[0], E_MaskDelimiter[1],
                         E_MaskDelimiter[2]}) {
        ui::InstallEditFilter(e, ui::SetFileNameChars());
        // Any change to a mask text redraws the example at once.
        connect(e, &QLineEdit::textChanged, this, &TDialogConfig::FormExampleText);
    }

    // Handlers.
    connect(B_OK, &QPushButton::clicked, this, &TDialogConfig::B_OKClick);
    connect(B_SavePath, &QPushButton::clicked, this, &TDialogConfig::B_SavePathClick);
    // toggled fires for the button turning off as well, so only the one turning on calls
    // SetOpenMode.
    connect(RB_OpenNormal, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetOpenMode(false);
    });
    connect(RB_OpenList, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetOpenMode(true);
    });
    // Hints change as soon as the box is clicked, before OK. clicked does not fire on setChecked,
    // so FormShow's loading leaves hints as they are.
    connect(CB_HideHint, &QCheckBox::clicked, this,
            [](bool hide) { ui::SetApplicationHintsEnabled(!hide); });
    // clicked ignores setChecked, so FormShow calls EnableMaskItems itself.
    connect(CB_SaveMask, &QCheckBox::clicked, this, [this](bool on) { EnableMaskItems(on); });
    connect(CB_KeepHistory, &QCheckBox::toggled, this, [this](bool on) { EnableHistoryItems(on); });
    // idClicked comes only from user clicks, which is why FormShow refreshes the example itself
    // after checking the buttons.
    for (QButtonGroup* g : maskGroups_)
        connect(g, &QButtonGroup::idClicked, this, &TDialogConfig::FormExampleText);

    // Label clicks focus their control.
    LabelFocus(L_PortTM, [this] { return ME_PortTM; });
    LabelFocus(L_OwfsAdapter, [this] { return E_OwfsAdapter; });
    LabelFocus(L_SavePath, [this] { return E_SavePath; });
    LabelFocus(L_HistoryName, [this] { return E_HistoryName; });
    LabelFocus(L_HistoryEmail, [this] { return E_HistoryEmail; });
    LabelFocus(L_OfficeUrl, [this] { return E_OfficeUrl; });
    LabelFocus(L_OfficeKeyFile, [this] { return E_OfficeKeyFile; });
    LabelFocus(L_MaskPref, [this] { return E_MaskPref; });
    LabelFocus(L_MaskSuff, [this] { return E_MaskSuff; });
    for (int i = 0; i < 3; ++i) {
        QLineEdit* e = E_MaskDelimiter[i];
        // Captures the edit, not this, so each label keeps its own delimiter.
        LabelFocus(L_MaskDelimiter[i], [e] { return e; });
    }
    // The mode label focuses whichever mode is checked at the moment of the click.
    LabelFocus(L_OpenMode, [this]() -> QWidget* {
        return RB_OpenList->isChecked() ? RB_OpenList : RB_OpenNormal;
    });

    // Focus colours and glyphs.
    for (QWidget* w : std::initializer_list<QWidget*>{
             CB_HideHint, ME_PortTM, E_OwfsAdapter, RB_OpenNormal, RB_OpenList, E_SavePath, B_SavePath,
             CB_KeepHistory, E_HistoryName, E_HistoryEmail, E_OfficeUrl, E_OfficeKeyFile, CB_SaveMask, E_MaskPref, E_MaskSuff, E_MaskDelimiter[0], E_MaskDelimiter[1],
             E_MaskDelimiter[2], B_OK, B_Cancel})
        Watch(w);
    // The mask radio buttons get the same focus handling as the controls above.
    for (const auto& group : RB_Mask)
        for (QRadioButton* rb : group) Watch(rb);

    // Hints.
    ui::SetControlHint(this, 2000);
    ui::SetControlHint(CB_HideHint, 2001);
    ui::SetControlHint(L_OpenMode, 2002);
    ui::SetControlHint(RB_OpenNormal, 2003);
    ui::SetControlHint(RB_OpenList, 2004);
    ui::SetControlHint(L_SavePath, 2005);
    ui::SetControlHint(E_SavePath, 2005);
    ui::SetControlHint(B_SavePath, 2006);
    ui::SetControlHint(CB_SaveMask, 2007);
    ui::SetControlHint(GB_SaveMask, 2100);
    ui::SetControlHint(L_MaskPref, 2110);
    ui::SetControlHint(E_MaskPref, 2110);
    ui::SetControlHint(L_MaskSuff, 2111);
    ui::SetControlHint(E_MaskSuff, 2111);
    for (int i = 0; i < 3; ++i) {
        ui::SetControlHint(L_MaskDelimiter[i], 2112 + i);
        ui::SetControlHint(E_MaskDelimiter[i], 2112 + i);
    }
    for (int n = 0; n < 4; ++n) {
        ui::SetControlHint(GB_Mask[n], 2120);
        // Every element box shares one hint, and its buttons follow by kind: kind 2 gets 2123.
        for (int kind = 0; kind < 5; ++kind) ui::SetControlHint(RB_Mask[n][kind], 2121 + kind);
    }
    ui::SetControlHint(L_Example, 2130);
    ui::SetControlHint(ST_Example, 2130);
}

// Pairs are kept in labelTargets_ and matched by eventFilter; the target is looked up at click
// time.
void TDialogConfig::LabelFocus(QLabel* label, std::function<QWidget*()> target) {
    label->installEventFilter(this);
    labelTargets_.emplace_back(label, std::move(target));
}

bool TDialogConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (const auto& [label, target] : labelTargets_) {
            if (label != watched) continue;
            QWidget* w = target();
            if (w != nullptr && w->isEnabled() && w->isVisible()) w->setFocus(Qt::MouseFocusReason);
            // A press on a registered label is consumed even when its target is disabled or
            // hidden, so it never reaches the label.
            return true;
        }
    }
    // Other events and unregistered objects go to the base filter.
    return ui::LookDialog::eventFilter(watched, event);
}

// The save folder and its button can be used only in list mode.
void TDialogConfig::SetOpenMode(bool list) {
    L_SavePath->setEnabled(list);
    E_SavePath->setEnabled(list);
    B_SavePath->setEnabled(list);
}

// All history and office fields follow CB_KeepHistory.
void TDialogConfig::EnableHistoryItems(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{L_HistoryName, E_HistoryName, L_HistoryEmail,
                                                      E_HistoryEmail, L_OfficeUrl, E_OfficeUrl,
                                                      L_OfficeKeyFile, E_OfficeKeyFile})
        w->setEnabled(enabled);
}

void TDialogConfig::EnableMaskItems(bool enabled) {
    GB_SaveMask->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{
             L_MaskPref, E_MaskPref, L_MaskSuff, E_MaskSuff, L_Example, ST_Example})
        w->setEnabled(enabled);
    for (int i = 0; i < 3; ++i) {
        L_MaskDelimiter[i]->setEnabled(enabled);
        E_MaskDelimiter[i]->setEnabled(enabled);
    }
    for (int n = 0; n < 4; ++n) {
        GB_Mask[n]->setEnabled(enabled);
        for (QRadioButton* rb : RB_Mask[n]) rb->setEnabled(enabled);
    }
    // Captions are recoloured along with the enabled state: maroon when on, gray when off.
    const QColor caption = enabled ? ui::Maroon() : ui::Gray();
    GB_SaveMask->SetCaptionColor(caption);
    for (auto* g : GB_Mask) g->SetCaptionColor(caption);
}

QString TDialogConfig::ExampleText() const {
    int kinds[4];
    // checkedId is -1 when no button in the group is checked, which becomes 0, the first kind.
    for (int n = 0; n < 4; ++n) kinds[n] = std::max(maskGroups_[n]->checkedId(), 0);
    // The alias and ident positions use kExampleAlias and kExampleIdent, so the example shows
    // without an open configuration.
    return Q(MaskFileName(kinds[0], S(E_MaskPref->text()), S(E_MaskDelimiter[0]->text()),
                          kinds[1], kExampleAlias, S(E_MaskDelimiter[1]->text()), kinds[2],
                          kExampleIdent, S(E_MaskDelimiter[2]->text()), kinds[3],
                          S(E_MaskSuff->text())));
}

void TDialogConfig::FormExampleText() { ST_Example->setText(ExampleText()); }

void TDialogConfig::showEvent(QShowEvent* event) {
    ui::LookDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; they keep
    // the user's unsaved edits instead of reloading work_.
    if (!event->spontaneous()) FormShow();
}

void TDialogConfig::FormShow() {
    CB_HideHint->setChecked(work_.HideHint);
    ME_PortTM->setText(QString::number(work_.PortTM));
    E_OwfsAdapter->setText(Q(work_.OwfsAdapter));
    E_SavePath->setText(Q(work_.ListPathSave));
    (work_.ListModeOpenSave ? RB_OpenList : RB_OpenNormal)->setChecked(true);
    SetOpenMode(work_.ListModeOpenSave);
    CB_KeepHistory->setChecked(work_.KeepHistory);
    E_HistoryName->setText(Q(work_.HistoryName));
    E_HistoryEmail->setText(Q(work_.HistoryEmail));
    E_OfficeUrl->setText(Q(work_.OfficeUrl));
    E_OfficeKeyFile->setText(Q(work_.OfficeKeyFile));
    EnableHistoryItems(work_.KeepHistory);
    // Enabled state is set before the check, since CB_SaveMask's clicked handler does not run on
    // setChecked.
    EnableMaskItems(work_.MaskMode);
    CB_SaveMask->setChecked(work_.MaskMode);
    E_MaskPref->setText(Q(work_.MaskPref));
    E_MaskDelimiter[0]->setText(Q(work_.MaskDelim1));
    E_MaskDelimiter[1]->setText(Q(work_.MaskDelim2));
    E_MaskDelimiter[2]->setText(Q(work_.MaskDelim3));
    E_MaskSuff->setText(Q(work_.MaskSuff));
    const std::uint8_t kinds[4] = {work_.MaskIdent1, work_.MaskIdent2, work_.MaskIdent3,
                                   work_.MaskIdent4};
    // A stored kind above kMaskSuffix is clamped, so a value out of range checks the last button.
    for (int n = 0; n < 4; ++n) RB_Mask[n][std::min<int>(kinds[n], kMaskSuffix)]->setChecked(true);
    // The radio buttons were set after the texts and emit nothing, so the example is rebuilt once
    // more here.
    FormExampleText();
    B_Cancel->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

void TDialogConfig::B_OKClick() {
    const QString port = ME_PortTM->text();
    // An empty field becomes 0; the digit filter keeps toInt from failing, so "7" gives 7.
    work_.PortTM = port.isEmpty() ? 0 : port.toInt();
    work_.OwfsAdapter = S(E_OwfsAdapter->text().trimmed());
    // The reader is reopened as soon as the port and adapter are known; the callback is optional.
    if (ReopenKeyReader) ReopenKeyReader(work_.PortTM, work_.OwfsAdapter);
    work_.ListModeOpenSave = RB_OpenList->isChecked();
    work_.ListPathSave = WithTrailingSeparator(S(E_SavePath->text()));
    work_.HideHint = CB_HideHint->isChecked();
    ui::SetHintsHiddenByUser(work_.HideHint);
    ui::SetApplicationHintsEnabled(!work_.HideHint);
    // The history and office texts are trimmed, while the mask texts below are kept as typed.
    work_.KeepHistory = CB_KeepHistory->isChecked();
    work_.HistoryName = S(E_HistoryName->text().trimmed());
    work_.HistoryEmail = S(E_HistoryEmail->text().trimmed());
    work_.OfficeUrl = S(E_OfficeUrl->text().trimmed());
    work_.OfficeKeyFile = S(E_OfficeKeyFile->text().trimmed());
    work_.MaskMode = CB_SaveMask->isChecked();
    work_.MaskPref = S(E_MaskPref->text());
    work_.MaskDelim1 = S(E_MaskDelimiter[0]->text());
    work_.MaskDelim2 = S(E_MaskDelimiter[1]->text());
    work_.MaskDelim3 = S(E_MaskDelimiter[2]->text());
    work_.MaskSuff = S(E_MaskSuff->text());
    std::uint8_t* kinds[4] = {&work_.MaskIdent1, &work_.MaskIdent2, &work_.MaskIdent3,
                              &work_.MaskIdent4};
    for (int n = 0; n < 4; ++n)
        *kinds[n] = static_cast<std::uint8_t>(std::max(maskGroups_[n]->checkedId(), 0));
    // On a failed save, the SaveFailed callback is used if one is set, otherwise a warning is
    // shown. Either way the dialog closes with mrOk, and work_ already holds the new values.
    if (!SaveWorkSettings(work_)) {
        const QString file = WorkSettingsLocation();
        if (SaveFailed) SaveFailed(file);
        else
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Не удалось сохранить параметры работы в файл ") +
                                     file);
    }
    done(ui::mrOk);
}

void TDialogConfig::B_SavePathClick() {
    // The chooser is made once, on first use, and reused. It starts from the current text and
    // replaces it only on mrOk.
    if (chooser_ == nullptr) chooser_ = new TFormSelectPathTree(nullptr, this);
    chooser_->ResultPath = E_SavePath->text();
    if (chooser_->ShowModal() == ui::mrOk) E_SavePath->setText(chooser_->ResultPath);
    // Takes activation back from the chooser and returns focus to the folder field.
    activateWindow();
    E_SavePath->setFocus(Qt::OtherFocusReason);
}

} // namespace zavro
