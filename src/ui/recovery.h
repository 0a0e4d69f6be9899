// Nothing unsaved is lost: the window's working state kept in the recovery
// journal as it is made, and offered back at the next start.
//
// - After each recorded change, undo and redo, and after a pause of 2 s in
//   the typing of an edit (a state of the journal, not an undo step), the
//   working state (configuration text, the file it belongs to as opened,
//   the status kind, the time, the unchanged text) is handed to the
//   journal's writer thread; the window never waits for the disk.
// - The journal is removed whenever nothing differs from the unchanged text
//   (saved, written to the panel, undone, another file opened), and when the
//   window closes normally (no changes, or "Не сохранять"). It is never
//   removed on a crash, a signal or a failed save.
// - SIGTERM, SIGHUP and SIGINT end the program once the journal holds the
//   state as it is, typing included.
// - At start, the journals of programs no longer running are offered in the
//   window "Восстановление несохранённых изменений" before the start file
//   is opened; "Восстановить" opens the journal's file (or the defaults) and
//   puts the recovered configuration in place, changed ("*") against it.
// - A folder where no journal can be kept is said once; the program works
//   on without one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>

#include "format/recovery_journal.h"

class QLineEdit;
class QTimer;

namespace zavro {
class JournalWriter;
class InterruptNotice;
} // namespace zavro

namespace zavro::ui {

class TFormMain;
struct TProgram;

class TRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int kTypingPauseMs = 2000;

    // Keeps the journal of the program's window in root (made if missing).
    TRecovery(TFormMain& form, const std::string& root);
    ~TRecovery() override;

    // Whether a journal is kept.
    bool Journaling() const { return writer_ != nullptr; }
    const std::string& Root() const { return root_; }

    // Keeps the working state in the journal now, the typing of an edit not
    // yet committed included, and waits until it is on disk; the journal is
    // then kept when the window closes. For an end without questions: the
    // session's logout without interaction. True when it is on disk (or
    // nothing was unsaved).
    bool KeepInJournalNow();

    // Hands the history's current state to the writer, or its removal when
    // nothing differs: what each change costs the window's thread.
    void JournalChange();

    // For the tests that drive the program: what the journal did, reported
    // on the writer's thread ("state N" handed over, "written N", "removed",
    // "failed").
    std::function<void(const char* event, std::uint64_t sequence)> OnTestEvent;

signals:
    // A write or removal of the journal failed (on the window's thread).
    void journalFailed(int error);

private:
    struct DocumentFile {
        std::string path;
        FileStamp stamp;
    };
    void Submit(std::string text);
    const DocumentFile& FileOfDocument();
    // The configuration text as the pages show it now (typing included),
    // the working configuration left as it was.
    std::string ShownText();
    void TypingPaused();
    void FocusChanged(QWidget* now);
    void OpenStartFile(const std::function<void()>& open);
    void Restore(ClaimedJournal& journal, const std::function<void()>& open);
    void ReportUnavailable(int error);
    void Interrupted(int signal);

    TFormMain& form_;
    std::string root_;
    std::unique_ptr<JournalWriter> writer_;
    std::unique_ptr<InterruptNotice> interrupts_;
    std::shared_ptr<bool> alive_;
    std::map<int, DocumentFile> files_; // per document of the history
    std::uint64_t sequence_ = 0;
    bool journaled_ = false; // a state was handed over since the last removal
    bool keep_ = false;      // the journal stays when the window closes
    bool reported_ = false;  // the failure was said
    int startError_ = 0;
    std::atomic<bool> lastWriteOk_{true}; // the writer's last outcome (read after a wait)
    QTimer* typing_ = nullptr;
    QPointer<QLineEdit> edit_;
};

// The window's recovery, if one is attached, keeps the working state in its
// journal now (TRecovery::KeepInJournalNow): for the session manager's
// commit-data request when the session allows no interaction. False when
// no journal holds it.
bool KeepUnsavedInJournal(TFormMain& form);

// Attaches the recovery journal to the program's window: its journal in
// $XDG_STATE_HOME/Ordavel/ZAVRO6IP/recovery, the offer of other journals
// before the start file, the signals. Owned by the window.
TRecovery* AttachRecovery(TProgram& program);

} // namespace zavro::ui
