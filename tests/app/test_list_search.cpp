// The search field of list mode on a real work folder: typing filters the
// list and names what was found, Escape clears and then leaves, Enter opens
// nothing, and an iButton touched to a simulated reader is typed into the
// field and shows the panels that hold it.
#include <QLineEdit>
#include <QTreeWidget>

#include "document_fixture.h"
#include "keyreader/bus_double.h"
#include "keyreader/program_reader.h"
#include "services/work_settings.h"
#include "ui/list_search.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// A configuration of a site, changed by change.
std::string Site(std::string_view alias, const std::function<void(T_Command_DEVICE&)>& change) {
    T_Command_DEVICE d;
    d.SetDefaults();
    d.Set_DeviceName(W(alias));
    d.Set_FileKey("k");
    change(d);
    return zavro::ConfigurationText(d);
}

// The file names of the rows the list shows, in order.
QStringList ShownFiles(const QTreeWidget& view) {
    QStringList files;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        if (!view.topLevelItem(i)->isHidden()) files << view.topLevelItem(i)->text(3);
    return files;
}

QString Found(const QTreeWidget& view, const QString& file) {
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        if (view.topLevelItem(i)->text(3) == file) return view.topLevelItem(i)->text(TListSearch::kFoundColumn);
    return {};
}

} // namespace

class TestListSearch : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder_;
    std::unique_ptr<TProgram> program_;
    TFormMain* f_ = nullptr;
    QLineEdit* field_ = nullptr;

    // List mode on the folder, every row tested, the focus in the field.
    void EnterSearch() {
        ParamWork.ListModeOpenSave = true;
        ParamWork.ListPathSave = folder_.path().toStdString() + "/";
        Push(f_->B_Open);
        QTRY_VERIFY(f_->ListFileConfig->isVisible());
        QTRY_VERIFY(!f_->TimerTestListConfig->isActive());
        QTest::keyClick(f_->ListFileConfig, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field_->hasFocus());
    }

private slots:
    void initTestCase() {
        using keyreader::test::kTypedA;
        WriteBytes(folder_.filePath("bank.ini"), Site("Банк", [](T_Command_DEVICE& d) {
                       d.Set_KeyName(17, W("Иванов"));
                       d.Set_KeyCode(17, kTypedA.toStdString());
                       d.Set_KeyParts(17, PartSet{1});
                   }));
        WriteBytes(folder_.filePath("school.ini"),
                   Site("Школа", [](T_Command_DEVICE& d) { d.Set_SmsPhone(2, "+79001234567"); }));
        WriteBytes(folder_.filePath("store.ini"),
                   Site("Склад", [](T_Command_DEVICE& d) { d.Set_LanServer(1, "010,000,000,001"); }));
        WriteBytes(folder_.filePath("flat.ini"), Site("Квартира", [](T_Command_DEVICE&) {}));
        WriteBytes(folder_.filePath("shop.cry"), Container(ConfigText("Магазин"), "key", "Shop 12   "));
        program_ = Start({});
        QVERIFY(program_);
        f_ = program_->FormMain.get();
        field_ = f_->findChild<QLineEdit*>(QStringLiteral("E_ListSearch"));
        QVERIFY(field_);
    }
    void cleanupTestCase() {
        program_.reset();
        ParamWork.ListModeOpenSave = false;
    }

    void typingFilters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("found"); // of the first row shown
        QTest::newRow("key code, separators") << "766c 9637-15" << QStringList{"bank.ini"}
                                              << "Ключ №017 \"Иванов\": код";
        QTest::newRow("key name") << "иван" << QStringList{"bank.ini"} << "Ключ №017 \"Иванов\"";
        QTest::newRow("phone written otherwise") << "+7 (900) 123-45" << QStringList{"school.ini"}
                                                 << "Телефон №2, Номер телефона: +79001234567";
        QTest::newRow("address by value") << "10.0.0.1" << QStringList{"store.ini"}
                                          << "Сервер №1, адрес: 010.000.000.001";
        QTest::newRow("alias of a container") << "shop" << QStringList{"shop.cry"} << "Псевдоним: Shop 12";
        QTest::newRow("alias") << "КВАРТ" << QStringList{"flat.ini"} << "Псевдоним: Квартира";
        QTest::newRow("nothing") << "zzz" << QStringList{} << "";
    }
    void typingFilters() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, found);
        EnterSearch();
        TypeText(field_, typed);
        QTRY_COMPARE(ShownFiles(*f_->ListFileConfig), shown);
        QVERIFY(!f_->ListFileConfig->isColumnHidden(TListSearch::kFoundColumn));
        if (!shown.isEmpty()) QCOMPARE(Found(*f_->ListFileConfig, shown.first()).trimmed(), found);
        // A row shown is the one selected; with none, nothing can be opened.
        QCOMPARE(f_->B_OpenLIst->isEnabled(), !shown.isEmpty());

        // Enter opens nothing; Escape clears the search, a second one leaves.
        QTest::keyClick(field_, Qt::Key_Return);
        QVERIFY(f_->ListFileConfig->isVisible());
        QTest::keyClick(field_, Qt::Key_Escape);
        QCOMPARE(field_->text(), QString());
        QCOMPARE(ShownFiles(*f_->ListFileConfig).size(), 5);
        QVERIFY(f_->ListFileConfig->isColumnHidden(TListSearch::kFoundColumn));
        QVERIFY(f_->ListFileConfig->isVisible());
        QTest::keyClick(field_, Qt::Key_Escape);
        QVERIFY(!f_->ListFileConfig->isVisible());
        QVERIFY(!field_->isVisible());
    }

    void codesShownOnlyWhenNotHidden() {
        f_->HideKeyCodes = false;
        EnterSearch();
        TypeText(field_, QStringLiteral("766C"));
        QTRY_COMPARE(Found(*f_->ListFileConfig, "bank.ini").trimmed(),
                     "Ключ №017 \"Иванов\": код " + keyreader::test::kTypedA);
        f_->HideKeyCodes = true;
        QTest::keyClick(field_, Qt::Key_Escape);
        QTest::keyClick(field_, Qt::Key_Escape);
    }

    void touchToFind() {
        using namespace keyreader::test;
        auto state = std::make_shared<BusState>();
        ParamWork.PortTM = 101; // the reader is opened on an adapter
        keyreader::AttachKeyReader(*program_, [&](const std::string&) { return std::make_unique<SharedBus>(state); });
        EnterSearch();
        TypeText(field_, QStringLiteral("школа"));
        state->Set({RomA()});
        // The code replaces what was typed; the reader's Enter opens nothing.
        QTRY_COMPARE_WITH_TIMEOUT(field_->text(), kTypedA, 20000);
        QTRY_COMPARE(ShownFiles(*f_->ListFileConfig), QStringList{"bank.ini"});
        QTest::qWait(200);
        QVERIFY(f_->ListFileConfig->isVisible());
        QVERIFY(field_->hasFocus());
        QTest::keyClick(field_, Qt::Key_Escape);
        QTest::keyClick(field_, Qt::Key_Escape);
        QVERIFY(!f_->ListFileConfig->isVisible());
        state->Set({});
    }
};

QTEST_MAIN(TestListSearch)
#include "test_list_search.moc"
