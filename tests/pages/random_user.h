// A random user of the main window: seeded sequences of what a user does,
// drawn from a table that covers every kind of control on every page
// (typing, pasting, dropping, the wheel, boxes and radio buttons, lists,
// up-downs pressed and held, track bars, grid cells edited and committed,
// cancelled or left open, the pop-up lists, the pages' buttons, page
// switches, undo, redo, saving, a close answered "Отмена"), and what the
// window must hold to after each: the caption's "*" shown exactly when
// UnLoad of every page gives a text other than the unchanged one, the
// close question asked exactly then, the screen what Redraw of that text
// shows, and every step undone and redone.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "format/reader.h"
#include "format/writer.h"
#include "model/device.h"
#include "app/document_fixture.h"
#include "pages/fixed_point.h"
#include "pages/page_window.h"
#include "pages/user_input.h"
#include "ui/change_tracker.h"
#include "ui/document_ops.h"
#include "ui/mainwindow.h"
#include "validation/validation.h"
#include "widgets/glyphs.h"
#include "widgets/held_editor.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"
#include "widgets/row_layout.h"

namespace random_user {

using namespace zavro;
using namespace zavro::ui;

using user_input::Settle;

// What the screen shows of every page: the text of each edit, the state of
// each box and radio button, the item of each list, the position of each
// bar and the texts of each grid's cells, by control name.
inline std::map<std::string, std::string> Screen(const TFormMain& f) {
    std::map<std::string, std::string> shown;
    for (int p = 0; p < kEditorPageCount; ++p) {
        QWidget* tab = f.Tab(static_cast<PageId>(p));
        for (QWidget* w : tab->findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString();
            if (name.empty() || dynamic_cast<THeldEditor*>(w) != nullptr) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (w->parentWidget() != nullptr && qobject_cast<QComboBox*>(w->parentWidget())) continue;
                shown[name] = e->text().toStdString();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b != nullptr && b->isCheckable()) {
                shown[name] = b->isChecked() ? "on" : "off";
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                shown[name] = std::to_string(c->currentIndex());
            } else if (auto* s = qobject_cast<QSlider*>(w)) {
                shown[name] = std::to_string(s->value());
            } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
                for (int r = 0; r < g->rowCount(); ++r)
                    for (int c = 0; c < g->columnCount(); ++c)
                        if (const QTableWidgetItem* item = g->item(r, c))
                            shown[name + "[" + std::to_string(r) + "," + std::to_string(c) + "]"] =
                                item->text().toStdString();
            }
        }
    }
    return shown;
}

// A number typed with leading zeros, or left empty, is the number stored;
// the file keeps no blanks or tabs around a text.
inline bool SameShown(std::string a, std::string b) {
    if (a == b) return true;
    const auto trim = [](std::string& s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        s.erase(0, std::min(s.size(), s.find_first_not_of(" \t")));
    };
    trim(a);
    trim(b);
    if (a == b) return true;
    const auto digits = [](const std::string& s) {
        return s.size() < 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(a) || !digits(b)) return false;
    return (a.empty() ? 0 : std::stoi(a)) == (b.empty() ? 0 : std::stoi(b));
}

// The configurations a sequence starts from: the defaults, a full one, or
// a random text as the pages store it.
inline std::string StartText(std::uint32_t seed) {
    T_Command_DEVICE d;
    if (seed % 3 == 0) {
        d.SetDefaults();
        d.Set_FileKey("key");
    } else if (seed % 3 == 1) {
        d.SetDefaults();
        d.Set_FileKey("key");
        for (int k = 1; k <= 250; k += 7) {
            d.Set_KeyName(k, "user" + std::to_string(k));
            d.Set_KeyCode(k, "0A" + std::to_string(1000000000 + k));
        }
        for (int i = 1; i <= 9; i += 2) {
            d.Set_SmsPhone(i, "+7900123456" + std::to_string(i));
            d.Set_GsmPhone(i, "+7900323456" + std::to_string(i));
        }
        d.Set_BalancePhone(1, "*100#");
        d.Set_ShleifType(2, 1);
    } else {
        fixed_point::Open(fixed_point::RandomText(seed), d);
    }
    return ConfigurationText(d);
}

class User {
public:
    User(pages_test::PageWindow& window, std::uint32_t seed) : w_(window), f_(*window.f), rng_(seed), seed_(seed) {
        // The windows a button opens: the file chooser of a save gets a new
        // file's name, a validation report "Установить "по-умолчанию"" when
        // it offers it, a confirmation Enter; any other window is closed.
        modal_.setInterval(15);
        QObject::connect(&modal_, &QTimer::timeout, [this] { AnswerModal(); });
        modal_.start();
    }

    // Runs one sequence; the failures found (empty: none).
    std::vector<std::string> Run(int actions) {
        Open();
        for (int i = 0; i < actions && failures_.empty(); ++i) {
            Act();
            Settle();
            Check(i % 5 == 4);
        }
        if (failures_.empty()) UndoRedoAll();
        CloseHeldEditors(&f_, false);
        return failures_;
    }

    const std::vector<std::string>& Log() const { return log_; }

private:
    int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    void Fail(const std::string& what) {
        std::string steps;
        for (const std::string& s : log_) steps += "\n    " + s;
        failures_.push_back("seed " + std::to_string(seed_) + ": " + what + "\n  after:" + steps);
    }

    void Open() {
        CloseHeldEditors(&f_, false);
        const std::string text = StartText(seed_);
        f_.SetMemoText(text);
        f_.Documents()->LoadFormFromFile(*f_.WorkDevice(), "");
        f_.Changes()->Start();
        f_.show();
        f_.activateWindow();
        if (!QTest::qWaitForWindowActive(&f_)) Fail("the window is not active");
        Settle();
        opened_ = f_.Changes()->ShownText();
        unchanged_ = opened_;
        if (f_.Changes()->Marked()) Fail("marked right after opening");
    }

    // Each window is answered from a timer of its own, so that a window it
    // opens in turn (the file chooser's questions) is answered meanwhile.
    void AnswerModal() {
        QWidget* m = QApplication::activeModalWidget();
        if (m == nullptr || !m->isVisible() || std::find(busy_.begin(), busy_.end(), m) != busy_.end()) return;
        busy_.push_back(m);
        QPointer<QWidget> window(m);
        QTimer::singleShot(0, m, [this, window, m] {
            if (window != nullptr && window->isVisible()) Answer(window);
            busy_.erase(std::remove(busy_.begin(), busy_.end(), m), busy_.end());
        });
    }

    void Answer(QWidget* m) {
        if (auto* name = m->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            if (++fileTries_ > 3) return QTest::keyClick(m, Qt::Key_Escape); // the chooser keeps refusing
            saved_ = folder_.filePath(QStringLiteral("saved%1.ini").arg(++saves_));
            name->setFocus();
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Delete);
            ::TypeText(name, saved_);
            QTest::keyClick(name, Qt::Key_Return);
            if (m->isVisible() && QApplication::activeModalWidget() == m) QTest::keyClick(name, Qt::Key_Return);
        } else if (auto* error = qobject_cast<TFormErrorMessage*>(m)) {
            if (error->B_Default->isVisible()) QTest::keyClick(error->B_Default, Qt::Key_Space);
            else QTest::keyClick(m, Qt::Key_Escape);
        } else if (qobject_cast<TFormOkMessage*>(m) != nullptr && qobject_cast<TFormSaveQuestion*>(m) == nullptr) {
            QTest::keyClick(m, Qt::Key_Return);
        } else if (qobject_cast<QMessageBox*>(m) != nullptr) {
            QTest::keyClick(m, Qt::Key_Return); // the chooser's own questions: go on
        } else {
            QTest::keyClick(m, Qt::Key_Escape);
        }
    }

    // ---- The controls a page offers ----
    template <class T> std::vector<T*> Controls(PageId page, const std::function<bool(T*)>& more = {}) {
        std::vector<T*> found;
        QWidget* tab = f_.Tab(page);
        for (T* c : tab->findChildren<T*>()) {
            if (c->objectName().isEmpty() || !c->isEnabled() || !c->isVisibleTo(tab)) continue;
            if (dynamic_cast<THeldEditor*>(static_cast<QWidget*>(c)) != nullptr) continue;
            if (c->parentWidget() != nullptr && qobject_cast<QComboBox*>(c->parentWidget())) continue;
            if (more && !more(c)) continue;
            found.push_back(c);
        }
        return found;
    }
    template <class T> T* Any(const std::vector<T*>& v) { return v.empty() ? nullptr : v[static_cast<std::size_t>(Pick(static_cast<int>(v.size())))]; }

    void Show(PageId page, QWidget* control) { f_.GotoItem(f_.Tab(page), control); }

    QString Typed() {
        static const QString chars = QStringLiteral("0123456789abzАБя .,-*#+");
        QString s;
        const int n = 1 + Pick(4);
        for (int i = 0; i < n; ++i) s += chars.at(Pick(static_cast<int>(chars.size())));
        return s;
    }

    void Note(const std::string& what, const QWidget* w = nullptr) {
        log_.push_back(w != nullptr ? what + " " + w->objectName().toStdString() : what);
    }

    // ---- The actions ----
    void Act() {
        const auto page = static_cast<PageId>(Pick(kEditorPageCount));
        // What is left in hand is often what the window is closed with.
        if (!HandFree() && Chance(25)) return TryClose();
        switch (Pick(17)) {
        case 0: case 1: return TypeInEdit(page);
        case 2: return PasteOrDrop(page);
        case 3: return ClickBox(page);
        case 4: return ChooseInList(page);
        case 5: return UpDown(page);
        case 6: return TrackBar(page);
        case 7: case 8: return EditCell(page);
        case 9: return PageButton(page);
        case 10: Show(page, nullptr); return Note("page " + std::to_string(static_cast<int>(page)));
        case 11: case 12: return Key(Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z");
        case 13: return Key(Chance(50) ? Qt::Key_Y : Qt::Key_Z,
                            Chance(50) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier, "redo");
        case 14: return Save();
        case 15: return TryClose();
        default: return Wheels(page);
        }
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods, const char* what) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &f_, key, mods);
        Note(what);
    }

    std::vector<QLineEdit*> Edits(PageId page) {
        return Controls<QLineEdit>(page, [](QLineEdit* e) { return !e->isReadOnly(); });
    }

    void TypeInEdit(PageId page) {
        QLineEdit* e = Any(Edits(page));
        if (e == nullptr) return;
        Show(page, e);
        if (Chance(50)) e->selectAll();
        else QTest::keyClick(e, Qt::Key_End);
        const QString typed = Typed();
        ::TypeText(e, typed);
        if (Chance(30)) QTest::keyClick(e, Qt::Key_Backspace);
        const int leave = Pick(3); // Tab, Enter or left with the typing in it
        if (leave == 0) QTest::keyClick(e, Qt::Key_Tab);
        else if (leave == 1) QTest::keyClick(e, Qt::Key_Return);
        Note("type '" + typed.toStdString() + (leave == 2 ? "' (left)" : "'"), e);
    }

    void PasteOrDrop(PageId page) {
        QLineEdit* e = Any(Edits(page));
        if (e == nullptr) return;
        const QString text = Typed();
        if (Chance(50)) {
            Show(page, e);
            QApplication::clipboard()->setText(text);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            if (Chance(50)) QTest::keyClick(e, Qt::Key_Tab);
            Note("paste '" + text.toStdString() + "'", e);
        } else {
            Show(page, nullptr);
            f_.setFocus();
            user_input::DropText(e, text, QPoint(e->width() - 3, e->height() / 2));
            Note("drop '" + text.toStdString() + "'", e);
        }
    }

    void ClickBox(PageId page) {
        QAbstractButton* b = Any(Controls<QAbstractButton>(page, [](QAbstractButton* b) {
            return qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr;
        }));
        if (b == nullptr) return;
        Show(page, nullptr);
        if (Chance(50)) {
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            Note("click", b);
        } else {
            Show(page, b);
            QTest::keyClick(b, Qt::Key_Space);
            Note("space", b);
        }
    }

    void ChooseInList(PageId page) {
        QComboBox* c = Any(Controls<QComboBox>(page));
        if (c == nullptr) return;
        Show(page, c);
        const Qt::Key key = Chance(50) ? Qt::Key_Down : Qt::Key_Up;
        QTest::keyClick(c, key);
        Note(key == Qt::Key_Down ? "list down" : "list up", c);
    }

    void UpDown(PageId page) {
        TUpDown* u = Any(Controls<TUpDown>(page));
        if (u == nullptr || u->Associate() == nullptr || !u->Associate()->isEnabled()) return;
        QLineEdit* e = u->Associate();
        Show(page, e);
        const int how = Pick(4);
        const QPoint arrow(u->width() / 2, Chance(50) ? 3 : u->height() - 3);
        if (how == 0) {
            QTest::mouseClick(u, Qt::LeftButton, {}, arrow);
            Note("up-down click", u);
        } else if (how == 1) {
            QTest::keyClick(e, Chance(50) ? Qt::Key_Up : Qt::Key_Down);
            Note("up-down key", u);
        } else if (how == 2) {
            user_input::HoldKey(e, Chance(50) ? Qt::Key_Up : Qt::Key_Down, 1 + Pick(8));
            Note("up-down key held", u);
        } else {
            QTest::mousePress(u, Qt::LeftButton, {}, arrow);
            QTest::qWait(Chance(80) ? 20 : 480);
            QTest::mouseRelease(u, Qt::LeftButton, {}, arrow);
            Note("up-down mouse held", u);
        }
    }

    void TrackBar(PageId page) {
        QSlider* s = Any(Controls<QSlider>(page));
        if (s == nullptr) return;
        Show(page, s);
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[Pick(5)];
        QTest::keyClick(s, key);
        Note("bar key", s);
    }

    void Wheels(PageId page) {
        std::vector<QWidget*> turning;
        for (QComboBox* c : Controls<QComboBox>(page)) turning.push_back(c);
        for (QSlider* s : Controls<QSlider>(page)) turning.push_back(s);
        for (TUpDown* u : Controls<TUpDown>(page)) turning.push_back(u);
        QWidget* w = Any(turning);
        if (w == nullptr) return;
        const bool focused = Chance(60);
        auto* u = qobject_cast<TUpDown*>(w);
        QWidget* focus = u != nullptr ? static_cast<QWidget*>(u->Associate()) : w;
        if (focus == nullptr) return;
        if (focused) Show(page, focus);
        else {
            Show(page, nullptr);
            f_.setFocus();
        }
        user_input::Wheel(Chance(50) || u == nullptr ? w : focus, Chance(50) ? 1 : -1);
        Note(focused ? "wheel (focused)" : "wheel (not focused)", w);
    }

    void EditCell(PageId page) {
        QTableWidget* g = Any(Controls<QTableWidget>(page));
        if (g == nullptr || g->rowCount() < 2 || g->columnCount() < 1) return;
        const bool oneCell = g->rowCount() == 1 || g->objectName() == QStringLiteral("SG_Indic_Sirena_Parts");
        const int row = oneCell ? 0 : 1 + Pick(std::min(g->rowCount() - 1, 12));
        const int column = oneCell ? 0 : 1 + Pick(std::max(1, g->columnCount() - 1));
        if (!f_.GotoItem(f_.Tab(page)->objectName().toStdString(), g->objectName().toStdString(), row, column)) return;
        QTest::keyClick(g, Qt::Key_Return);
        QWidget* editor = QApplication::focusWidget();
        std::string what = "cell " + std::to_string(row) + "," + std::to_string(column);
        if (editor == nullptr || editor == g) return Note(what + " (no editor)", g);
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            const QString typed = Typed();
            ::TypeText(e, typed);
            what += " typed '" + typed.toStdString() + "'";
        } else if (auto* l = qobject_cast<QListWidget*>(editor)) {
            if (l->count() > 0) l->setCurrentRow(Pick(l->count()));
            if (l->currentItem() != nullptr && (l->currentItem()->flags() & Qt::ItemIsUserCheckable))
                QTest::keyClick(l, Qt::Key_Space);
            what += " item " + std::to_string(l->currentRow());
        }
        const int end = Pick(3);
        if (end == 0 && QApplication::focusWidget() != nullptr) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (end == 1 && QApplication::focusWidget() != nullptr) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Note(what + (end == 0 ? " Enter" : end == 1 ? " Escape" : " (left open)"), g);
    }

    void PageButton(PageId page) {
        BitBtn* b = Any(Controls<BitBtn>(page));
        if (b == nullptr) return;
        Show(page, b);
        QTest::keyClick(b, Qt::Key_Space);
        Note("button", b);
    }

    // "Сохранить": validation's reports answered "Установить
    // "по-умолчанию"" where offered, a new file chosen; when the file has
    // been written, the unchanged point has moved.
    void Save() {
        saved_.clear();
        fileTries_ = 0;
        fixture::Push(f_.B_Save);
        Settle();
        if (!saved_.isEmpty() && QFileInfo::exists(saved_)) {
            unchanged_ = f_.Changes()->ShownText();
            Note("save");
        } else {
            Note("save refused");
        }
        f_.activateWindow();
        if (!QTest::qWaitForWindowActive(&f_)) Fail("the window is not active after saving");
    }

    // The window closed and "Отмена" answered: asked exactly when what the
    // pages show (the user's hand committed) differs from the unchanged text.
    void TryClose() {
        bool asked = false;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&asked] {
            if (auto* dlg = qobject_cast<TFormSaveQuestion*>(QApplication::activeModalWidget())) {
                asked = true;
                QTest::keyClick(dlg->BitBtnCancel, Qt::Key_Space);
            }
        });
        modal_.stop();
        answer.start();
        const bool closed = f_.close();
        answer.stop();
        modal_.start();
        // Asked or not, what the user had in hand has been committed.
        if (!HandFree()) Fail("the window was closed with an editor or typing not committed");
        const bool differs = f_.Changes()->ShownText() != unchanged_;
        Note(asked ? "close: asked" : "close: not asked");
        if (asked != differs) Fail(asked ? "the close question came with nothing changed" : "closing did not ask about a change");
        if (closed) {
            f_.show();
            Open();
        }
        f_.activateWindow();
        if (!QTest::qWaitForWindowActive(&f_)) Fail("the window is not active again");
    }

    // ---- The checks ----
    bool HandFree() const {
        if (!OpenHeldEditors(&f_).empty()) return false;
        for (QLineEdit* e : f_.findChildren<QLineEdit*>())
            if (e->isModified() && e->isVisible() && dynamic_cast<THeldEditor*>(static_cast<QWidget*>(e)) == nullptr)
                return false;
        return true;
    }

    void Check(bool redraw) {
        const std::string shown = f_.Changes()->ShownText();
        const bool differs = shown != unchanged_;
        const bool marked = f_.windowTitle().endsWith(QLatin1Char('*'));
        if (marked != differs)
            Fail(marked ? "\"*\" shown with nothing changed" : "a change shown without \"*\"");
        if (!HandFree()) return;
        if (f_.Changes()->Changed() != differs) Fail("the close decision differs from the pages' text");
        if (redraw) CheckRedraw(shown);
    }

    // Redraw of the text UnLoad gives shows what the screen showed, when
    // that text would be saved (validation, which reports a value out of
    // range before any save, passes it).
    void CheckRedraw(const std::string& shown) {
        {
            T_Command_DEVICE& work = *f_.WorkDevice();
            const T_Command_DEVICE kept = work;
            f_.UnLoad_AllQuietly();
            T_Command_DEVICE saved = work;
            work = kept;
            pages_test::AnsweringUi ui(&f_, validation::Answer::Closed);
            if (!validation::Check_All(saved, ui)) return;
        }
        const auto before = Screen(f_);
        T_Command_DEVICE& work = *f_.WorkDevice();
        const T_Command_DEVICE kept = work;
        QWidget* focus = QApplication::focusWidget();
        work.SetDefaults();
        ReadConfiguration(shown, work);
        f_.Redraw_All();
        const auto after = Screen(f_);
        work = kept;
        f_.Redraw_All();
        if (focus != nullptr) focus->setFocus();
        for (const auto& [name, text] : before) {
            const auto it = after.find(name);
            const std::string again = it != after.end() ? it->second : std::string("(none)");
            // The "=" of the GPRS page is no value of its own: Redraw ticks it
            // while both cards' servers are equal.
            if (name == "CB_GPRS_Equal") continue;
            if (!SameShown(text, again) && !HalfPhone(name, before, after)) {
                Fail("the screen shows " + name + " = '" + text + "', what would be saved shows '" + again + "'");
                return;
            }
        }
    }

    // A phone row the file keeps only whole: a type without a number comes
    // back as "not used", and a dial number of a row not used comes back
    // empty (the format's own rule; the row is only half filled in yet).
    static bool HalfPhone(const std::string& cell, const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after) {
        const std::size_t open = cell.find('[');
        if (open == std::string::npos) return false;
        const std::string grid = cell.substr(0, open);
        if (grid != "SG_SMS" && grid != "SG_SMSK" && grid != "SG_GSM") return false;
        const std::string row = cell.substr(open + 1, cell.find(',') - open - 1);
        const auto at = [&](const std::map<std::string, std::string>& m, int column) {
            const auto it = m.find(grid + "[" + row + "," + std::to_string(column) + "]");
            return it != m.end() ? it->second : std::string();
        };
        const std::string notUsed = "ТЕЛЕФОН НЕ ИСПОЛЬЗУЕТСЯ";
        return at(before, 1).empty() || at(after, 1).empty() ||
               (grid == "SG_GSM" && (at(before, 2).rfind(notUsed, 0) == 0 || at(after, 2).rfind(notUsed, 0) == 0));
    }

    void UndoRedoAll() {
        f_.Changes()->Changed(); // everything in hand committed
        const std::string last = f_.Changes()->ShownText();
        const std::size_t steps = f_.Changes()->History().UndoSteps();
        for (std::size_t i = 0; i < steps; ++i) f_.Changes()->Undo();
        if (f_.Changes()->ShownText() != opened_) {
            Fail("undoing every step does not give the opened configuration");
            return;
        }
        for (std::size_t i = 0; i < steps; ++i) f_.Changes()->Redo();
        if (f_.Changes()->ShownText() != last) Fail("redoing every step does not give the last configuration");
    }

    pages_test::PageWindow& w_;
    TFormMain& f_;
    std::mt19937 rng_;
    std::uint32_t seed_;
    QTimer modal_;
    QTemporaryDir folder_;
    QString saved_;
    int saves_ = 0;
    int fileTries_ = 0;
    std::vector<QWidget*> busy_; // windows being answered
    std::string opened_;
    std::string unchanged_;
    std::vector<std::string> log_;
    std::vector<std::string> failures_;
};

} // namespace random_user
