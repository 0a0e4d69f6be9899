// The 1-Wire bus through OWFS's C library libowcapi, loaded at run time,
// so that the program starts and works without it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include <QString>

#include "keyreader/one_wire.h"
#include "keyreader/owfs_text.h"

namespace zavro::keyreader {

// The entry points of libowcapi the reader uses.
struct OwfsApi {
    using InitFn = ssize_t (*)(const char* params);
    using GetFn = ssize_t (*)(const char* path, char** buffer, std::size_t* length);
    using FinishFn = void (*)();
    InitFn init = nullptr;     // OW_init
    GetFn get = nullptr;       // OW_get
    FinishFn finish = nullptr; // OW_finish

    // OW_get into a text; none when the library reports an error.
    std::optional<std::string> Get(const std::string& path) const;
};

// A library to try: the name QLibrary looks for and its version ("" for none).
using LibraryName = std::pair<QString, QString>;

// Debian's libowcapi: "libowcapi-3.2.so.4", else the development link "libowcapi.so".
const std::vector<LibraryName>& OwfsLibraryNames();

// Loads the first library of the list that loads and resolves the three
// entry points; none when no library loads or one loads without all of
// them (the reader then stays off). A library once loaded stays loaded
// for the program's life: OWFS keeps process-wide state and may still be
// ending a session on the reader's thread.
std::shared_ptr<const OwfsApi> LoadOwfsApi(const std::vector<LibraryName>& names = OwfsLibraryNames());

// The bus of one adapter through OWFS. OWFS keeps one process-wide state,
// so there is at most one such bus in use at a time, and every call into
// it is made on one thread (the reader's worker).
//   Open a session: initialises OWFS with the adapter's options unless it
//     is initialised already; false when that fails (no adapter, owserver
//     not answering). OWFS's own error messages are switched off (it would
//     write one to the system log at every attempt while the adapter is
//     away). For an owserver, the server is first asked for a connection,
//     briefly: OWFS's initialisation waits five seconds before its second
//     attempt on a server that does not answer, which would hold up
//     finding a server that has come back.
//   Set-up: OWFS sets the adapter up while initialising; always true.
//   Next: the search walks a fresh (uncached) directory listing of the bus
//     one device per step, and reports the end past the last device; the
//     following step lists the bus again. A listing that fails, or comes
//     back empty (what OWFS answers for an owserver that has gone; a bus
//     that answers always lists its settings and statistics at least),
//     ends the initialisation with OW_finish and reports the adapter lost:
//     the next session initialises OWFS afresh, so an adapter pulled out
//     and put back, or a restarted owserver, is found again.
class OwfsBus final : public OneWireBus {
public:
    // How long an owserver is given to accept the connection that asks
    // whether it is there.
    static constexpr int kServerProbeMs = 300;

    OwfsBus(std::shared_ptr<const OwfsApi> api, std::string initText);
    ~OwfsBus() override;

    bool OpenSession() override;
    bool Setup() override { return true; }
    SearchResult Next(Rom& rom) override;
    void EndSession() override {}

private:
    void Finish();

    std::shared_ptr<const OwfsApi> api_;
    std::string initText_;
    std::optional<ServerAddress> server_;
    bool initialised_ = false;
    bool searching_ = false;
    std::vector<Rom> listed_;
    std::size_t nextIndex_ = 0;
};

// Whether something accepts a TCP connection at the address within the
// time given (the connection is closed at once).
bool ServerAccepts(const ServerAddress& address, int timeoutMs);

// The bus of the reader for OWFS initialisation options (OwfsInitText):
// none when the options are empty (no adapter) or the library cannot be used.
std::unique_ptr<OneWireBus> MakeOwfsBus(const std::string& initText,
                                        const std::vector<LibraryName>& names = OwfsLibraryNames());

} // namespace zavro::keyreader
