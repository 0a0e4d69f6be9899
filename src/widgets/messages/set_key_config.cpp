/*
 * Builds the key window: a prompt, a red wrong-key note, a masked one-line key edit and two
 * buttons. "Применить" converts the edit's text to Windows-1251, stores it in LastFileKey and only
 * then closes the window with OK, so a caller reads LastFileKey after the dialog returns OK.
 * "Отказаться" closes with Cancel and leaves LastFileKey as it was. SetKeyEntryLayout recomputes
 * the row of buttons from the window's width.
 */
#include "widgets/messages/set_key_config.h"

#include <QShowEvent>

#include "model/cp1251.h"
#include "widgets/filters.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro::ui {

// Each "Применить" overwrites it; nothing in this file clears it.
std::string LastFileKey;

TFormDialogSetKeyConfig::TFormDialogSetKeyConfig(QWidget* parent)
    : LookDialog(ImagesSetKeyConfig(), CaptionsSetKeyConfig(), parent,
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint) {
    setWindowTitle(QString());
    setFixedSize(420, 179);

    StaticTextRecomendation = new QLabel(QStringLiteral("Задайте ключ шифрования файла конфигурации"), this);
    StaticTextRecomendation->setGeometry(0, 8, 420, 22);
    StaticTextErrorKey = new QLabel(QStringLiteral("(текущий ключ не верный)"), this);
    StaticTextErrorKey->setGeometry(0, 30, 420, 22);
    SetTextColor(StaticTextErrorKey, Red());
    for (QLabel* l : {StaticTextRecomendation, StaticTextErrorKey}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
    }

    EditKEYConfig = new QLineEdit(this);
    EditKEYConfig->setGeometry(16, 56, 388, 28);
    // Typed input is limited to kMaxKeyLength, 32 characters.
    InstallTypedLengthLimit(EditKEYConfig, kMaxKeyLength);
    SetStarPassword(EditKEYConfig);
    QFont mono(QStringLiteral("Courier New"));
    // The style hint lets font matching fall back to another fixed-width family when Courier New
    // is not installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(12);
    mono.setBold(true);
    EditKEYConfig->setFont(mono);
    InstallEditFilter(EditKEYConfig, SetFileKey());

    BtnOK = new BitBtn(QStringLiteral("Применить"), 2, GlyphLayout::Left, this);
    BtnOK->setGeometry(40, 96, 160, 44);
    // As the default button, "Применить" is pressed by Enter. It has no modal result of its own:
    // BtnOKClick closes the window after storing the key.
    BtnOK->setDefault(true);
    BtnOK->setToolTip(QStringLiteral("Применить сделанные настройки"));
    BtnCancel = new BitBtn(QStringLiteral("Отказаться"), 1, GlyphLayout::Left, this);
    BtnCancel->setGeometry(220, 96, 160, 44);
    BtnCancel->SetModalResult(mrCancel);
    BtnCancel->setToolTip(QStringLiteral("Отменить изменения настроек"));
    SetCancelButton(BtnCancel);
    connect(BtnOK, &QPushButton::clicked, this, &TFormDialogSetKeyConfig::BtnOKClick);

    Watch(EditKEYConfig);
    Watch(BtnOK);
    Watch(BtnCancel);
    SetControlHint(this, 1);
}

void TFormDialogSetKeyConfig::SetKeyEntryLayout() {
    StaticTextErrorKey->show();
    setFixedSize(width(), 179);
    const int cw = width();
    // With the width of 420 and two buttons of 160: x = (420 - 320) / 4 = 25. OK goes to 25 and
    // Cancel to 160 + 75 = 235, ending at 395, so the margins are a quarter of the free width and
    // the gap between the buttons is half of it.
    const int x = (cw - (BtnOK->width() + BtnCancel->width())) / 4;
    BtnOK->move(x, 96);
    BtnCancel->move(BtnOK->width() + 3 * x, 96);
    // The edit keeps its left margin of 16 on both sides: 420 - 2 * 16 = 388.
    EditKEYConfig->resize(cw - 2 * EditKEYConfig->x(), EditKEYConfig->height());
}

std::string TFormDialogSetKeyConfig::KeyText() const {
    // toStdString yields UTF-8, which is converted to the single-byte code page the key is kept
    // in.
    return Utf8ToCp1251(EditKEYConfig->text().toStdString());
}

void TFormDialogSetKeyConfig::SetKeyText(const std::string& cp1251) {
    EditKEYConfig->setText(QString::fromStdString(Cp1251ToUtf8(cp1251)));
}

void TFormDialogSetKeyConfig::BtnOKClick() {
    // The key is stored before done(), so it is in place by the time the caller's exec returns OK.
    LastFileKey = KeyText();
    done(mrOk);
}

void TFormDialogSetKeyConfig::showEvent(QShowEvent* event) {
    LookDialog::showEvent(event);
    if (event->spontaneous()) return;
    EditKEYConfig->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

} // namespace zavro::ui
