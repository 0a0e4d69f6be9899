#include "keyreader/key_reader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>

#include "keyreader/owfs_bus.h"
#include "keyreader/poll_worker.h"

namespace zavro::keyreader {

BusFactory OwfsBusFactory() {
    return [](const std::string& initText) { return MakeOwfsBus(initText); };
}

namespace {

void PostKey(QWidget* target, int key, const QString& text) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

} // namespace

void TypeKeyCode(QWidget* editor, const std::string& code) {
    constexpr int kClearedCharacters = 12;
    PostKey(editor, Qt::Key_End, QString());
    for (int i = 0; i < kClearedCharacters; ++i)
        PostKey(editor, Qt::Key_Backspace, QString(QChar(u'\b')));
    // The last character first: stored keys and the panels rely on this order.
    for (auto it = code.rbegin(); it != code.rend(); ++it) {
        const QChar ch = QChar::fromLatin1(*it);
        // Qt's key codes of digits and Latin letters are their upper-case codes.
        PostKey(editor, ch.toUpper().unicode(), QString(ch));
    }
    PostKey(editor, Qt::Key_Return, QString(QChar(u'\r')));
}

TKeyReader::TKeyReader(BusFactory factory, QObject* parent, std::chrono::milliseconds period)
    : QObject(parent), factory_(std::move(factory)) {
    worker_ = std::make_unique<PollWorker>(period, [this](std::uint64_t run, const std::string& code) {
        // On the worker thread: only hand the code over to this object's thread.
        QMetaObject::invokeMethod(this, [this, run, code] { Receive(run, code); }, Qt::QueuedConnection);
    });
}

TKeyReader::~TKeyReader() {
    // The worker stops delivering before this object goes.
    worker_.reset();
}

bool TKeyReader::Open(const std::string& initText) {
    std::unique_ptr<OneWireBus> bus = initText.empty() || !factory_ ? nullptr : factory_(initText);
    open_ = bus != nullptr;
    worker_->SetBus(std::move(bus));
    return open_;
}

void TKeyReader::Close() {
    open_ = false;
    worker_->SetBus(nullptr);
}

void TKeyReader::StartPolling(QWidget* editor) {
    target_ = editor;
    run_ = worker_->Start();
}

void TKeyReader::StopPolling() {
    target_ = nullptr;
    worker_->Stop();
    run_ = 0;
}

std::uint64_t TKeyReader::PollCount() const { return worker_->PollCount(); }

std::uint64_t TKeyReader::FailedPollCount() const { return worker_->FailedPollCount(); }

void TKeyReader::Receive(std::uint64_t run, const std::string& code) {
    // The editor must still hold the focus of its window; the window itself
    // need not be the active one (the key may be touched while the
    // installer looks at another program).
    if (run != run_ || target_ == nullptr || !target_->isVisible() ||
        target_->window()->focusWidget() != target_)
        return;
    TypeKeyCode(target_, code);
    QApplication::beep();
    emit codeTyped();
}

} // namespace zavro::keyreader
