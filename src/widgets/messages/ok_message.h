// The confirmation window: a question and an explanation, with "Продолжить"
// alone (result OK) or "Продолжить" and "Отказаться" (result Cancel).
#pragma once

#include <QLabel>

#include "widgets/look_dialog.h"

namespace zavro::ui {

class TFormOkMessage : public LookDialog {
    Q_OBJECT
public:
    explicit TFormOkMessage(QWidget* parent = nullptr);

    // Sets the texts and places the buttons: with cancel both buttons share
    // the width of the window, without it "Продолжить" is centred alone.
    void SetMessages(const QString& question, const QString& explanation, bool withCancel);

    QLabel* StaticTextMessage;
    QLabel* StaticTextRecomendation;
    BitBtn* BitBtnContinue;
    BitBtn* BitBtnCancel;

protected:
    // The same window with the pictures and captions of another one.
    TFormOkMessage(const ImageList& images, const CaptionTable& captions, QWidget* parent);
    void showEvent(QShowEvent* event) override;
};

// The question asked before changes of the configuration are left: the
// confirmation window with "Сохранить" (result OK, focused, so that Enter
// saves), "Не сохранять" (result mrNo) and "Отмена" (result Cancel, also
// Escape and the close box).
class TFormSaveQuestion : public TFormOkMessage {
    Q_OBJECT
public:
    explicit TFormSaveQuestion(QWidget* parent = nullptr);

    void SetQuestion(const QString& question, const QString& explanation);

    BitBtn* BitBtnSave;    // "Сохранить"
    BitBtn* BitBtnDiscard; // "Не сохранять" (the window's second button)

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zavro::ui
