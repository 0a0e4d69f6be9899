/*
 * Sends a PDF document to a CUPS print queue and reports the outcome as a SpoolResult. Submit
 * opens a fresh connection and resolves the queue, or the server default when no name is given. It
 * refuses a stopped printer, then creates a job with copy and collation options. It streams the
 * document in chunks and finally reads back the job's state. Each step that fails fills in the
 * failure kind and the server's or printer's message, then returns. The Connection, Dest and
 * Options holders release their CUPS resources on every one of those returns.
 */
#include "print/cups_spooler.h"

#include <algorithm>
#include <cstring>

#include <cups/cups.h>

namespace zavro::print {

namespace {

// A connection to the server, closed on every way out.
struct Connection {
    http_t* http = nullptr;
    ~Connection() {
        if (http != nullptr) httpClose(http);
    }
};

struct Dest {
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    // The destination info is freed before the destination it was copied from. Exactly one
    // destination is freed, matching the single one cupsGetNamedDest returns.
    ~Dest() {
        if (info != nullptr) cupsFreeDestInfo(info);
        if (dest != nullptr) cupsFreeDests(1, dest);
    }
};

struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    ~Options() { cupsFreeOptions(count, list); }
    // cupsAddOption may reallocate the list and returns the new count, so both members are updated
    // together.
    void Add(const char* name, const std::string& value) {
        count = cupsAddOption(name, value.c_str(), count, &list);
    }
};

// What the server said about the last request.
std::string LastSaid() {
    const char* said = cupsLastErrorString();
    return said != nullptr ? said : "";
}

// The printer's own state message and reasons, as lpstat shows them.
std::string PrinterSaid(http_t* http, const cups_dest_t& dest) {
    // Asks the printer for its state message over IPP at its supported URI, then appends the state
    // reasons in parentheses unless they are "none". A message "Paused" with reasons "paused"
    // gives "Paused (paused)". Either part may be missing.
    const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    std::string said;
    if (uri != nullptr) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-state-message");
        if (ipp_t* response = cupsDoRequest(http, request, "/")) {
            if (ipp_attribute_t* a =
                    ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
                if (const char* text = ippGetString(a, 0, nullptr)) said = text;
            ippDelete(response);
        }
    }
    const char* reasons = cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
    if (reasons != nullptr && std::strcmp(reasons, "none") != 0)
        said += (said.empty() ? "" : " ") + std::string("(") + reasons + ")";
    return said;
}

// A state value outside this list maps to Unknown.
JobState StateOf(ipp_jstate_t state) {
    switch (state) {
    case IPP_JSTATE_PENDING: return JobState::Pending;
    case IPP_JSTATE_HELD: return JobState::Held;
    case IPP_JSTATE_PROCESSING: return JobState::Processing;
    case IPP_JSTATE_STOPPED: return JobState::Stopped;
    case IPP_JSTATE_CANCELED: return JobState::Cancelled;
    case IPP_JSTATE_ABORTED: return JobState::Aborted;
    case IPP_JSTATE_COMPLETED: return JobState::Completed;
    }
    return JobState::Unknown;
}

// The job's state as the server has it now.
JobState JobStateOf(http_t* http, const cups_dest_t& dest, int id) {
    cups_job_t* jobs = nullptr;
    // Lists every job of the queue, completed ones included, and picks the one with this id.
    // Unknown remains when the id is not listed.
    const int n = cupsGetJobs2(http, &jobs, dest.name, 0, CUPS_WHICHJOBS_ALL);
    JobState state = JobState::Unknown;
    for (int i = 0; i < n; ++i)
        if (jobs[i].id == id) state = StateOf(jobs[i].state);
    cupsFreeJobs(n, jobs);
    return state;
}

class CupsSpooler : public PrintSpooler {
  public:
    SpoolResult Submit(const PrintJobRequest& job) override;
};

SpoolResult CupsSpooler::Submit(const PrintJobRequest& job) {
    SpoolResult result;
    result.printer = job.printer;
    // A connection of its own, so that a server stopped or started since
    // the last job is found as it is now.
    Connection c;
    // The connection is blocking, with a 10000 ms timeout.
    c.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          10000, nullptr);
    if (c.http == nullptr) {
        result.failure = SpoolFailure::NoServer;
        result.said = LastSaid();
        return result;
    }

    // "printer/instance" names an instance of a queue.
    std::string name = job.printer;
    std::string instance;
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        instance = name.substr(slash + 1);
        name.erase(slash);
    }
    Dest d;
    // No name: the server's default printer.
    d.dest = cupsGetNamedDest(c.http, name.empty() ? nullptr : name.c_str(),
                              instance.empty() ? nullptr : instance.c_str());
    if (d.dest == nullptr) {
        const ipp_status_t status = cupsLastError();
        // A successful lookup that still found nothing, or an explicit not-found, means no such
        // printer. Any other error is blamed on the server.
        result.failure = status == IPP_STATUS_ERROR_NOT_FOUND || status <= IPP_STATUS_OK_CONFLICTING
                             ? SpoolFailure::NoPrinter
                             : SpoolFailure::NoServer;
        result.said = LastSaid();
        return result;
    }
    // Reports the queue actually resolved, which matters when the server default was used.
    if (d.dest->name != nullptr) result.printer = d.dest->name;
    // A stopped printer would keep the job unprinted with nobody told.
    const char* state = cupsGetOption("printer-state", d.dest->num_options, d.dest->options);
    if (state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED) {
        result.failure = SpoolFailure::PrinterStopped;
        result.said = PrinterSaid(c.http, *d.dest);
        return result;
    }
    d.info = cupsCopyDestInfo(c.http, d.dest);

    Options options;
    // A copy count of zero or below is sent as 1.
    options.Add(CUPS_COPIES, std::to_string(std::max(1, job.copies)));
    options.Add("multiple-document-handling", job.collate ? "separate-documents-collated-copies"
                                                          : "separate-documents-uncollated-copies");
    int id = 0;
    // A status above IPP_STATUS_OK_CONFLICTING is an error. A job id that is not positive is
    // treated as refused too.
    if (cupsCreateDestJob(c.http, d.dest, d.info, &id, job.title.c_str(), options.count,
                          options.list) > IPP_STATUS_OK_CONFLICTING ||
        id <= 0) {
        result.failure = SpoolFailure::JobRefused;
        result.said = LastSaid();
        return result;
    }

    // The document whole, or the job cancelled so that nothing half-sent
    // prints.
    bool whole = cupsStartDestDocument(c.http, d.dest, d.info, id, job.title.c_str(),
                                       CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    constexpr std::size_t kChunk = 64 * 1024;
    // Writes at most 64 KiB at a time and stops at the first failed write. A 150000-byte document
    // goes as 65536, 65536 and 18928 bytes.
    for (std::size_t at = 0; whole && at < job.document.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, job.document.size() - at);
        whole = cupsWriteRequestData(c.http, job.document.data() + at, n) == HTTP_STATUS_CONTINUE;
    }
    // Finishing runs even after a failed write, so the server's reply is read before deciding.
    const ipp_status_t finished = cupsFinishDestDocument(c.http, d.dest, d.info);
    if (!whole || finished > IPP_STATUS_OK_CONFLICTING) {
        result.failure = SpoolFailure::DocumentNotSent;
        result.said = LastSaid();
        result.jobId = id;
        // The job id is still reported alongside the cancellation.
        cupsCancelDestJob(c.http, d.dest, id);
        return result;
    }
    result.jobId = id;
    // The state is sampled once, right after submission. Only Cancelled and Aborted count as
    // failure; any other state, Unknown included, is success.
    result.state = JobStateOf(c.http, *d.dest, id);
    if (result.state == JobState::Cancelled || result.state == JobState::Aborted) {
        result.failure = SpoolFailure::JobAborted;
        result.said = PrinterSaid(c.http, *d.dest);
    }
    return result;
}

} // namespace

// Returns a new CupsSpooler, which holds no state between jobs.
std::unique_ptr<PrintSpooler> MakeCupsSpooler() {
    return std::make_unique<CupsSpooler>();
}

} // namespace zavro::print
