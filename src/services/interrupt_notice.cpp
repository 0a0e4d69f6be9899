#include "services/interrupt_notice.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "format/replace_file.h"

namespace zavro {

namespace {

int pipeFds[2] = {-1, -1};

InterruptHook previousHook = nullptr;

// Runs in the signal handler of the file writer: async-signal-safe only.
// True: the program ends by itself once its journal is complete.
bool NoteSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const bool noted = ::write(pipeFds[1], &number, 1) == 1;
    errno = saved;
    return noted;
}

} // namespace

InterruptNotice::InterruptNotice(QObject* parent) : QObject(parent) {
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptNotice::Read);
    // The program's one registration for SIGTERM, SIGHUP and SIGINT.
    previousHook = SetInterruptHook(NoteSignal);
}

InterruptNotice::~InterruptNotice() {
    // Back to the writer's own handling: a signal now ends the program.
    if (notifier_ != nullptr) SetInterruptHook(previousHook);
}

void InterruptNotice::Read() {
    unsigned char number = 0;
    while (::read(pipeFds[0], &number, 1) == 1) emit interrupted(number);
}

} // namespace zavro
