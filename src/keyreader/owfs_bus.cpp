/*
 * Connects the reader's poll to OWFS through libowcapi, loaded at run time. LoadOwfsApi resolves
 * OW_init, OW_get and OW_finish once per library file and shares them, and MakeOwfsBus wraps them
 * in an OwfsBus for one set of init options. The library is initialised at the first session,
 * after any owserver named in the options accepts a TCP connection, and stays initialised until a
 * failed listing calls Finish. Next reads the uncached root directory once per search and hands
 * out its parsed ROMs one per step.
 */
#include "keyreader/owfs_bus.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLibrary>

#include "keyreader/owfs_text.h"

namespace zavro::keyreader {

// A negative result gives nothing; a non-negative one with no buffer gives an empty string. The
// buffer is freed either way.
std::optional<std::string> OwfsApi::Get(const std::string& path) const {
    char* buffer = nullptr;
    std::size_t length = 0;
    const ssize_t result = get(path.c_str(), &buffer, &length);
    std::optional<std::string> text;
    if (result >= 0) text.emplace(buffer != nullptr ? std::string(buffer, length) : std::string());
    std::free(buffer); // the library allocates with malloc
    return text;
}

const std::vector<LibraryName>& OwfsLibraryNames() {
    static const std::vector<LibraryName> names{
        {QStringLiteral("owcapi-3.2"), QStringLiteral("4")},
        {QStringLiteral("owcapi"), QString()},
    };
    return names;
}

// The cache is keyed by the loaded file name, so two names that reach the same file share one
// OwfsApi; the mutex guards it across threads. A library missing any of the three symbols is
// unloaded and the next name tried; nullptr when none works.
std::shared_ptr<const OwfsApi> LoadOwfsApi(const std::vector<LibraryName>& names) {
    // Loaded libraries by file name, so that each is resolved once.
    static std::mutex mutex;
    static std::vector<std::pair<QString, std::shared_ptr<const OwfsApi>>> loaded;
    const std::lock_guard lock(mutex);
    for (const auto& [name, version] : names) {
        QLibrary library;
        if (version.isEmpty()) library.setFileName(name);
        else library.setFileNameAndVersion(name, version);
        if (!library.load()) continue;
        const QString file = library.fileName();
        for (const auto& [f, api] : loaded)
            if (f == file) return api;
        auto api = std::make_shared<OwfsApi>();
        api->init = reinterpret_cast<OwfsApi::InitFn>(library.resolve("OW_init"));
        api->get = reinterpret_cast<OwfsApi::GetFn>(library.resolve("OW_get"));
        api->finish = reinterpret_cast<OwfsApi::FinishFn>(library.resolve("OW_finish"));
        if (api->init == nullptr || api->get == nullptr || api->finish == nullptr) {
            library.unload();
            continue;
        }
        // The library is never unloaded (see the header).
        loaded.emplace_back(file, api);
        return api;
    }
    return nullptr;
}

// False when the host does not resolve. Otherwise each resolved address is tried in turn, and true
// is returned as soon as one connects within timeoutMs.
bool ServerAccepts(const ServerAddress& address, int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found) != 0)
        return false;
    bool accepted = false;
    for (const addrinfo* a = found; a != nullptr && !accepted; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            accepted = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            accepted = poll(&p, 1, timeoutMs) == 1 &&
                       getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return accepted;
}

OwfsBus::OwfsBus(std::shared_ptr<const OwfsApi> api, std::string initText)
    : api_(std::move(api)), initText_(std::move(initText)), server_(OwserverOfInitText(initText_)) {}

OwfsBus::~OwfsBus() { Finish(); }

// Finish is called only when init succeeded; clearing the flags makes the next OpenSession
// initialise again and the next Next list again.
void OwfsBus::Finish() {
    if (initialised_) api_->finish();
    initialised_ = false;
    searching_ = false;
    listed_.clear();
    nextIndex_ = 0;
}

bool OwfsBus::OpenSession() {
    if (initialised_) return true;
    // Init is attempted only once the named server accepts a connection.
    if (server_ && !ServerAccepts(*server_, kServerProbeMs)) return false;
    // The adapter's own options come last, so that they may say otherwise.
    const std::string options = "--error_print=3 " + initText_;
    initialised_ = api_->init(options.c_str()) >= 0;
    return initialised_;
}

// A missing or empty listing counts as the adapter gone: everything is reset and Lost is returned.
// For a listing of two ROMs the steps give Device, Device, End, and the next call reads the
// directory again.
SearchResult OwfsBus::Next(Rom& rom) {
    if (!searching_) {
        const std::optional<std::string> listing = api_->Get("/uncached/");
        if (!listing || listing->empty()) {
            Finish();
            return SearchResult::Lost;
        }
        listed_ = ParseOwfsDirectory(*listing);
        nextIndex_ = 0;
        searching_ = true;
    }
    if (nextIndex_ >= listed_.size()) {
        searching_ = false;
        listed_.clear();
        return SearchResult::End;
    }
    rom = listed_[nextIndex_++];
    return SearchResult::Device;
}

// An empty initText or a library that cannot be loaded gives nullptr, which TKeyReader::Open
// reports as not open.
std::unique_ptr<OneWireBus> MakeOwfsBus(const std::string& initText,
                                        const std::vector<LibraryName>& names) {
    if (initText.empty()) return nullptr;
    std::shared_ptr<const OwfsApi> api = LoadOwfsApi(names);
    if (!api) return nullptr;
    return std::make_unique<OwfsBus>(std::move(api), initText);
}

} // namespace zavro::keyreader
