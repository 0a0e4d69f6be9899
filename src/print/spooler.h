// Sending the printed form to a printer: a small interface over the print
// system, so that the program reports what became of a job and tests can
// stand in for the print system. The job is the form's PDF, whole; the
// print system tells whether it took the job, its number and its state.
#pragma once

#include <string>

namespace zavro::print {

struct PrintJobRequest {
    std::string printer;  // the queue as the print dialog names it
    std::string title;    // the job's title (UTF-8)
    std::string document; // the PDF
    int copies = 1;
    bool collate = true;
};

enum class SpoolFailure {
    None,
    NoServer,        // the print server cannot be reached
    NoPrinter,       // the server does not know the printer
    PrinterStopped,  // the printer is stopped: a job would wait unprinted
    JobRefused,      // the server did not create the job (a queue not accepting jobs, no right)
    DocumentNotSent, // the document did not reach the server whole; the job was cancelled
    JobAborted,      // the server took the job and at once cancelled or aborted it
};

// The states of a job the server has taken.
enum class JobState { Unknown, Pending, Held, Processing, Stopped, Cancelled, Aborted, Completed };

struct SpoolResult {
    SpoolFailure failure = SpoolFailure::None;
    std::string printer;
    int jobId = 0;      // set when the server took the job
    JobState state = JobState::Unknown;
    std::string said;   // the print server's own words on a failure
    bool Sent() const { return failure == SpoolFailure::None && jobId > 0; }
};

class PrintSpooler {
  public:
    virtual ~PrintSpooler() = default;
    virtual SpoolResult Submit(const PrintJobRequest& job) = 0;
};

// The texts of the error window for a failed job (UTF-8): the program's
// printing error, then what the server said; and what to do about it.
struct SpoolFailureText {
    std::string message;
    std::string recommendation;
};
SpoolFailureText DescribeSpoolFailure(const SpoolResult& result);

// The status line's text for a job the server took (UTF-8).
std::string SentText(const SpoolResult& result);

} // namespace zavro::print
