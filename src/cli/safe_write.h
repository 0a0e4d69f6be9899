// Files replaced whole. Each new file goes to a temporary file beside its
// target; the temporary files are flushed to the medium, then each replaces
// its target in one rename, and the folders are flushed so that the renames
// are on the medium too. Whenever a run stops, every target is either the
// old file or the new one, never half written.
//
// Staging several files before one commit lets the medium take them in one
// flush instead of one per file: a thousand configurations are written in
// well under a second rather than in many.
#pragma once

#include <string>
#include <vector>

namespace zavro::cli {

class SafeWriteBatch {
  public:
    SafeWriteBatch() = default;
    SafeWriteBatch(const SafeWriteBatch&) = delete;
    SafeWriteBatch& operator=(const SafeWriteBatch&) = delete;
    // Removes the temporary files of anything staged and not committed.
    ~SafeWriteBatch();

    // Writes bytes to a temporary file beside path (a link is followed, so
    // that the file it names is replaced and the link stays). On failure
    // writes one line naming path to standard error and returns false.
    bool Stage(const std::string& path, const std::string& bytes);

    // What a commit did: in staging order, whether each file is in place,
    // and a line for each failure.
    struct Result {
        std::vector<bool> written;
        std::vector<std::string> reports;
    };
    // Puts every staged file in place and prints nothing, so that it can run
    // on a thread of its own while the next files are staged.
    Result CommitQuietly();
    // The same with the failures reported on standard error.
    std::vector<bool> Commit();

    std::size_t Staged() const { return staged_.size(); }

  private:
    struct Entry {
        std::string path;   // as given, for messages
        std::string target; // the file replaced
        std::string temp;
        int fd = -1;
    };
    std::vector<Entry> staged_;
};

} // namespace zavro::cli
