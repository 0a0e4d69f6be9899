/*
 * Binds the "Расширения" page to the configuration: the radio channel's activity, its sending mode
 * and the interface module. P485Binding holds the three flags and moves them to and from
 * T_Command_DEVICE through its getters and setters. P485Page builds its controls once with fixed
 * geometry, then Redraw and UnLoad copy values between a fresh binding and the controls. The page
 * keeps no values of its own, only its widget pointers.
 */
#include "ui/pages/page_485.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "model/device.h"
#include "widgets/hints.h"
#include "ui/mainwindow.h"
#include "ui/pages/server_view.h"

namespace zavro::ui {

// ---- Binding ------------------------------------------------------------------

void P485Binding::Redraw(const T_Command_DEVICE& work) {
    radio = work.Get_RadioEnable();
    radioDouble = work.Get_RadioDouble();
    moduleUS18 = work.Get_ModuleUS18();
}

void P485Binding::UnLoad(T_Command_DEVICE& work) const {
    work.Set_RadioEnable(radio);
    work.Set_RadioDouble(radioDouble);
    work.Set_ModuleUS18(moduleUS18);
}

// ---- View ---------------------------------------------------------------------

namespace {
// Every row and group starts at kLeft and is kWidth wide; controls inside a group are inset by 8
// on each side.
constexpr int kLeft = 8;
constexpr int kWidth = 400;

// The object name comes from a Latin-1 literal, and hintKey attaches the control's hint text.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, int hintKey) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    SetControlHint(group, hintKey);
    return group;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, int hintKey) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    SetControlHint(box, hintKey);
    return box;
}
} // namespace

void P485Page::Create(TFormMain&, QWidget* tab) {
    const int h = RowHeight(tab);
    // A group's first row starts below its title, which takes the font height plus 8.
    const int title = tab->fontMetrics().height() + 8;

    // The radio channel: the box with its caption, then the sending mode.
    CB_485_Tinmar_Active = MakeCheck(tab, "CB_485_Tinmar_Active", QStringLiteral("Радиоканал \"ТинМар\""), 1401);
    auto* active = new QLabel(QStringLiteral("  Активность"), tab);
    active->setObjectName(QStringLiteral("L_485_Active"));
    active->setBuddy(CB_485_Tinmar_Active);
    // The caption's width is its text advance plus 8, and the tick box takes the rest of kWidth.
    // For a caption of 80 pixels the label is 88 wide and the box 312.
    const int caption = active->fontMetrics().horizontalAdvance(active->text()) + 8;
    active->setGeometry(kLeft, 8, caption, h);
    CB_485_Tinmar_Active->setGeometry(kLeft + caption, 8, kWidth - caption, h);
    int y = 8 + h + 6;
    QGroupBox* mode = MakeGroup(tab, "GB_485_Mode", QStringLiteral("Режим отправки сообщений по радиоканалу"), 1402);
    RB_485_ModeDouble = MakeRadio(mode, QStringLiteral("RB_485_ModeDouble"), QStringLiteral("дублирование IP/CSD"), 1403);
    RB_485_ModeRezerv =
        MakeRadio(mode, QStringLiteral("RB_485_ModeRezerv"), QStringLiteral("резервирование IP/CSD"), 1404);
    RB_485_ModeDouble->setGeometry(8, title, kWidth - 16, h);
    RB_485_ModeRezerv->setGeometry(8, title + h + 2, kWidth - 16, h);
    // The group holds the title, two rows with 2 between them, and 8 of bottom margin. With h=20
    // and title=22 that makes 22+40+2+8=72.
    mode->setGeometry(kLeft, y, kWidth, title + 2 * h + 10);
    y += mode->height() + 8;

    // The interface module.
    QGroupBox* module = MakeGroup(tab, "G_US_18STM_485", QStringLiteral("Использование модуля УС-18(STM)"), 110);
    CB_US_18STM_485 = MakeCheck(module, "CB_US_18STM_485", QStringLiteral("Разрешена работа модуля"), 111);
    CB_US_18STM_485->setGeometry(8, title, kWidth - 16, h);
    module->setGeometry(kLeft, y, kWidth, title + h + 8);
}

void P485Page::Redraw(T_Command_DEVICE& work) {
    P485Binding b;
    b.Redraw(work);
    CB_485_Tinmar_Active->setChecked(b.radio);
    (b.radioDouble ? RB_485_ModeDouble : RB_485_ModeRezerv)->setChecked(true);
    CB_US_18STM_485->setChecked(b.moduleUS18);
}

void P485Page::UnLoad(T_Command_DEVICE& work) {
    P485Binding b;
    b.radio = CB_485_Tinmar_Active->isChecked();
    // Any state other than Double checked stores false, which Redraw shows as the reserve mode.
    b.radioDouble = RB_485_ModeDouble->isChecked();
    b.moduleUS18 = CB_US_18STM_485->isChecked();
    b.UnLoad(work);
}

} // namespace zavro::ui
