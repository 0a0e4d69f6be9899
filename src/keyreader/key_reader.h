// The iButton reader: while the key-code editor of the Keys page has the
// focus, the code of an iButton touched to the 1-Wire adapter is typed into
// it and the edit is completed, as if the installer had typed it and
// pressed Return.
//
// The use by the program:
//   Open(OwfsInitText(adapter text, PortTMDevice(PortTM)))  at start and
//       after the work settings are confirmed (it closes the old adapter);
//   StartPolling(code editor)  when the code editor gets the focus;
//   StopPolling()               when it loses the focus;
//   Close()                     when the main window goes.
// Without the library or without an adapter nothing is read and nothing
// is said; the editor is typed into by hand as always. Nothing of a key is
// ever written anywhere but into the editor.
//
// An adapter that drops out (pulled out, its owserver stopped) is tried
// again every quarter to whole second (PollWorker) and found again within
// about a second of its return, without a word; a key held on the reader
// all the while is not typed again. Every call into the adapter's library
// is made on the reader's worker thread, never on the window's.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "keyreader/one_wire.h"

namespace zavro::keyreader {

class PollWorker;

// Makes the bus for the options of OWFS's initialisation; none when the
// reader cannot work with them (no adapter, no library).
using BusFactory = std::function<std::unique_ptr<OneWireBus>(const std::string& initText)>;

// The bus through libowcapi (MakeOwfsBus).
BusFactory OwfsBusFactory();

// Types a key code into a widget through its own key handling and filters:
// End, twelve Backspaces, the code's characters from the last to the first,
// Return. The key events are posted, so they arrive after the caller returns.
void TypeKeyCode(QWidget* editor, const std::string& code);

class TKeyReader : public QObject {
    Q_OBJECT
public:
    // How often the adapter is polled while the code editor has the focus:
    // a touch is typed within about two periods.
    static constexpr std::chrono::milliseconds kPollPeriod{50};

    explicit TKeyReader(BusFactory factory = OwfsBusFactory(), QObject* parent = nullptr,
                        std::chrono::milliseconds period = kPollPeriod);
    ~TKeyReader() override;

    // Opens the reader on an adapter (the options of OwfsInitText; empty:
    // none), closing the adapter in use first; the next poll uses the new
    // one. True when the reader can poll (the library is loaded and an
    // adapter is given); callers need not look.
    bool Open(const std::string& initText);
    // Closes the adapter; the reader polls nothing until opened again.
    void Close();
    bool IsOpen() const { return open_; }

    // The key-code editor got the focus: the devices seen so far are
    // forgotten and the adapter is polled until StopPolling; codes are
    // typed into the editor, as long as it has the focus.
    void StartPolling(QWidget* editor);
    // The key-code editor lost the focus: polling stops, and a code still
    // on its way is dropped.
    void StopPolling();
    QWidget* Target() const { return target_; }

    // Polls made so far, and those of them that did not reach the adapter
    // (measurements and tests).
    std::uint64_t PollCount() const;
    std::uint64_t FailedPollCount() const;

signals:
    // A code has just been typed into the target (after the beep).
    void codeTyped();

private:
    void Receive(std::uint64_t run, const std::string& code);

    BusFactory factory_;
    std::unique_ptr<PollWorker> worker_;
    QPointer<QWidget> target_;
    std::uint64_t run_ = 0;
    bool open_ = false;
};

} // namespace zavro::keyreader
