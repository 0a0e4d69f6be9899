/*
 * Keeps the main window's unsaved work in a recovery journal and offers journals left by earlier
 * runs before the start file opens. The constructor opens this run's journal behind a
 * JournalWriter that writes on its own thread and reports each outcome through OnDone. It then
 * wraps the form's change, close and start-file callbacks and the session's keep-without-asking
 * hook, and connects the focus and signal notices. Each wrapper checks alive_, so a wrapper that
 * outlives this object does nothing, or only the wrapped call. Changes reach JournalChange, which
 * hands over the history's text or the journal's removal. A typing pause and KeepInJournalNow hand
 * over the text the pages show.
 */
#include "ui/recovery.h"

#include <filesystem>

#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "format/reader.h"
#include "format/writer.h"
#include "model/device.h"
#include "services/interrupt_notice.h"
#include "services/journal_writer.h"
#include "ui/change_tracker.h"
#include "ui/document_ops.h"
#include "ui/leave_guard.h"
#include "ui/mainwindow.h"
#include "ui/recovery_window.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"

namespace zavro::ui {

TRecovery::TRecovery(TFormMain& form, const std::string& root)
    : QObject(&form), form_(form), root_(root), alive_(std::make_shared<bool>(true)) {
    setObjectName(QStringLiteral("Recovery"));
    // When no journal can be made, startError_ gets the error and writer_ stays null. Every
    // journal step then returns early, and OpenStartFile reports the error once, after the start.
    std::unique_ptr<RecoveryJournal> journal = RecoveryJournal::Create(root_, startError_);
    if (journal) {
        writer_ = std::make_unique<JournalWriter>(std::move(journal));
        // The outcome arrives on the writer's thread, so this only stores it in the atomic
        // lastWriteOk_ and queues a failure to the window's thread, where journalFailed reaches
        // ReportUnavailable.
        writer_->OnDone = [this](const JournalWriter::Outcome& outcome) {
            lastWriteOk_ = outcome.ok;
            if (OnTestEvent)
                OnTestEvent(!outcome.ok ? "failed" : outcome.removal ? "removed" : "written", outcome.sequence);
            if (!outcome.ok) {
                const int error = outcome.error;
                QMetaObject::invokeMethod(this, [this, error] { emit journalFailed(error); }, Qt::QueuedConnection);
            }
        };
    }
    connect(this, &TRecovery::journalFailed, this, &TRecovery::ReportUnavailable);

    // After every change, undo and redo, as the caption follows them.
    TChangeTracker* changes = form_.Changes();
    // The previous OnChanged, the caption's update, is kept and runs first. The journal step
    // follows only while alive_ holds.
    std::function<void()> caption = changes->OnChanged;
    std::weak_ptr<bool> alive = alive_;
    changes->OnChanged = [caption, alive, this] {
        if (caption) caption();
        if (!alive.expired()) JournalChange();
    };
    // A normal close (nothing unsaved, saved, or "Не сохранять") leaves no
    // journal; one kept for a logout stays.
    std::function<bool()> close = form_.OnClose;
    // The journal is removed only when the wrapped close lets the window close (or there is none),
    // unless KeepInJournalNow has set keep_. Wait makes the removal finish before the window goes.
    form_.OnClose = [close, alive, this] {
        const bool go = !close || close();
        if (go && !alive.expired() && !keep_ && writer_) {
            if (OnTestEvent) OnTestEvent("remove", 0);
            writer_->Remove();
            writer_->Wait();
            journaled_ = false;
        }
        return go;
    };
    // A session's end that allows no question keeps the unsaved work in the
    // journal, for the next start to offer.
    if (TLeaveGuard* guard = form_.LeaveGuard())
        guard->KeepUnsavedWithoutAsking = [alive, this] { return !alive.expired() && KeepInJournalNow(); };
    std::function<void()> open = form_.OnOpenStartFile;
    // After this object is gone, the start file still opens through the wrapped callback.
    form_.OnOpenStartFile = [open, alive, this] {
        if (!alive.expired()) OpenStartFile(open);
        else if (open) open();
    };

    // Typing still in an edit after a pause.
    typing_ = new QTimer(this);
    // Single shot, and each textEdited of the watched edit restarts it (see FocusChanged). It
    // therefore fires 2000 ms after the last keystroke.
    typing_->setSingleShot(true);
    typing_->setInterval(kTypingPauseMs);
    connect(typing_, &QTimer::timeout, this, &TRecovery::TypingPaused);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });

    interrupts_ = std::make_unique<InterruptNotice>();
    // The signal's number arrives here and is passed on to Interrupted.
    connect(interrupts_.get(), &InterruptNotice::interrupted, this, &TRecovery::Interrupted);
}

TRecovery::~TRecovery() {
    *alive_ = false;
    // alive_ is the only owning pointer; resetting it expires every weak copy held by the
    // wrappers.
    alive_.reset();
    // Whatever was handed over is finished; a journal left stays on disk.
    writer_.reset();
}

// Records each document's file once, at first sight. The stamp taken then travels with every state
// as the file as opened. A relative path is made absolute and normalised: "dir/../a.ini" in "/w"
// becomes "/w/a.ini". If making it absolute fails, the native path is kept as given.
const TRecovery::DocumentFile& TRecovery::FileOfDocument() {
    const ChangeHistory& history = form_.Changes()->History();
    // A new history (a file opened, the defaults at start): new documents.
    if (history.UndoSteps() == 0 && history.RedoSteps() == 0) files_.clear();
    auto it = files_.find(history.Document());
    if (it == files_.end()) {
        // First seen right after it was opened: the file as it is now is
        // the file as opened.
        DocumentFile file;
        const QString shown = form_.Documents() != nullptr ? form_.Documents()->OpenedFile() : QString();
        if (!shown.isEmpty()) {
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(NativePath(shown), ec);
            file.path = ec ? NativePath(shown) : absolute.lexically_normal().string();
            file.stamp = StampOf(file.path);
        }
        it = files_.emplace(history.Document(), std::move(file)).first;
    }
    return it->second;
}

// Callers check writer_ first, since it is dereferenced here. Each state gets the next sequence
// number (1, 2, ...). journaled_ makes a later unchanged history hand over a removal.
void TRecovery::Submit(std::string text) {
    const ChangeHistory& history = form_.Changes()->History();
    JournalState state;
    state.sequence = ++sequence_;
    state.time = JournalTimeNow();
    state.pid = static_cast<int>(::getpid());
    state.kind = form_.Documents() != nullptr ? form_.Documents()->StatusKindShown() : 0;
    const DocumentFile& file = FileOfDocument();
    state.file = file.path;
    state.stamp = file.stamp;
    state.text = std::move(text);
    state.unchanged = history.UnchangedText();
    if (OnTestEvent) OnTestEvent("state", state.sequence);
    writer_->Submit(std::move(state));
    journaled_ = true;
}

void TRecovery::JournalChange() {
    if (!writer_ || form_.Changes() == nullptr) return;
    const ChangeHistory& history = form_.Changes()->History();
    // Called even when nothing changed, so the stamp is taken before the opened file can change on
    // disk.
    FileOfDocument(); // a document is known from its first showing
    if (!history.Changed()) {
        // A removal is handed over only when a state was handed over since the last one, so
        // repeated unchanged events queue nothing.
        if (journaled_) {
            if (OnTestEvent) OnTestEvent("remove", 0);
            writer_->Remove();
            journaled_ = false;
        }
        return;
    }
    Submit(history.Text());
}

std::string TRecovery::ShownText() {
    T_Command_DEVICE* work = form_.WorkDevice();
    if (work == nullptr) return {};
    const T_Command_DEVICE recorded = *work;
    // UnLoad_All takes the pages' values, typing included, into the working configuration. The
    // copy made before is put back, so only the text is taken.
    form_.UnLoad_All();
    std::string text = ConfigurationText(*work);
    *work = recorded;
    return text;
}

void TRecovery::TypingPaused() {
    if (!writer_ || form_.Changes() == nullptr || edit_.isNull() || !edit_->isModified()) return;
    const ChangeHistory& history = form_.Changes()->History();
    std::string text = ShownText();
    // A pause that leaves the text as the history has it writes nothing.
    if (text == history.Text()) return;
    Submit(std::move(text));
}

void TRecovery::FocusChanged(QWidget* now) {
    auto* edit = qobject_cast<QLineEdit*>(now);
    // Refocusing the watched edit keeps its connection.
    if (edit == edit_.data()) return;
    // Only one edit is watched at a time: the old edit's connection to the timer goes. A null
    // edit_ makes a pending pause do nothing.
    if (!edit_.isNull()) disconnect(edit_.data(), &QLineEdit::textEdited, typing_, nullptr);
    edit_ = nullptr;
    // Only a writable line edit in the main window is watched.
    if (edit != nullptr && edit->window() == &form_ && !edit->isReadOnly()) {
        edit_ = edit;
        connect(edit, &QLineEdit::textEdited, typing_, qOverload<>(&QTimer::start));
    }
}

bool TRecovery::KeepInJournalNow() {
    // keep_ is set even without a writer, so a following close leaves any journal in place.
    keep_ = true;
    if (!writer_ || form_.Changes() == nullptr) return false;
    const ChangeHistory& history = form_.Changes()->History();
    // Before the start file is open there is nothing of the user's.
    std::string text = form_.StartupDone() ? ShownText() : history.Text();
    // Pages ahead of the history (typing) and a changed history both hand over the text. Otherwise
    // the journal is removed, if one was handed over. Wait then makes lastWriteOk_ the outcome of
    // that step.
    if (text != history.Text()) Submit(std::move(text)); // typing beyond the last change
    else if (history.Changed()) Submit(std::move(text));
    else if (journaled_) {
        if (OnTestEvent) OnTestEvent("remove", 0);
        writer_->Remove();
        journaled_ = false;
    }
    writer_->Wait();
    return lastWriteOk_;
}

void TRecovery::OpenStartFile(const std::function<void()>& open) {
    // With no journals claimed the start file opens as usual.
    std::vector<ClaimedJournal> claimed = ClaimJournals(root_, writer_ ? writer_->Journal().Id() : std::string());
    if (claimed.empty()) {
        if (open) open();
    } else {
        std::vector<RecoveryOffer> offers;
        // Offers are built in the order of claimed, so an offer index is also the index into
        // claimed for Remove and Restore.
        for (const ClaimedJournal& c : claimed) offers.push_back(MakeRecoveryOffer(c.entry));
        TFormRecovery window(&form_);
        window.SetOffers(std::move(offers));
        TProgram& program = *form_.Program();
        window.ConfirmRemoval = [&program](int) {
            TFormOkMessage& dlg = *program.FormOkMessage;
            dlg.SetMessages(QStringLiteral("Удалить несохранённые изменения из журнала?"),
                            QStringLiteral("(восстановить их после этого будет невозможно)"), true);
            return dlg.ShowModal() == mrOk;
        };
        window.Remove = [&claimed](int index) {
            int error = 0;
            return RemoveClaimedJournal(claimed[static_cast<std::size_t>(index)], error);
        };
        const int chosen = window.ShowModal() == mrOk ? window.Selected() : -1;
        // Restore needs a readable state. Cancel, "Позже", or a list emptied by removals opens the
        // start file instead.
        if (chosen >= 0 && claimed[static_cast<std::size_t>(chosen)].entry.state)
            Restore(claimed[static_cast<std::size_t>(chosen)], open);
        else if (open)
            open();
    }
    // The other journals stay for the next start; their locks go now.
    claimed.clear();
    // Said after the start file is open, so the message comes after any recovery window.
    if (!writer_) ReportUnavailable(startError_);
}

void TRecovery::Restore(ClaimedJournal& journal, const std::function<void()>& open) {
    const JournalState& state = *journal.entry.state;
    // The journal's file is opened in place of the start file (none: the
    // defaults), then the recovered configuration is put in as a change.
    const CommandLine started = form_.StartCommandLine();
    // The start file is swapped only for this open, then the original command line is put back for
    // later use.
    CommandLine recovering = started;
    recovering.startFile = state.file;
    form_.SetCommandLine(recovering);
    if (open) open();
    form_.SetCommandLine(started);
    T_Command_DEVICE* work = form_.WorkDevice();
    if (work == nullptr) return;
    OpenConfiguration(state.text, std::string(), *work);
    form_.Redraw_All();
    TChangeTracker* changes = form_.Changes();
    // Report and Flush put the recovered text in as a recorded change against the file just
    // opened.
    changes->Report(form_.PagesParam);
    changes->Flush();
    // The old journal goes once this run's journal holds the state.
    if (writer_) {
        writer_->Wait();
        // The old journal goes only after a successful write, once this run's journal holds the
        // state or nothing differs. If the recovered text equals the file, nothing is journaled
        // and the old one still goes.
        if (lastWriteOk_ && (journaled_ || !changes->History().Changed())) {
            int error = 0;
            RemoveClaimedJournal(journal, error);
        }
    }
}

void TRecovery::ReportUnavailable(int error) {
    (void)error;
    // reported_ limits the message to one per run.
    if (reported_ || form_.Program() == nullptr) return;
    reported_ = true;
    TFormErrorMessage& dlg = *form_.Program()->FormErrorMessage;
    dlg.SetMessages(QStringLiteral("Журнал несохранённых изменений вести невозможно"),
                    QStringLiteral("Программа работает, но при сбое несохранённые изменения будут потеряны. "
                                   "Проверьте права на папку ") +
                        ShownPath(root_) + QStringLiteral(" и свободное место на диске"),
                    true, false);
    dlg.ShowModal();
}

void TRecovery::Interrupted(int signal) {
    // The journal complete on disk first, then the end, without questions.
    KeepInJournalNow();
    ::_exit(128 + signal);
}

bool KeepUnsavedInJournal(TFormMain& form) {
    // Found among the form's direct children by the object name the constructor sets.
    auto* recovery = form.findChild<TRecovery*>(QStringLiteral("Recovery"), Qt::FindDirectChildrenOnly);
    return recovery != nullptr && recovery->KeepInJournalNow();
}

TRecovery* AttachRecovery(TProgram& program) {
    // Constructed with the form as its QObject parent, so the form owns it.
    return new TRecovery(*program.FormMain, RecoveryRoot());
}

} // namespace zavro::ui
