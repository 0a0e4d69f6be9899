/*
 * Builds the Modes page and moves its values between the device configuration and the controls
 * through a ModeBinding. Redraw fills a fresh binding from the configuration, and Show copies it
 * into the controls. UnLoad reads the controls back into a binding with Read and writes that out.
 * The lock box's remembered mark is kept in lockNoIPMark_, which only the user's clicks and Show
 * set; the GPRS and Ethernet pages reach the box through FindModePage and the two hook methods.
 * The SMS control item is filled separately by Redraw_RuleSMS, which the SMS page calls, so Create
 * gives it a default item.
 */
#include "ui/pages/page_mode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "model/device.h"
#include "widgets/hints.h"
#include "ui/mainwindow.h"

namespace zavro::ui {

using Device = T_Command_DEVICE;

// Passes a stored value through as a list item when it lies in 0..count-1. With count 3, a value
// of 2 gives item 2, while 3 or -1 give -1, which a combo box shows as no selection.
int ItemOf(int value, int count) { return value >= 0 && value < count ? value : -1; }

// ---- Binding ------------------------------------------------------------------

void ModeBinding::Redraw(const T_Command_DEVICE& work) {
    // The range is set before Show so that the position is clamped against 1..20. A stored 25
    // keeps the text "25" but puts the up-down at 20.
    countConnect.min = 1;
    countConnect.max = 20;
    countConnect.Show(work.Get_CountConnect());
    // Any stored SIM mode other than 2 counts as symmetric, and UnLoad then writes 1 back.
    reserve = work.Get_SimMode() == 2;
    simDelay.min = 1;
    simDelay.max = 120;
    simDelay.Show(work.Get_SimDelay());
    // The stored master SIM is 1 or 2 while the list items are 0 and 1, so 1 gives item 0, and 0
    // or 3 give -1.
    simMaster = ItemOf(work.Get_SimMaster() - 1, 2);
    unlock = work.Get_UnlockMode();
    lockNoIP = work.Get_LockNoIP();
    // The mark starts equal to the stored tick, so the two channel calls below leave the tick as
    // stored and leave the box enabled.
    lockMark = lockNoIP;
    LockNoIPChannel(work.Get_GprsActive());
    LockNoIPChannel(work.Get_LanMode() != 0);
    log = work.Get_LogEnable();
    // Channel and power-off values outside their lists show no selection, and UnLoad then passes
    // -1 to the setters.
    masterChannel = ItemOf(work.Get_MasterChannel(), 3);
    powerOff = ItemOf(work.Get_PowerOffMode(), 2);
    accel = work.Get_AccelSensitivity();
}

void ModeBinding::RedrawRuleSMS(const T_Command_DEVICE& work) { ruleSMS = ItemOf(work.Get_RuleSMS(), 3); }

void ModeBinding::UnLoad(T_Command_DEVICE& work) const {
    // Text that is not a decimal number leaves the stored count as it is, and an empty edit writes
    // 0.
    if (auto v = NumberOf(countConnect.text)) work.Set_CountConnect(*v);
    work.Set_SimMode(reserve ? 2 : 1);
    if (auto v = NumberOf(simDelay.text)) work.Set_SimDelay(*v);
    work.Set_SimMaster(simMaster + 1); // no selection: ignored by the accessor
    work.Set_UnlockMode(unlock);
    work.Set_LockNoIP(lockNoIP);
    work.Set_LogEnable(log);
    work.Set_MasterChannel(masterChannel);
    work.Set_PowerOffMode(powerOff);
    work.Set_AccelSensitivity(accel);
    work.Set_RuleSMS(ruleSMS);
}

void ModeBinding::LockNoIPChannel(bool channelOn) {
    // The tick is only ever set here, never cleared. Switching a channel off leaves the box as the
    // user left it, and switching one on ticks it again when the mark asks for it.
    if (channelOn && lockMark) lockNoIP = true;
    // With the channel off and the other channel off too, the box would be
    // disabled here, but each hook ends by enabling it again.
    lockEnabled = true;
}

// ---- View ---------------------------------------------------------------------

namespace {
constexpr int kLeft = 8;
constexpr int kWidth = 700;

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    return list;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, int hintKey) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    SetControlHint(group, hintKey);
    return group;
}
} // namespace

void ModePage::Create(TFormMain& form, QWidget* tab) {
    form_ = &form;

    // Create_Mode_SIM
    QGroupBox* sim = MakeGroup(tab, "GB_Mode_ModeSIM", QStringLiteral("Режим выбора SIM-карты:"), 210);
    RowLayout simRows = GroupRows(sim, kWidth);
    E_Mode_SIM_CountConect = MakeEdit(sim, "E_Mode_SIM_CountConect", 2, InputFilter::Digital);
    UD_Mode_SIM_CountConect = MakeUpDown(sim, "UD_Mode_SIM_CountConect", 1, 20);
    HintRow(simRows.AddRow(QStringLiteral("Mode_SIM_CountConect"),
                           QStringLiteral("Число неудачных попыток связи перед переключением(1..20):"),
                           E_Mode_SIM_CountConect, 40, UD_Mode_SIM_CountConect),
            211);
    RB_Mode_SIMSymmetr = new QRadioButton(QStringLiteral("симметричный"), sim);
    RB_Mode_SIMSymmetr->setObjectName(QStringLiteral("RB_Mode_SIMSymmetr"));
    RB_Mode_SIMRezerv = new QRadioButton(QStringLiteral("резервированный"), sim);
    RB_Mode_SIMRezerv->setObjectName(QStringLiteral("RB_Mode_SIMRezerv"));
    PageRow& symmetr = simRows.AddRow(QStringLiteral("Mode_SIMSymmetr"),
                                      QStringLiteral("Режим выбора SIM-карты:"), RB_Mode_SIMSymmetr);
    // The first radio's row carries the shared caption under its own name. The second radio's row
    // has no caption but the same hint key, so the two radios read as one choice.
    symmetr.caption->setObjectName(QStringLiteral("L_Mode_SIMModeSelect"));
    HintRow(symmetr, 212);
    HintRow(simRows.AddRow(QStringLiteral("Mode_SIMRezerv"), QString(), RB_Mode_SIMRezerv), 212);
    E_Mode_SIMDelay = MakeEdit(sim, "E_Mode_SIMDelay", 3, InputFilter::Digital);
    UD_Mode_SIMDelay = MakeUpDown(sim, "UD_Mode_SIMDelay", 1, 120);
    delayRow_ = simRows.AddRow(QStringLiteral("Mode_SIMDelay"),
                               QStringLiteral("Задержка возврата на основную SIM-карту (1..120):"),
                               E_Mode_SIMDelay, 40, UD_Mode_SIMDelay, QStringLiteral(" мин."));
    HintRow(delayRow_, 213);
    // Items 0 and 1 stand for the stored SIM numbers 1 and 2: Redraw subtracts 1 and UnLoad adds
    // it back.
    CB_Mode_SIM_Master = MakeList(sim, "CB_Mode_SIM_Master", {QStringLiteral("1"), QStringLiteral("2")});
    masterRow_ = simRows.AddRow(QStringLiteral("Mode_SIM_Master"), QStringLiteral("Основная SIM-карта :"),
                                CB_Mode_SIM_Master, 57);
    HintRow(masterRow_, 214);
    // Each group is placed at the running top y. The value PlaceGroup returns, plus a 4-pixel gap,
    // becomes the next group's top.
    int y = PlaceGroup(sim, kLeft, 4, kWidth, simRows) + 4;
    // The entering handlers light the row up (the main window); the choice
    // itself switches the reserve-only rows.
    QObject::connect(RB_Mode_SIMRezerv, &QRadioButton::toggled, RB_Mode_SIMRezerv,
                     [this](bool on) { RB_Mode_SIM_Select(on); });

    // Create_Mode_Guard
    QGroupBox* guard = MakeGroup(tab, "GB_Mode_GuardDevice",
                                 QStringLiteral("Режимы функционирования охранного прибора"), 220);
    RowLayout guardRows = GroupRows(guard, kWidth);
    CB_Mode_UnlockMode = MakeCheck(guard, "CB_Mode_UnlockMode",
                                   QStringLiteral("При снятии сначала выполняется сброс пожарных шлейфов и сирены"));
    HintRow(guardRows.AddWide(QStringLiteral("Mode_UnlockMode"), CB_Mode_UnlockMode), 221);
    CB_Mode_LockNoIP = MakeCheck(guard, "CB_Mode_LockNoIP",
                                 QStringLiteral("Запрещена постановка на охрану при отсутствии связи с пультом"));
    HintRow(guardRows.AddWide(QStringLiteral("Mode_LockNoIP"), CB_Mode_LockNoIP), 223);
    // clicked comes only from the user's action, not from setChecked. The mark therefore follows
    // what the user chose, while the ticks set by LockNoIPChannel and Show leave it alone.
    QObject::connect(CB_Mode_LockNoIP, &QCheckBox::clicked, CB_Mode_LockNoIP,
                     [this] { lockNoIPMark_ = CB_Mode_LockNoIP->isChecked(); });
    y = PlaceGroup(guard, kLeft, y, kWidth, guardRows) + 4;

    // Create_Mode_Common
    QGroupBox* common = MakeGroup(tab, "GB_Mode_Common", QStringLiteral("Общие режимы"), 230);
    RowLayout commonRows = GroupRows(common, kWidth);
    CB_Mode_LogEnable = MakeCheck(common, "CB_Mode_LogEnable", QStringLiteral("разрешено ведение LOG-файла"));
    HintRow(commonRows.AddWide(QStringLiteral("Mode_LogEnable"), CB_Mode_LogEnable), 231);
    TB_Mode_Accel = new QSlider(Qt::Horizontal, common);
    TB_Mode_Accel->setObjectName(QStringLiteral("TB_Mode_Accel"));
    // Six positions, 0 to 5. Position 0 is labelled " (выкл)" and the others " (n)"; the label
    // starts as TrackLabel(0) until Redraw sets the stored value.
    TB_Mode_Accel->setRange(0, 5);
    TB_Mode_Accel->setPageStep(1);
    TB_Mode_Accel->setSingleStep(1);
    TB_Mode_Accel->setTickPosition(QSlider::TicksBelow);
    PageRow& accel = commonRows.AddRow(QStringLiteral("Mode_Accel"), QStringLiteral("Датчик удара/наклона"),
                                       TB_Mode_Accel, 150, nullptr, Qs(TrackLabel(0)));
    L_Mode_Accel_2 = accel.unit;
    HintRow(accel, 232);
    // A throwaway binding computes the label, so that dragging the slider and Show both use the
    // same AccelLabel rule. Moving to 3 shows " (3)".
    QObject::connect(TB_Mode_Accel, &QSlider::valueChanged, TB_Mode_Accel, [this](int position) {
        ModeBinding b;
        b.accel = position;
        L_Mode_Accel_2->setText(Qs(b.AccelLabel()));
    });
    CB_Mode_MasterIP = MakeList(common, "CB_Mode_MasterIP",
                                {QStringLiteral("Ethernet"), QStringLiteral("GPRS"), QStringLiteral("Радиоканал")});
    HintRow(commonRows.AddRow(QStringLiteral("Mode_MasterIP"), QStringLiteral("Тип ведущего канала"),
                              CB_Mode_MasterIP, 200),
            233);
    CB_Mode_PowerOffMode = MakeList(common, "CB_Mode_PowerOffMode",
                                    {QStringLiteral("нормально разомкнутый"), QStringLiteral("нормально замкнутый")});
    HintRow(commonRows.AddRow(QStringLiteral("Mode_PowerOffMode"),
                              QStringLiteral("Тип подключения входа \"резерв\""), CB_Mode_PowerOffMode, 200),
            234);
    CB_Mode_RuleSMS = MakeList(common, "CB_Mode_RuleSMS",
                               {QStringLiteral("запрещено"), QStringLiteral("только постановка/снятие"),
                                QStringLiteral("полное управление")});
    // Item 2 is the default until the SMS page calls Redraw_RuleSMS; Show never sets this list.
    CB_Mode_RuleSMS->setCurrentIndex(2);
    HintRow(commonRows.AddRow(QStringLiteral("Mode_RuleSMS"), QStringLiteral("Управление при помощи SMS"),
                              CB_Mode_RuleSMS, 200),
            235);
    // The last group is placed before it is stretched, so StretchToBottom records its laid-out
    // height as the least it may shrink to.
    PlaceGroup(common, kLeft, y, kWidth, commonRows);
    StretchToBottom(common, tab, 4);
}

// Both reserve-only rows follow the reserve radio. Selecting the symmetric radio unchecks it, and
// its toggled(false) disables them.
void ModePage::RB_Mode_SIM_Select(bool reserve) {
    EnableRow(delayRow_, reserve);
    EnableRow(masterRow_, reserve);
}

void ModePage::Show(const ModeBinding& b) {
    ShowField(E_Mode_SIM_CountConect, UD_Mode_SIM_CountConect, b.countConnect);
    (b.reserve ? RB_Mode_SIMRezerv : RB_Mode_SIMSymmetr)->setChecked(true);
    RB_Mode_SIM_Select(b.ReserveRowsEnabled());
    ShowField(E_Mode_SIMDelay, UD_Mode_SIMDelay, b.simDelay);
    // An item of -1 clears the selection.
    CB_Mode_SIM_Master->setCurrentIndex(b.simMaster);
    CB_Mode_UnlockMode->setChecked(b.unlock);
    CB_Mode_LockNoIP->setChecked(b.lockNoIP);
    // The mark comes from the binding, not from the box, so later channel hooks see the
    // configuration's mark.
    lockNoIPMark_ = b.lockMark;
    CB_Mode_LockNoIP->setEnabled(b.lockEnabled);
    CB_Mode_LogEnable->setChecked(b.log);
    CB_Mode_MasterIP->setCurrentIndex(b.masterChannel);
    CB_Mode_PowerOffMode->setCurrentIndex(b.powerOff);
    TB_Mode_Accel->setValue(b.accel);
    L_Mode_Accel_2->setText(Qs(b.AccelLabel()));
}

ModeBinding ModePage::Read() const {
    ModeBinding b;
    ReadField(E_Mode_SIM_CountConect, b.countConnect);
    // reserve comes from the reserve radio alone. lockEnabled keeps its default of true, since
    // LockNoIPChannel sets it anyway.
    b.reserve = RB_Mode_SIMRezerv->isChecked();
    ReadField(E_Mode_SIMDelay, b.simDelay);
    b.simMaster = CB_Mode_SIM_Master->currentIndex();
    b.unlock = CB_Mode_UnlockMode->isChecked();
    b.lockNoIP = CB_Mode_LockNoIP->isChecked();
    b.lockMark = lockNoIPMark_;
    b.log = CB_Mode_LogEnable->isChecked();
    b.masterChannel = CB_Mode_MasterIP->currentIndex();
    b.powerOff = CB_Mode_PowerOffMode->currentIndex();
    b.accel = TB_Mode_Accel->value();
    // Read includes the SMS item, so UnLoad writes back whatever Redraw_RuleSMS last showed, or
    // item 2 before that.
    b.ruleSMS = CB_Mode_RuleSMS->currentIndex();
    return b;
}

void ModePage::Redraw(T_Command_DEVICE& work) {
    // A fresh binding leaves ruleSMS at -1, and Show skips that list, so the item shown there is
    // not cleared.
    ModeBinding b;
    b.Redraw(work);
    Show(b); // the SMS control item is shown by the SMS page's Redraw
}

void ModePage::UnLoad(T_Command_DEVICE& work) { Read().UnLoad(work); }

// Only the SMS item is taken from the configuration; the rest of the page is untouched.
void ModePage::Redraw_RuleSMS(const T_Command_DEVICE& work) {
    ModeBinding b;
    b.RedrawRuleSMS(work);
    CB_Mode_RuleSMS->setCurrentIndex(b.ruleSMS);
}

void ModePage::LockNoIPChannel(bool channelOn) {
    // The binding is built from the controls as they are, including the remembered mark, so a hook
    // works on what the user sees. With the mark set and a channel switched on, the box ends
    // ticked and enabled.
    ModeBinding b = Read();
    b.LockNoIPChannel(channelOn);
    CB_Mode_LockNoIP->setChecked(b.lockNoIP);
    CB_Mode_LockNoIP->setEnabled(b.lockEnabled);
}

// Both hooks share one rule, so the two channels are not told apart.
void ModePage::Mode_LockNoIP_GPRS_Enable(bool channelOn) { LockNoIPChannel(channelOn); }
void ModePage::Mode_LockNoIP_LAN_Enable(bool channelOn) { LockNoIPChannel(channelOn); }

// dynamic_cast yields null when the window returns no page or a page of another type, so the
// result may be null.
ModePage* FindModePage(const TFormMain& form) { return dynamic_cast<ModePage*>(form.Page(PageId::Mode)); }

} // namespace zavro::ui
