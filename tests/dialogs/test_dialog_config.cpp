// The settings dialog: controls filled from the record, example, filters,
// enabling rules, label clicks, "Применить" and "Отказаться", the folder
// button and the stored result.
#include <QApplication>
#include <QClipboard>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "dialogs/dialog_config.h"
#include "dialogs/select_path_tree.h"
#include "services/settings_store.h"
#include "fake_volumes.h"
#include "widgets/hints.h"
#include "widgets/look.h"

using namespace zavro;

namespace {

// QTest::keyClick takes a single char, so characters beyond it, such as Cyrillic or CJK, are sent
// as the text of a Key_unknown event, which a line edit inserts as typed input.
void TypeChar(QWidget* w, const QString& ch) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
}

// Types a text as real key presses, one character at a time.
void TypeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) TypeChar(w, QString(ch));
}

// Clicks a check box or radio button on its indicator.
void Tick(QAbstractButton* b) {
    // A point half the button's height from its top-left corner falls on the indicator in a
    // left-to-right layout, away from the caption text.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
}

// Only the two paths are set; every other field keeps TParamWork's own defaults, such as port 0
// and prefix GSM4, which showsTheRecord checks.
TParamWork Defaults() {
    TParamWork w;
    w.ProgramPath = "/opt/zavro/";
    w.ListPathSave = "/opt/zavro/";
    return w;
}

} // namespace

class DialogConfigTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheRecord();
    void maskEditFilter_data();
    void maskEditFilter();
    void exampleFollowsControls();
    void portEdit();
    void applyStoresEverything();
    void applyAddsTrailingSeparator_data();
    void applyAddsTrailingSeparator();
    void cancelChangesNothing();
    void maskItemsEnabling();
    void captionsDrawnMaroon();
    void workFolderTakesAWholePath();
    void openModeEnabling();
    void labelClicksFocusTheirControl();
    void hideHintAppliesAtOnce();
    void folderButtonOpensChooser();
    void hints();

private:
    // A fresh temporary folder for each test, holding the settings file.
    std::unique_ptr<QTemporaryDir> dir_;
    // The settings file the dialog writes, named to it through ZAVRO6IP_SETTINGS.
    QString file_;
    // The record handed to the dialog; the tests read the applied values back from it after the
    // dialog closes.
    TParamWork work_;
    std::unique_ptr<TDialogConfig> dialog_;
};

// The environment variable is set before the dialog is built, and hints are switched back on
// because some tests turn them off for the whole application.
void DialogConfigTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    file_ = dir_->filePath("settings.ini");
    qputenv("ZAVRO6IP_SETTINGS", file_.toLocal8Bit());
    work_ = Defaults();
    dialog_ = std::make_unique<TDialogConfig>(work_);
    ui::SetApplicationHintsEnabled(true);
}

// Destroying the dialog here means the next test's init builds a new one against a new record.
void DialogConfigTest::cleanup() { dialog_.reset(); }

void DialogConfigTest::showsTheRecord() {
    TDialogConfig& d = *dialog_;
    QCOMPARE(d.windowTitle(), QString("Параметры работы"));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(!d.CB_HideHint->isChecked());
    QCOMPARE(d.ME_PortTM->text(), QString("0"));
    QCOMPARE(d.E_OwfsAdapter->text(), QString());
    QVERIFY(d.RB_OpenNormal->isChecked());
    QVERIFY(!d.E_SavePath->isEnabled());
    QCOMPARE(d.E_SavePath->text(), QString("/opt/zavro/"));
    QVERIFY(d.CB_SaveMask->isChecked());
    QCOMPARE(d.E_MaskPref->text(), QString("GSM4"));
    QCOMPARE(d.E_MaskDelimiter[0]->text(), QString("_"));
    // Element n starts on choice n + 1; column 0 of each row is the "Пусто" choice.
    for (int n = 0; n < 4; ++n) QVERIFY(d.RB_Mask[n][n + 1]->isChecked());
    // The example joins the prefix, delimiter "_" and the element samples, then ends in ".ini".
    QCOMPARE(d.ST_Example->text(), QString("GSM4_ПСЕВДОНИМN_AAAABBBBCCCC.ini"));
    // When the dialog opens, focus sits on the cancel button.
    QCOMPARE(d.focusWidget(), d.B_Cancel);
    QCOMPARE(d.GB_SaveMask->CaptionColor(), ui::Maroon());
    // The folder button shows its picture alone.
    QCOMPARE(d.B_SavePath->text(), QString());
    QVERIFY(!d.B_SavePath->icon().isNull());
}

void DialogConfigTest::maskEditFilter_data() {
    QTest::addColumn<int>("edit"); // 0 prefix, 1 suffix, 2..4 delimiters
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Each of these characters is refused in the prefix.
    for (const char* bad : {"\"", "*", "/", ":", "<", ">", "?", "\\", "|"})
        QTest::addRow("prefix %s refused", bad) << 0 << QString(bad) << false;
    QTest::newRow("prefix Cyrillic") << 0 << "Ж" << true;
    QTest::newRow("prefix blank") << 0 << " " << true;
    // A character with no representation in the code page is refused.
    QTest::newRow("prefix no code page") << 0 << "中" << false;
    QTest::newRow("suffix ?") << 1 << "?" << false;
    QTest::newRow("suffix Ё") << 1 << "Ё" << true;
    QTest::newRow("delimiter -") << 2 << "-" << true;
    QTest::newRow("delimiter |") << 3 << "|" << false;
    QTest::newRow("delimiter .") << 4 << "." << true;
}

void DialogConfigTest::maskEditFilter() {
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Index 0 is the prefix, 1 the suffix, and 2 to 4 are delimiters 0 to 2.
    QLineEdit* e = edit == 0 ? d.E_MaskPref : edit == 1 ? d.E_MaskSuff : d.E_MaskDelimiter[edit - 2];
    e->setFocus();
    e->clear();
    TypeChar(e, typed);
    // The edit was cleared first, so a refused character leaves it empty.
    QCOMPARE(e->text(), accepted ? typed : QString());
}

void DialogConfigTest::exampleFollowsControls() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.E_MaskPref->setFocus();
    // End moves the cursor after "GSM4", so 'X' is appended.
    QTest::keyClick(d.E_MaskPref, Qt::Key_End);
    QTest::keyClick(d.E_MaskPref, 'X');
    QCOMPARE(d.ST_Example->text(), QString("GSM4X_ПСЕВДОНИМN_AAAABBBBCCCC.ini"));
    // Setting element 2 to "Пусто" drops "ПСЕВДОНИМN_", so "GSM4X_ПСЕВДОНИМN_AAAABBBBCCCC.ini"
    // becomes "GSM4X_AAAABBBBCCCC.ini" with a single "_", the one delimiter 0 changes next.
    Tick(d.RB_Mask[1][0]); // element 2: "Пусто"
    QCOMPARE(d.ST_Example->text(), QString("GSM4X_AAAABBBBCCCC.ini"));
    d.E_MaskDelimiter[0]->setFocus();
    d.E_MaskDelimiter[0]->selectAll();
    QTest::keyClick(d.E_MaskDelimiter[0], '-');
    QCOMPARE(d.ST_Example->text(), QString("GSM4X-AAAABBBBCCCC.ini"));
    // A delimiter holds one typed character.
    QTest::keyClick(d.E_MaskDelimiter[0], '+');
    QCOMPARE(d.E_MaskDelimiter[0]->text(), QString("-"));
    // A prefix holds ten.
    d.E_MaskPref->setFocus();
    // "GSM4X" already takes 5 of the 10 characters, so only "abcde" of the typed letters is kept.
    QTest::keyClicks(d.E_MaskPref, "abcdefghij");
    QCOMPARE(d.E_MaskPref->text(), QString("GSM4Xabcde"));
}

void DialogConfigTest::portEdit() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ME_PortTM->setFocus();
    d.ME_PortTM->clear();
    // The letter is refused, so "1a2" gives "12"; of "34" only "3" fits within the 3-character
    // limit.
    QTest::keyClicks(d.ME_PortTM, "1a2");
    QCOMPARE(d.ME_PortTM->text(), QString("12"));
    QTest::keyClicks(d.ME_PortTM, "34");
    QCOMPARE(d.ME_PortTM->text(), QString("123")); // at most 3 characters
    d.ME_PortTM->clear();
    // Text inserted at once, as a paste is, loses its refused characters too, and the cursor ends
    // after the kept text, at position 2.
    d.ME_PortTM->insert("12a"); // as a paste does
    QCOMPARE(d.ME_PortTM->text(), QString("12"));
    QCOMPARE(d.ME_PortTM->cursorPosition(), 2);
    // Neither the port edit nor its label has a help context.
    QCOMPARE(ui::HelpContext(d.ME_PortTM), 0);
    QCOMPARE(ui::HelpContext(d.L_PortTM), 0);
}

void DialogConfigTest::applyStoresEverything() {
    TDialogConfig& d = *dialog_;
    int reopened = -1;
    std::string reopenedAdapter;
    // On OK the dialog calls this with the new port and adapter; the test records them.
    d.ReopenKeyReader = [&](std::int32_t port, const std::string& adapter) {
        reopened = port;
        reopenedAdapter = adapter;
    };
    // The steps are queued so that they run inside ShowModal's event loop.
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        Tick(d.CB_HideHint);
        d.ME_PortTM->setFocus();
        d.ME_PortTM->selectAll();
        QTest::keyClicks(d.ME_PortTM, "102");
        // Clicking the label puts focus on the adapter edit.
        QTest::mouseClick(d.L_OwfsAdapter, Qt::LeftButton);
        QCOMPARE(d.focusWidget(), d.E_OwfsAdapter);
        // The blanks around the address are trimmed, both when stored and when passed to
        // ReopenKeyReader.
        QTest::keyClicks(d.E_OwfsAdapter, " 127.0.0.1:4304 ");
        Tick(d.RB_OpenList);
        // The path is set without a trailing separator; on OK it is stored with "/" appended.
        d.E_SavePath->setText(dir_->path());
        // Choice 4 of element 0 is read back as MaskIdent1 == 4.
        Tick(d.RB_Mask[0][4]);
        d.E_MaskSuff->setFocus();
        TypeText(d.E_MaskSuff, "копия");
        // The box starts checked, so this click turns mask saving off, which gives MaskMode false
        // and a disabled mask group when the dialog is shown again.
        Tick(d.CB_SaveMask);
        QTest::mouseClick(d.L_HistoryName, Qt::LeftButton);
        TypeText(d.E_HistoryName, "Иван Петров");
        QTest::mouseClick(d.L_HistoryEmail, Qt::LeftButton);
        TypeText(d.E_HistoryEmail, "ivan@office");
        QTest::mouseClick(d.B_OK, Qt::LeftButton);
    });
    QCOMPARE(d.ShowModal(), int(ui::mrOk));
    QCOMPARE(work_.HistoryName, std::string("Иван Петров"));
    QCOMPARE(work_.HistoryEmail, std::string("ivan@office"));
    QVERIFY(work_.KeepHistory);
    QCOMPARE(reopened, 102);
    QCOMPARE(reopenedAdapter, std::string("127.0.0.1:4304"));
    QCOMPARE(work_.PortTM, 102);
    QCOMPARE(work_.OwfsAdapter, std::string("127.0.0.1:4304"));
    QVERIFY(work_.HideHint);
    // Applying HideHint also switches hints off for the whole application.
    QVERIFY(!ui::ApplicationHintsEnabled());
    QVERIFY(work_.ListModeOpenSave);
    QCOMPARE(QString::fromStdString(work_.ListPathSave), dir_->path() + "/");
    QVERIFY(!work_.MaskMode);
    QCOMPARE(int(work_.MaskIdent1), 4);
    QCOMPARE(work_.MaskSuff, std::string("копия"));

    // Stored: a restart reads the same.
    TParamWork restarted;
    // Reads the file named by ZAVRO6IP_SETTINGS, which OK has just written.
    LoadWorkSettings(restarted);
    QVERIFY(restarted.HideHint);
    QCOMPARE(restarted.PortTM, 102);
    QCOMPARE(restarted.OwfsAdapter, std::string("127.0.0.1:4304"));
    QCOMPARE(restarted.ListPathSave, work_.ListPathSave);
    QVERIFY(!restarted.MaskMode);
    QCOMPARE(int(restarted.MaskIdent1), 4);
    QCOMPARE(restarted.MaskSuff, std::string("копия"));

    // Shown again: the box is on.
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.CB_HideHint->isChecked());
    QCOMPARE(d.E_OwfsAdapter->text(), QString("127.0.0.1:4304"));
    QVERIFY(!d.GB_SaveMask->isEnabled());
}

void DialogConfigTest::applyAddsTrailingSeparator_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("portStored");
    // The port text is stored as a number: "7" gives 7, while an empty text or "0" gives 0.
    QTest::newRow("added") << "/srv/Work" << "/srv/Work/" << "7" << 7;
    QTest::newRow("kept") << "/srv/Work/" << "/srv/Work/" << "" << 0;
    // An empty folder is stored as "/".
    QTest::newRow("empty") << "" << "/" << "0" << 0;
}

void DialogConfigTest::applyAddsTrailingSeparator() {
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QFETCH(QString, port);
    QFETCH(int, portStored);
    TDialogConfig& d = *dialog_;
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.E_SavePath->setText(path);
        d.ME_PortTM->setText(port);
        // Focus starts on the cancel button, where Return would press that button; moving focus
        // away lets Return reach the default button.
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab); // off "Отказаться"
        d.ME_PortTM->setFocus();
        QTest::keyClick(d.ME_PortTM, Qt::Key_Return); // the default button
    });
    QCOMPARE(d.ShowModal(), int(ui::mrOk));
    QCOMPARE(QString::fromStdString(work_.ListPathSave), stored);
    QCOMPARE(work_.PortTM, portStored);
    // Reads the settings file directly, to see that the key itself holds the path with its
    // separator.
    QSettings raw(file_, QSettings::IniFormat);
    QCOMPARE(raw.value("ListPathSave").toString(), stored);
}

void DialogConfigTest::cancelChangesNothing() {
    TDialogConfig& d = *dialog_;
    bool reopened = false;
    d.ReopenKeyReader = [&](std::int32_t, const std::string&) { reopened = true; };
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.E_MaskPref->setFocus();
        QTest::keyClicks(d.E_MaskPref, "Z");
        Tick(d.RB_OpenList);
        // Escape cancels: the record keeps its prefix and open mode, the reopen callback is not
        // called, and no settings file is written.
        QTest::keyClick(d.E_MaskPref, Qt::Key_Escape);
    });
    QCOMPARE(d.ShowModal(), int(ui::mrCancel));
    QCOMPARE(work_.MaskPref, std::string("GSM4"));
    QVERIFY(!work_.ListModeOpenSave);
    QVERIFY(!reopened);
    QVERIFY(!QFile::exists(file_));
    // The close box cancels too; showing again restores the controls.
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.E_MaskPref->text(), QString("GSM4"));
        QVERIFY(d.RB_OpenNormal->isChecked());
        d.windowHandle()->close();
    });
    QCOMPARE(d.ShowModal(), int(ui::mrCancel));
}

void DialogConfigTest::maskItemsEnabling() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Turning mask saving off disables the group, its edits, the radio buttons and the example,
    // and draws every caption in gray.
    Tick(d.CB_SaveMask);
    QVERIFY(!d.CB_SaveMask->isChecked());
    QVERIFY(!d.GB_SaveMask->isEnabled());
    QVERIFY(!d.E_MaskPref->isEnabled());
    QVERIFY(!d.RB_Mask[2][3]->isEnabled());
    QVERIFY(!d.ST_Example->isEnabled());
    QCOMPARE(d.GB_SaveMask->CaptionColor(), ui::Gray());
    for (auto* g : d.GB_Mask) QCOMPARE(g->CaptionColor(), ui::Gray());
    // Space on the focused check box turns mask saving back on.
    QTest::keyClick(d.CB_SaveMask, Qt::Key_Space);
    QVERIFY(d.CB_SaveMask->isChecked());
    QVERIFY(d.E_MaskDelimiter[2]->isEnabled());
    for (auto* g : d.GB_Mask) QCOMPARE(g->CaptionColor(), ui::Maroon());
}

namespace {

// Whether the title of a group box is drawn in a colour: the darkest pixel
// of the title's strip has that colour's hue (anti-aliasing may leave no
// pixel of exactly that colour).
bool TitleDrawnIn(QGroupBox* box, const QColor& colour) {
    // Only the top font-height-plus-4 rows of the rendered box are scanned, where the title is
    // drawn.
    const QImage image = box->grab().toImage();
    // Starting from white, any darker pixel replaces it; a strip with nothing darker stays white.
    QColor darkest = Qt::white;
    for (int y = 0; y < box->fontMetrics().height() + 4 && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < darkest.lightness()) darkest = image.pixelColor(x, y);
    // Anti-aliased text rarely has exactly the nominal colour, so each channel may differ by up to
    // 24.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
    return near(darkest.red(), colour.red()) && near(darkest.green(), colour.green()) &&
           near(darkest.blue(), colour.blue());
}

} // namespace

void DialogConfigTest::captionsDrawnMaroon() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Makes sure mask saving is on before the maroon check, whatever its state at the start.
    if (!d.CB_SaveMask->isChecked()) Tick(d.CB_SaveMask);
    QVERIFY(TitleDrawnIn(d.GB_SaveMask, ui::Maroon()));
    for (auto* g : d.GB_Mask) QVERIFY(TitleDrawnIn(g, ui::Maroon()));
    Tick(d.CB_SaveMask);
    // With the group disabled, the titles are gray, so their darkest pixel no longer matches
    // maroon.
    QVERIFY(!TitleDrawnIn(d.GB_SaveMask, ui::Maroon()));
    for (auto* g : d.GB_Mask) QVERIFY(!TitleDrawnIn(g, ui::Maroon()));
}

// The work folder is the program's own setting: it takes a whole path.
void DialogConfigTest::workFolderTakesAWholePath() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    Tick(d.RB_OpenList);
    d.E_SavePath->setFocus();
    d.E_SavePath->selectAll();
    // The path is typed one key at a time and must be kept in full, unlike the mask edits, which
    // have length limits.
    const QString path = QStringLiteral("/home/installer/sites/warehouse-on-the-river/configurations");
    QTest::keyClicks(d.E_SavePath, path);
    QCOMPARE(d.E_SavePath->text(), path);
    // The edit must be wide enough to show at least the path's first folders.
    QVERIFY(d.E_SavePath->fontMetrics().horizontalAdvance(QStringLiteral("/home/installer/sites/")) <
            d.E_SavePath->width());
}

void DialogConfigTest::openModeEnabling() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // In the normal open mode, even the label of the save folder is disabled.
    QVERIFY(!d.L_SavePath->isEnabled());
    Tick(d.RB_OpenList);
    QVERIFY(d.L_SavePath->isEnabled());
    QVERIFY(d.E_SavePath->isEnabled());
    QVERIFY(d.B_SavePath->isEnabled());
    Tick(d.RB_OpenNormal);
    QVERIFY(!d.E_SavePath->isEnabled());
    QVERIFY(!d.B_SavePath->isEnabled());
}

void DialogConfigTest::labelClicksFocusTheirControl() {
    TDialogConfig& d = *dialog_;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.L_PortTM, Qt::LeftButton);
    QCOMPARE(d.focusWidget(), d.ME_PortTM);
    // The focused edit is painted in FocusYellow; when focus leaves, it goes back to WindowColor.
    QCOMPARE(ui::ControlColor(d.ME_PortTM), ui::FocusYellow());
    QTest::mouseClick(d.L_MaskDelimiter[1], Qt::LeftButton);
    QCOMPARE(d.focusWidget(), d.E_MaskDelimiter[1]);
    QCOMPARE(ui::ControlColor(d.ME_PortTM), ui::WindowColor());
    // The open-mode label focuses whichever of its radio buttons is checked: RB_OpenNormal here,
    // RB_OpenList after the tick below.
    QTest::mouseClick(d.L_OpenMode, Qt::LeftButton);
    QCOMPARE(d.focusWidget(), d.RB_OpenNormal);
    // A disabled control is not focused by its label.
    QTest::mouseClick(d.L_SavePath, Qt::LeftButton);
    QCOMPARE(d.focusWidget(), d.RB_OpenNormal);
    Tick(d.RB_OpenList);
    QTest::mouseClick(d.L_OpenMode, Qt::LeftButton);
    QCOMPARE(d.focusWidget(), d.RB_OpenList);
    QTest::mouseClick(d.L_SavePath, Qt::LeftButton);
    QCOMPARE(d.focusWidget(), d.E_SavePath);
}

void DialogConfigTest::hideHintAppliesAtOnce() {
    TDialogConfig& d = *dialog_;
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        Tick(d.CB_HideHint);
        // Hints are switched off as soon as the box is ticked, before any OK.
        QVERIFY(!ui::ApplicationHintsEnabled());
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(d.ShowModal(), int(ui::mrCancel));
    // "Отказаться" does not undo the switch, and the record is unchanged.
    QVERIFY(!ui::ApplicationHintsEnabled());
    QVERIFY(!work_.HideHint);
}

void DialogConfigTest::folderButtonOpensChooser() {
    // Work is the only sub-folder of the volume, so Right and then Down in the chooser select it.
    QDir(dir_->path()).mkpath("Work");
    TFormSelectPathTree chooser(std::make_shared<FakeVolumeSource>(
        std::vector<Volume>{{dir_->path().toStdString(), VolumeKind::Fixed}}));
    TDialogConfig& d = *dialog_;
    // The dialog opens this chooser from its folder button; the chooser lives on this test's stack
    // until the test ends.
    d.SetFolderChooser(&chooser);
    QString given;
    QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        Tick(d.RB_OpenList);
        // The chooser's steps are queued before the button click, so they run inside the modal
        // loop that the click starts; the click returns only after the chooser has closed.
        QTimer::singleShot(0, &chooser, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&chooser));
            given = chooser.ResultPath;
            QTreeWidgetItem* drive = chooser.TV_Path->topLevelItem(0);
            chooser.TV_Path->setFocus();
            chooser.TV_Path->setCurrentItem(drive);
            QTest::keyClick(chooser.TV_Path, Qt::Key_Right);
            QTest::keyClick(chooser.TV_Path, Qt::Key_Down);
            QTest::mouseClick(chooser.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(d.B_SavePath, Qt::LeftButton);
        // The chosen folder arrives in the edit with its trailing separator.
        QCOMPARE(d.E_SavePath->text(), dir_->path() + "/Work/");
        // Focus may return to the edit only after further events, so the comparison is retried
        // until it holds.
        QTRY_COMPARE(d.focusWidget(), d.E_SavePath);
        QTest::mouseClick(d.B_OK, Qt::LeftButton);
    });
    QCOMPARE(d.ShowModal(), int(ui::mrOk));
    QCOMPARE(given, QString("/opt/zavro/"));
    QCOMPARE(QString::fromStdString(work_.ListPathSave), dir_->path() + "/Work/");
}

void DialogConfigTest::hints() {
    TDialogConfig& d = *dialog_;
    // Each help context is checked against a fixed number, so renumbering a control in the dialog
    // means changing its number here as well.
    QCOMPARE(ui::HelpContext(&d), 2000);
    QCOMPARE(ui::HelpContext(d.CB_HideHint), 2001);
    QCOMPARE(d.CB_HideHint->toolTip(), QString("Скрывает всплывающие подсказки"));
    QCOMPARE(ui::HelpContext(d.L_OpenMode), 2002);
    QCOMPARE(ui::HelpContext(d.E_SavePath), 2005);
    QCOMPARE(ui::HelpContext(d.B_SavePath), 2006);
    QCOMPARE(ui::HelpContext(d.GB_SaveMask), 2100);
    QCOMPARE(ui::HelpContext(d.E_MaskDelimiter[2]), 2114);
    QCOMPARE(ui::HelpContext(d.GB_Mask[3]), 2120);
    QCOMPARE(ui::HelpContext(d.RB_Mask[3][2]), 2123);
    QCOMPARE(ui::HelpContext(d.ST_Example), 2130);
}

QTEST_MAIN(DialogConfigTest)
#include "test_dialog_config.moc"
