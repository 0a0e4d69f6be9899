// The error, confirmation and key windows: results of Enter, Escape, every
// button and the close box; focus, colours, placement and the key filter.
#include <QApplication>
#include <QStyle>
#include <QWindow>
#include <QtTest>

#include <functional>

#include "model/cp1251.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"
#include "widgets/messages/set_key_config.h"
#include "widgets/hints.h"
#include "widgets/look.h"

using namespace zavro::ui;

namespace {

// Records how one modal run ended; closedByAction tells rows where the key or click ended the
// window apart from rows where it did nothing and RunModal's fallback close box ended it instead.
struct Outcome {
    int result = -1;
    bool closedByAction = false; // the action itself ended the window
};

// Shows the window modally, performs the action once it is active and, when
// the action left it open, closes it with the close box.
Outcome RunModal(LookDialog& dialog, const std::function<void(LookDialog&)>& action) {
    Outcome out;
    // The zero-delay timer fires only once ShowModal's event loop is running, so the action runs
    // inside the modal loop; capturing out and action by reference is sound because RunModal does
    // not return until ShowModal has returned, after the lambda has run.
    QTimer::singleShot(0, &dialog, [&] {
        if (!QTest::qWaitForWindowActive(&dialog)) qWarning("window not active");
        action(dialog);
        // The short wait lets the event loop process any close that the action started, so
        // isVisible reflects the action's effect and not a pending event.
        QTest::qWait(20);
        out.closedByAction = !dialog.isVisible();
        // Closing through the window handle acts like the close box; in rows where the action did
        // nothing, the expected result is therefore the close box's result (mrCancel in every such
        // row), not a result of the key.
        if (dialog.isVisible()) dialog.windowHandle()->close();
    });
    out.result = dialog.ShowModal();
    return out;
}

// The action named in a test row.
std::function<void(LookDialog&)> Action(const QString& name, QPushButton* button = nullptr) {
    // Keys go to the focused widget so that the focused button sees them; when nothing has focus,
    // as in a window with no button, they go to the window itself.
    if (name == "Enter")
        return [](LookDialog& d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return); };
    if (name == "Escape")
        return [](LookDialog& d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape); };
    // The button may be null; only rows whose action is "click" use it.
    if (name == "click")
        return [button](LookDialog&) { QTest::mouseClick(button, Qt::LeftButton); };
    // Any other name, including "close", closes the window through its handle.
    return [](LookDialog& d) { d.windowHandle()->close(); };
}

// Samples the pixel at (2, 2) of the button's icon at its icon size; the tests compare it with
// FocusYellow or FaceColor to tell which button the glyph marks as focused.
QColor BoxOf(const QPushButton* b) {
    return b->icon().pixmap(b->iconSize()).toImage().pixelColor(2, 2);
}

} // namespace

// Each pair of slots named X_data and X is data-driven: QtTest runs X once for every row that
// X_data adds.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void errorWindowResults_data();
    void errorWindowResults();
    void errorWindowLook();
    void okWindowResults_data();
    void okWindowResults();
    void okWindowPlacement();
    void keyWindowResults_data();
    void keyWindowResults();
    void keyWindowFilter_data();
    void keyWindowFilter();
    void keyWindowLimit();
    void keyWindowLayoutAndFocus();
};

// setup picks which SetMessages or SetErrorContinue call configures the window; button names the
// button a "click" action presses and is empty for keys and the close box.
void DialogsTest::errorWindowResults_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closedByAction");
    QTest::newRow("continue only, Enter") << "continue" << "Enter" << "" << int(mrOk) << true;
    // With only the continue button, Escape is ignored, so mrCancel here comes from the fallback
    // close box.
    QTest::newRow("continue only, Escape does nothing") << "continue" << "Escape" << "" << int(mrCancel) << false;
    QTest::newRow("continue only, click") << "continue" << "click" << "continue" << int(mrOk) << true;
    QTest::newRow("fix only, Enter") << "fix" << "Enter" << "" << int(mrRetry) << true;
    // With only the fix button, both Enter and Escape give mrRetry.
    QTest::newRow("fix only, Escape") << "fix" << "Escape" << "" << int(mrRetry) << true;
    QTest::newRow("both, Enter on the fix button") << "both" << "Enter" << "" << int(mrRetry) << true;
    QTest::newRow("both, click continue") << "both" << "click" << "continue" << int(mrOk) << true;
    QTest::newRow("both, click fix") << "both" << "click" << "fix" << int(mrRetry) << true;
    QTest::newRow("no button, Enter does nothing") << "none" << "Enter" << "" << int(mrCancel) << false;
    QTest::newRow("no button, close box") << "none" << "close" << "" << int(mrCancel) << true;
    // In the "default" rows, Enter and Escape both reach B_Cancel, which holds the focus (see
    // errorWindowLook), and give mrRetry; only a click on B_Default gives mrOk.
    QTest::newRow("default, Enter") << "default" << "Enter" << "" << int(mrRetry) << true;
    QTest::newRow("default, Escape") << "default" << "Escape" << "" << int(mrRetry) << true;
    QTest::newRow("default, click default") << "default" << "click" << "default" << int(mrOk) << true;
    QTest::newRow("default, close box") << "default" << "close" << "" << int(mrCancel) << true;
    QTest::newRow("no default, Enter") << "nodefault" << "Enter" << "" << int(mrRetry) << true;
}

void DialogsTest::errorWindowResults() {
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(bool, closedByAction);
    TFormErrorMessage dialog;
    if (setup == "continue") dialog.SetMessages("Сообщение", "Совет", true, false);
    if (setup == "fix") dialog.SetMessages("Сообщение", "Совет", false, true);
    if (setup == "both") dialog.SetMessages("Сообщение", "Совет", true, true);
    if (setup == "none") dialog.SetMessages("Сообщение", "Совет", false, false);
    if (setup == "default") dialog.SetErrorContinue("Сообщение", "Совет", true);
    if (setup == "nodefault") dialog.SetErrorContinue("Сообщение", "Совет", false);
    // "fix" maps to the B_Cancel member; every other name, the empty one included, maps to
    // B_Default, which is used only when the action is "click".
    QPushButton* b = button == "continue" ? dialog.B_Continue
                     : button == "fix"    ? dialog.B_Cancel
                                          : dialog.B_Default;
    const Outcome out = RunModal(dialog, Action(action, b));
    QCOMPARE(out.result, result);
    QCOMPARE(out.closedByAction, closedByAction);
}

void DialogsTest::errorWindowLook() {
    TFormErrorMessage dialog;
    dialog.SetErrorContinue("Неверное значение", "Исправьте значение", true);
    QVERIFY(dialog.B_Cancel->isVisibleTo(&dialog));
    QVERIFY(!dialog.B_Continue->isVisibleTo(&dialog));
    QVERIFY(dialog.B_Default->isVisibleTo(&dialog));
    // After SetErrorContinue with true, B_Default takes B_Continue's place, B_Continue is hidden,
    // and B_Default is the wider of the two.
    QCOMPARE(dialog.B_Default->pos(), dialog.B_Continue->pos());
    QVERIFY(dialog.B_Default->width() > dialog.B_Continue->width());
    // The size is checked before the window is shown, so it does not depend on the window system.
    QCOMPARE(dialog.size(), QSize(692, 468));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The palette and focus are checked only after the window is active, since focus is set when
    // the window is shown.
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 150));
    QCOMPARE(dialog.focusWidget(), dialog.B_Cancel);
    QCOMPARE(BoxOf(dialog.B_Cancel), FocusYellow());
    QCOMPARE(BoxOf(dialog.B_Default), FaceColor());
    QCOMPARE(dialog.ST_Message->text(), QString("Неверное значение"));
    QCOMPARE(dialog.L_Error->palette().color(QPalette::WindowText), Red());
    QCOMPARE(dialog.L_Recom->palette().color(QPalette::WindowText), Green());
    QCOMPARE(dialog.ST_Recomendation->palette().color(QPalette::WindowText), Maroon());
    // Tab to the other button: the glyphs follow the focus.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), dialog.B_Default);
    QCOMPARE(BoxOf(dialog.B_Default), FocusYellow());
    QCOMPARE(BoxOf(dialog.B_Cancel), FaceColor());
    // Hiding before reconfiguring lets the next show choose the focus again for the new button
    // set.
    dialog.hide();
    // Only "Продолжить": it gets the focus.
    dialog.SetMessages("a", "b", true, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.focusWidget(), dialog.B_Continue);
}

// withCancel is passed as the third argument of SetMessages and decides whether BitBtnCancel is
// shown.
void DialogsTest::okWindowResults_data() {
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closedByAction");
    QTest::newRow("with cancel, Enter") << true << "Enter" << "" << int(mrOk) << true;
    QTest::newRow("with cancel, Escape") << true << "Escape" << "" << int(mrCancel) << true;
    QTest::newRow("with cancel, click continue") << true << "click" << "continue" << int(mrOk) << true;
    QTest::newRow("with cancel, click cancel") << true << "click" << "cancel" << int(mrCancel) << true;
    QTest::newRow("with cancel, close box") << true << "close" << "" << int(mrCancel) << true;
    QTest::newRow("alone, Enter") << false << "Enter" << "" << int(mrOk) << true;
    // Without the cancel button, Escape is ignored; mrCancel comes from the fallback close box.
    QTest::newRow("alone, Escape does nothing") << false << "Escape" << "" << int(mrCancel) << false;
    QTest::newRow("alone, close box") << false << "close" << "" << int(mrCancel) << true;
}

void DialogsTest::okWindowResults() {
    QFETCH(bool, withCancel);
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(bool, closedByAction);
    TFormOkMessage dialog;
    dialog.SetMessages("Вопрос?", "Пояснение", withCancel);
    // Any name other than "continue", the empty one included, maps to BitBtnCancel.
    QPushButton* b = button == "continue" ? dialog.BitBtnContinue : dialog.BitBtnCancel;
    const Outcome out = RunModal(dialog, Action(action, b));
    QCOMPARE(out.result, result);
    QCOMPARE(out.closedByAction, closedByAction);
}

void DialogsTest::okWindowPlacement() {
    TFormOkMessage dialog;
    QCOMPARE(dialog.size(), QSize(617, 282));
    dialog.SetMessages("Вопрос?", "Пояснение", true);
    const int wc = dialog.BitBtnCancel->width();
    QCOMPARE(dialog.BitBtnContinue->width(), wc);
    // g is the width left over by the two equal buttons, and each button sits g / 4 from its own
    // edge; if wc were 150, g = 317, g / 4 = 79 by integer division, so cancel is at x 79 and
    // continue at 617 - 79 - 150 = 388.
    const int g = 617 - 2 * wc;
    QCOMPARE(dialog.BitBtnCancel->x(), g / 4);
    QCOMPARE(dialog.BitBtnContinue->x(), 617 - g / 4 - wc);
    QVERIFY(dialog.BitBtnCancel->isVisibleTo(&dialog));
    dialog.SetMessages("Вопрос?", "Пояснение", false);
    // Alone, the continue button is centred: with wc 150 it would be at (617 - 150) / 2 = 233.
    QCOMPARE(dialog.BitBtnContinue->x(), (617 - wc) / 2);
    QVERIFY(!dialog.BitBtnCancel->isVisibleTo(&dialog));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.focusWidget(), dialog.BitBtnContinue);
    QCOMPARE(dialog.palette().color(QPalette::Window), Green());
    QCOMPARE(BoxOf(dialog.BitBtnContinue), FocusYellow());
    // The window is expected to carry the Qt::Tool flag.
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
}

// keyStored says whether LastFileKey takes the typed key when the window ends.
void DialogsTest::keyWindowResults_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("keyStored");
    QTest::newRow("Enter") << "Enter" << "" << int(mrOk) << true;
    QTest::newRow("click apply") << "click" << "ok" << int(mrOk) << true;
    QTest::newRow("Escape") << "Escape" << "" << int(mrCancel) << false;
    QTest::newRow("click cancel") << "click" << "cancel" << int(mrCancel) << false;
    QTest::newRow("close box") << "close" << "" << int(mrCancel) << false;
}

void DialogsTest::keyWindowResults() {
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(bool, keyStored);
    // Presetting LastFileKey lets the rows that cancel show that it was left unchanged.
    LastFileKey = "previous";
    TFormDialogSetKeyConfig dialog;
    dialog.SetKeyEntryLayout();
    QPushButton* b = button == "ok" ? dialog.BtnOK : dialog.BtnCancel;
    const auto act = Action(action, b);
    const Outcome out = RunModal(dialog, [&](LookDialog& d) {
        QTest::keyClicks(dialog.EditKEYConfig, "Key 12");
        // Ж is sent as key text with Qt::Key_unknown, so only the text decides; the expected
        // strings end in one byte for it, so the key is held one byte per character, not as UTF-8.
        QTest::sendKeyEvent(QTest::Click, dialog.EditKEYConfig, Qt::Key_unknown, QString("Ж"),
                            Qt::NoModifier);
        act(d);
    });
    QCOMPARE(out.result, result);
    // Only Enter and the apply button store the key; Escape, cancel and the close box keep
    // "previous".
    QCOMPARE(LastFileKey, keyStored ? std::string("Key 12\xC6") : std::string("previous"));
    // The edit keeps its text for the next use.
    QCOMPARE(dialog.KeyText(), std::string("Key 12\xC6"));
}

// The rows expect plus, point, minus and Ё to be refused, while underscore, blank, Cyrillic
// letters and the signs from [ to ` are accepted.
void DialogsTest::keyWindowFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plus refused") << "+" << "";
    QTest::newRow("point refused") << "." << "";
    QTest::newRow("minus refused") << "-" << "";
    QTest::newRow("underscore accepted") << "_" << "_";
    QTest::newRow("Cyrillic accepted") << "Жя" << "Жя";
    QTest::newRow("Yo refused") << "Ё" << "";
    QTest::newRow("blank accepted") << " " << " ";
    QTest::newRow("signs between Z and a") << "[\\]^_`" << "[\\]^_`";
    QTest::newRow("mixed") << "a+b.c1" << "abc1";
}

void DialogsTest::keyWindowFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TFormDialogSetKeyConfig dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Each character goes as its own key event, so the filter judges one at a time; in the "mixed"
    // row, "a+b.c1" loses + and . and shows "abc1".
    for (const QChar ch : typed)
        QTest::sendKeyEvent(QTest::Click, dialog.EditKEYConfig, Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    QCOMPARE(dialog.EditKEYConfig->text(), shown);
}

void DialogsTest::keyWindowLimit() {
    TFormDialogSetKeyConfig dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Thirty-three characters are typed, one more than the 32 the edit keeps.
    QTest::keyClicks(dialog.EditKEYConfig, QString(33, 'k'));
    QCOMPARE(dialog.EditKEYConfig->text().size(), 32);
    // The password character is "*".
    QCOMPARE(dialog.EditKEYConfig->echoMode(), QLineEdit::Password);
    // The password character is read from the style hint, because QLineEdit takes it from its
    // style rather than from a property.
    QCOMPARE(dialog.EditKEYConfig->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                      nullptr, dialog.EditKEYConfig),
             int('*'));
}

void DialogsTest::keyWindowLayoutAndFocus() {
    TFormDialogSetKeyConfig dialog;
    dialog.SetKeyEntryLayout();
    QVERIFY(dialog.StaticTextErrorKey->isVisibleTo(&dialog));
    QCOMPARE(dialog.height(), 179);
    const int cw = dialog.width();
    // x is a quarter of the width the two buttons leave free; with cw 400 and both buttons 100
    // wide, x = 50, OK sits at 50 and cancel at 100 + 150 = 250, ending 50 from the right edge.
    const int x = (cw - dialog.BtnOK->width() - dialog.BtnCancel->width()) / 4;
    QCOMPARE(dialog.BtnOK->pos(), QPoint(x, 96));
    QCOMPARE(dialog.BtnCancel->pos(), QPoint(dialog.BtnOK->width() + 3 * x, 96));
    // The edit has equal margins on both sides.
    QCOMPARE(dialog.EditKEYConfig->width(), cw - 2 * dialog.EditKEYConfig->x());
    // ShowErrorKey(false) hides the error text that SetKeyEntryLayout made visible.
    dialog.ShowErrorKey(false);
    QVERIFY(!dialog.StaticTextErrorKey->isVisibleTo(&dialog));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.focusWidget(), dialog.EditKEYConfig);
    QCOMPARE(ControlColor(dialog.EditKEYConfig), FocusYellow());
    // Tab moves the focus off the edit, and its colour goes back to WindowColor; the test accepts
    // either button receiving the focus and checks only that the focused one shows the yellow
    // glyph.
    QTest::keyClick(dialog.EditKEYConfig, Qt::Key_Tab);
    QCOMPARE(ControlColor(dialog.EditKEYConfig), WindowColor());
    QCOMPARE(BoxOf(dialog.focusWidget() == dialog.BtnOK ? dialog.BtnOK : dialog.BtnCancel),
             FocusYellow());
    // The window is expected to carry help context 1.
    QCOMPARE(zavro::ui::HelpContext(&dialog), 1);
    QCOMPARE(dialog.BtnOK->toolTip(), QString("Применить сделанные настройки"));
    QCOMPARE(dialog.BtnCancel->toolTip(), QString("Отменить изменения настроек"));
}

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
