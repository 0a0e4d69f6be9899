// SIGTERM, SIGHUP and SIGINT delivered to the program as a Qt signal on the
// thread of the window: the handler only writes the signal's number to a
// pipe, which a socket notifier reads in the event loop. The program then
// does what it must before it ends (its recovery journal) and ends itself.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zavro {

class InterruptNotice : public QObject {
    Q_OBJECT
public:
    // One per program: the handler is installed for the three signals.
    explicit InterruptNotice(QObject* parent = nullptr);
    ~InterruptNotice() override;

signals:
    void interrupted(int signal);

private:
    void Read();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zavro
