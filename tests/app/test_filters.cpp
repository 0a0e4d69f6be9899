// The six input filters typed into real edits: what each lets through, and
// how its change twin cleans pasted text.
#include <QLineEdit>
#include <QTest>

#include "widgets/grid/key_filters.h"

#include "typing.h"

using namespace zavro::ui;
// Registers InputFilter as a Qt metatype so a QTest data column can hold it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(zavro::ui::InputFilter)

class TestFilters : public QObject {
    Q_OBJECT
private slots:
    // Each row types a string into an edit bound to one filter; "kept" is the text that must
    // remain, in the typed order. For example, the phone filter turns "+7(912)-#*5" into
    // "+7912#*5" by dropping "(", ")" and "-".
    void typing_data() {
        QTest::addColumn<InputFilter>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("text+space: blank, letters, Cyrillic") << InputFilter::TextSpace << "Ab z9 Яя_" << "Ab z9 Яя_";
        QTest::newRow("text+space refuses Ё ё and signs") << InputFilter::TextSpace << "ЁёА-{}~+" << "А";
        QTest::newRow("text refuses blank and minus") << InputFilter::Text << "a b-c" << "abc";
        QTest::newRow("text takes Ё, ё and signs above 64") << InputFilter::Text << "Ёё{|}~№" << "Ёё{|}~№";
        QTest::newRow("phone: # * + digits") << InputFilter::PhoneNumber << "+7(912)-#*5" << "+7912#*5";
        QTest::newRow("digits") << InputFilter::Digital << "1a2 3-" << "123";
        QTest::newRow("hex") << InputFilter::Hex << "09afAFgG*" << "09afAF";
        QTest::newRow("hex and star") << InputFilter::HexAndStar << "*0fG+" << "*0f";
    }
    void typing() {
        QFETCH(InputFilter, filter);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit edit;
        BindInputFilter(&edit, filter);
        edit.show();
        TypeText(&edit, typed);
        QCOMPARE(edit.text(), kept);
        // Backspace is let through by every filter.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // Every row's kept text is non-empty, so one Backspace must remove exactly its last
        // character.
        QCOMPARE(edit.text(), kept.left(kept.size() - 1));
        // The key-level check must agree with the typed result: a character passes exactly when it
        // appears in kept. This holds because no row has a character that is both kept and
        // refused, as in "a b-c", where a, b and c pass and blank and minus do not.
        for (char32_t ch : typed.toUcs4())
            QCOMPARE(FilterKeyPress(filter, ch), kept.contains(QString::fromUcs4(&ch, 1)));
    }

    void pastedTextIsCleaned() {
        QLineEdit edit;
        BindInputFilter(&edit, InputFilter::Digital);
        // Inserted text goes through the change twin rather than the key filter: "12a3" loses its
        // letter. The cursor ends at 3, the end of the cleaned text, not at 4.
        edit.insert(QStringLiteral("12a3"));
        QCOMPARE(edit.text(), QStringLiteral("123"));
        QCOMPARE(edit.cursorPosition(), 3);
        QLineEdit phone;
        // The change twin is called directly, with no filter bound to this edit.
        EditPhoneNumber_Change(&phone); // an empty text stays empty
        QCOMPARE(phone.text(), QString());
    }
};

QTEST_MAIN(TestFilters)
#include "test_filters.moc"
