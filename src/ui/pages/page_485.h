// The page "Расширения" (Tab_485): the radio-channel extension on RS-485
// (used or not, doubling or backing up the IP/CSD channels) and the 18 kHz
// two-wire interface module. Every control stays enabled whatever the
// others show.
#pragma once

#include "ui/page.h"

class QCheckBox;
class QRadioButton;

namespace zavro::ui {

struct P485Binding {
    bool radio = false;       // CB_485_Tinmar_Active
    bool radioDouble = false; // RB_485_ModeDouble selected, else RB_485_ModeRezerv
    bool moduleUS18 = false;  // CB_US_18STM_485

    void Redraw(const T_Command_DEVICE& work);
    void UnLoad(T_Command_DEVICE& work) const;
};

class P485Page : public EditorPage {
public:
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

private:
    QCheckBox* CB_485_Tinmar_Active = nullptr;
    QRadioButton* RB_485_ModeDouble = nullptr;
    QRadioButton* RB_485_ModeRezerv = nullptr;
    QCheckBox* CB_US_18STM_485 = nullptr;
};

} // namespace zavro::ui
