// No edit is lost without a question: closing the window, "Открыть" and
// "По-умолчанию" ask to save a configuration that differs from what was
// last opened or saved, and the caption marks it with "*".
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/document_fixture.h"
#include "ui/pages/pages.h"

using namespace fixture;
using namespace zavro;
using namespace zavro::ui;

namespace {

std::unique_ptr<TProgram> StartWithPages(const QString& file) {
    return Start({file.toStdString()}, AllPages());
}

// The question, answered with one of its buttons as a user tabbing to it would.
ModalScript::Step Answer(QMessageBox::StandardButton button, QString* text = nullptr) {
    return [button, text](QWidget* w) {
        auto* box = qobject_cast<TFormSaveQuestion*>(w);
        QVERIFY2(box != nullptr, "the question was expected");
        if (text != nullptr) *text = box->StaticTextMessage->text();
        QAbstractButton* b = button == QMessageBox::Save      ? box->BitBtnSave
                             : button == QMessageBox::Discard ? box->BitBtnDiscard
                                                              : box->BitBtnCancel;
        Push(b);
    };
}

// Types a new password on the "Общие" page and leaves the edit, as a user would.
void ChangePassword(TFormMain& f) {
    auto* edit = f.findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
    QVERIFY(edit != nullptr);
    f.GotoItem(f.Tab(PageId::Common), edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "54321");
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void untouchedConfigurationClosesWithoutQuestion() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.ini"));
        WriteBytes(file, ConfigText("Склад 1"));
        auto program = StartWithPages(file);
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        QTest::qWait(600); // nothing marks the caption while the user does nothing
        QCOMPARE(f.windowTitle(), MainCaption(file));
        ModalScript script; // no window may come
        QVERIFY(f.close());
        QVERIFY(Finish(script));
        QVERIFY(!f.isVisible());
    }

    void changedConfigurationAsksBeforeClosing() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.ini"));
        WriteBytes(file, ConfigText("Склад 1"));
        auto program = StartWithPages(file);
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        ChangePassword(f);
        QTRY_COMPARE(f.windowTitle(), MainCaption(file + QStringLiteral("*")));

        // "Отмена": the window stays with the edit.
        QString question;
        {
            ModalScript script;
            script.Then(Answer(QMessageBox::Cancel, &question));
            QVERIFY(!f.close());
            QVERIFY(Finish(script));
        }
        QCOMPARE(question, QStringLiteral("Сохранить изменения в конфигурации?"));
        QVERIFY(f.isVisible());

        // "Сохранить": the normal save, then the window closes; the file holds the edit.
        const QString target = dir.filePath(QStringLiteral("b.ini"));
        {
            ModalScript script;
            script.Then(Answer(QMessageBox::Save)).Then(ChooseFile(target)).Then(AnswerOk(nullptr));
            QVERIFY(f.close());
            QVERIFY(Finish(script));
        }
        QVERIFY(!f.isVisible());
        const std::string saved = ReadBytes(target);
        QVERIFY(saved.find("54321") != std::string::npos);
    }

    void defaultsAskAndDiscardKeepsGoing() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.ini"));
        WriteBytes(file, ConfigText("Склад 1"));
        auto program = StartWithPages(file);
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        ChangePassword(f);
        // "Не сохранять", then the defaults' own confirmation.
        OkSeen confirm;
        ModalScript script;
        script.Then(Answer(QMessageBox::Discard)).Then(AnswerOk(&confirm));
        Push(f.B_Default);
        QVERIFY(Finish(script));
        QVERIFY(!confirm.question.isEmpty());
        QVERIFY(!f.Documents()->HasChanges());
        QTRY_COMPARE(f.windowTitle(), MainCaption(QString()));
        // Now nothing is asked before the open dialog.
        ModalScript open;
        open.Then([](QWidget* w) {
            QVERIFY2(qobject_cast<QFileDialog*>(w) != nullptr, "the open dialog was expected");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        Push(f.B_Open);
        QVERIFY(Finish(open));
    }
};

QTEST_MAIN(TestGuard)
#include "test_guard.moc"
