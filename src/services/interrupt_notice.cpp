#include "services/interrupt_notice.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace zavro {

namespace {

int pipeFds[2] = {-1, -1};

// Runs in the signal handler: async-signal-safe only.
bool NoteSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    return ::write(pipeFds[1], &number, 1) == 1;
}

void Handler(int signal) {
    const int saved = errno;
    NoteSignal(signal);
    errno = saved;
}

// The one place where the program's handler is registered for the three
// signals; a signal the program was started to ignore (nohup) stays ignored.
void InstallHandler() {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        ::sigaction(s, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = Handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(s, &action, nullptr);
    }
}

} // namespace

InterruptNotice::InterruptNotice(QObject* parent) : QObject(parent) {
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptNotice::Read);
    InstallHandler();
}

InterruptNotice::~InterruptNotice() {
    // Back to the default: a signal now ends the program at once.
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        ::sigaction(s, nullptr, &old);
        if (old.sa_handler == Handler) ::signal(s, SIG_DFL);
    }
}

void InterruptNotice::Read() {
    unsigned char number = 0;
    while (::read(pipeFds[0], &number, 1) == 1) emit interrupted(number);
}

} // namespace zavro
