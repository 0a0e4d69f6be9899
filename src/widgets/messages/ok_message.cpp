/*
 * Builds the confirmation window and, through its protected constructor, the save question, which
 * reuses the same labels and buttons with other pictures and captions. The constructor creates a
 * question label, an explanation label, "Отказаться" and "Продолжить" at fixed places. SetMessages
 * fills the labels and then rearranges the buttons, and showEvent moves the focus to the button
 * Enter should press. TFormSaveQuestion relies on the base constructor having already created both
 * buttons: it renames them, gives them new results, adds "Сохранить" and places all three again.
 */
#include "widgets/messages/ok_message.h"

#include <QShowEvent>

#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro::ui {

namespace {

QFont MessageFont(int pointSize) { return ArialFont(pointSize, true, true); }

} // namespace

TFormOkMessage::TFormOkMessage(QWidget* parent)
    : TFormOkMessage(ImagesOkMessage(), CaptionsOkMessage(), parent) {}

TFormOkMessage::TFormOkMessage(const ImageList& images, const CaptionTable& captions, QWidget* parent)
    : LookDialog(images, captions, parent,
                 Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint) {
    setWindowTitle(QString());
    // The size is fixed because SetMessages and the save question compute button places from this
    // width of 617.
    setFixedSize(617, 282);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Green());
    setPalette(pal);
    // Without auto-fill the green Window colour of the palette would not be painted behind the
    // labels and buttons.
    setAutoFillBackground(true);

    StaticTextMessage = new QLabel(this);
    StaticTextMessage->setGeometry(16, 16, 585, 110);
    StaticTextMessage->setFont(MessageFont(13));
    SetTextColor(StaticTextMessage, Qt::black);
    // The message label fills its own background with the same green; the recommendation label
    // does not fill, so the window's green shows through it.
    StaticTextMessage->setAutoFillBackground(true);
    {
        QPalette p = StaticTextMessage->palette();
        p.setColor(QPalette::Window, Green());
        StaticTextMessage->setPalette(p);
    }
    StaticTextRecomendation = new QLabel(this);
    StaticTextRecomendation->setGeometry(16, 132, 585, 80);
    StaticTextRecomendation->setFont(MessageFont(11));
    SetTextColor(StaticTextRecomendation, Maroon());
    for (QLabel* l : {StaticTextMessage, StaticTextRecomendation}) {
        // Plain text keeps the callers' texts from being read as rich text; word wrap with
        // centring spreads a long message over the label's height.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }

    const QFont buttons = MessageFont(10);
    // The number is the button's 1-based entry in the caption and image tables: 1 is "Отказаться"
    // with dlg_cancel.png, 2 is "Продолжить" with dlg_continue.png.
    BitBtnCancel = new BitBtn(QStringLiteral("Отказаться"), 1, GlyphLayout::Left, this);
    BitBtnCancel->setGeometry(60, 222, 200, 46);
    BitBtnCancel->SetModalResult(mrCancel);
    BitBtnContinue = new BitBtn(QStringLiteral("Продолжить"), 2, GlyphLayout::Left, this);
    BitBtnContinue->setGeometry(357, 222, 180, 46);
    BitBtnContinue->SetModalResult(mrOk);
    SetCancelButton(BitBtnCancel);
    for (BitBtn* b : {BitBtnCancel, BitBtnContinue}) {
        b->setFont(buttons);
        Watch(b);
    }
}

void TFormOkMessage::SetMessages(const QString& question, const QString& explanation,
                                 bool withCancel) {
    StaticTextMessage->setText(question);
    StaticTextRecomendation->setText(explanation);
    // Continue is built 180 wide and is first given Cancel's width of 200, so that both branches
    // below work with equal widths.
    BitBtnContinue->resize(BitBtnCancel->width(), BitBtnContinue->height());
    const int width = this->width();
    // With cancel, the free width g is split into quarters: 617 - 200 - 200 gives g = 217 and g /
    // 4 = 54, so Cancel starts at 54 and Continue at 617 - 54 - 200 = 363. That leaves a quarter
    // of the gap at each edge and half of it between the buttons.
    if (withCancel) {
        const int g = width - BitBtnContinue->width() - BitBtnCancel->width();
        BitBtnCancel->move(g / 4, BitBtnCancel->y());
        BitBtnContinue->move(width - g / 4 - BitBtnContinue->width(), BitBtnContinue->y());
        BitBtnCancel->show();
    } else {
        // Alone, Continue is centred: (617 - 200) / 2 = 208.
        BitBtnContinue->move((width - BitBtnContinue->width()) / 2, BitBtnContinue->y());
        BitBtnCancel->hide();
    }
}

void TFormOkMessage::showEvent(QShowEvent* event) {
    LookDialog::showEvent(event);
    // A spontaneous show, such as the window coming back from the task bar, keeps the focus where
    // the user left it; only a show made by the program moves it.
    if (event->spontaneous()) return;
    BitBtnContinue->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

TFormSaveQuestion::TFormSaveQuestion(QWidget* parent)
    : TFormOkMessage(ImagesSaveQuestion(), CaptionsSaveQuestion(), parent) {
    setObjectName(QStringLiteral("SaveChangesQuestion"));
    // Tags 1 and 2 of the confirmation window's buttons are "Отмена" and
    // "Не сохранять" here; "Сохранить" comes third.
    BitBtnDiscard = BitBtnContinue;
    // The discard button is the base window's Continue button under another name. Its result
    // becomes mrNo, so pressing it no longer gives OK.
    BitBtnDiscard->setText(QStringLiteral("Не сохранять"));
    BitBtnDiscard->SetModalResult(mrNo);
    BitBtnCancel->setText(QStringLiteral("Отмена"));
    // Tag 3 selects the third entry, "Сохранить" with dlg_ok.png.
    BitBtnSave = new BitBtn(QStringLiteral("Сохранить"), 3, GlyphLayout::Left, this);
    BitBtnSave->SetModalResult(mrOk);
    // The font is copied from Cancel because the base constructor's font loop ran before this
    // button existed.
    BitBtnSave->setFont(BitBtnCancel->font());
    Watch(BitBtnSave);
    // Three buttons of one width spread evenly, in the order they are read.
    constexpr int kWidth = 180;
    // With the width of 617: (617 - 3 * 180) / 4 = 19, so Save starts at 19, Discard at 218 and
    // Cancel at 417, ending at 597. That leaves a margin of 20 on the right.
    const int gap = (width() - 3 * kWidth) / 4;
    const int y = BitBtnCancel->y();
    const int h = BitBtnCancel->height();
    BitBtnSave->setGeometry(gap, y, kWidth, h);
    BitBtnDiscard->setGeometry(2 * gap + kWidth, y, kWidth, h);
    BitBtnCancel->setGeometry(3 * gap + 2 * kWidth, y, kWidth, h);
    // The tab order follows the left-to-right placement rather than creation order, in which Save
    // came last.
    setTabOrder(BitBtnSave, BitBtnDiscard);
    setTabOrder(BitBtnDiscard, BitBtnCancel);
}

void TFormSaveQuestion::SetQuestion(const QString& question, const QString& explanation) {
    StaticTextMessage->setText(question);
    StaticTextRecomendation->setText(explanation);
}

void TFormSaveQuestion::showEvent(QShowEvent* event) {
    // The base showEvent first focuses Discard, the base's Continue, and paints the buttons. The
    // lines below then move the focus to Save, so Enter saves.
    TFormOkMessage::showEvent(event);
    if (event->spontaneous()) return;
    BitBtnSave->setFocus(Qt::OtherFocusReason);
    PaintButtons();
}

} // namespace zavro::ui
