// The version store on libgit2.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <git2.h>

#include "vcs/repository.h"

namespace zavro::vcs {

namespace {

namespace fs = std::filesystem;

// Called first by OpenRepository and InitRepository; call_once makes concurrent first calls run
// the setup only once, and every later call returns at once.
void InitLibrary() {
    static std::once_flag once;
    // The library stays initialised for the whole run: shutting it down
    // while another thread may still use a repository gains nothing.
    // Objects are checked as git itself checks them: a tree written from the
    // index does not look up each of its entries again (in a folder of
    // 10,000 files that would be 10,000 reads per save), and an object read
    // is not hashed again.
    std::call_once(once, [] {
        // The library must be initialised before any other call into it; the two option calls set
        // process-wide switches, so they hold for every repository opened afterwards.
        git_libgit2_init();
        git_libgit2_opts(GIT_OPT_ENABLE_STRICT_OBJECT_CREATION, 0);
        git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
    });
}

// The library's last error as a text.
std::string LastError(const char* what) {
    // The library keeps its last error per thread, so this must run on the thread of the failed
    // call, before any other library call replaces it. LastError("index") with message "x" gives
    // "index: x"; with no error recorded it gives just "index".
    const git_error* e = git_error_last();
    std::string text = what;
    if (e != nullptr && e->message != nullptr) text += std::string(": ") + e->message;
    return text;
}

// Owners of the library's objects.
template <typename T, void (*Free)(T*)>
struct Owned {
    // Holds one library object and frees it with Free when it goes out of scope; copying is
    // deleted so the object is freed exactly once.
    T* p = nullptr;
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (p != nullptr) Free(p);
    }
    // Taking the address yields the address of the inner pointer, so an Owned can be passed
    // straight to the library's out-parameters, as in git_blob_lookup(&blob, ...). A value already
    // held is overwritten without being freed, so it must be freed and nulled first.
    T** operator&() { return &p; }
    T* get() const { return p; }
};
using RepoPtr = Owned<git_repository, git_repository_free>;
using IndexPtr = Owned<git_index, git_index_free>;
using TreePtr = Owned<git_tree, git_tree_free>;
using CommitPtr = Owned<git_commit, git_commit_free>;
using SignaturePtr = Owned<git_signature, git_signature_free>;
using ObjectPtr = Owned<git_object, git_object_free>;
using BlobPtr = Owned<git_blob, git_blob_free>;
using EntryPtr = Owned<git_tree_entry, git_tree_entry_free>;
using WalkPtr = Owned<git_revwalk, git_revwalk_free>;
using RemotePtr = Owned<git_remote, git_remote_free>;
using ReferencePtr = Owned<git_reference, git_reference_free>;
using DiffPtr = Owned<git_diff, git_diff_free>;
using ConflictsPtr = Owned<git_index_conflict_iterator, git_index_conflict_iterator_free>;

// The callbacks of a fetch or a push: credentials for ssh, progress with
// cancel, and the office's answer to each reference pushed.
struct Transfer {
    // Credentials reads office without a null check, so it must be set before any fetch or push
    // that may ask for credentials.
    const Office* office = nullptr;
    const SyncProgress* progress = nullptr;
    std::string stage;
    int credentialTries = 0;
    bool cancelled = false;
    std::string rejected; // a reference the office refused, with its reason

    // Returns true to let the transfer go on: when there is no progress callback, when the
    // callback is empty, or when it returns true. A false answer is remembered in cancelled, and
    // the progress callbacks turn it into GIT_EUSER, which aborts the fetch or push.
    bool Report(unsigned done, unsigned total) {
        if (progress == nullptr || !*progress || (*progress)(stage, done, total)) return true;
        cancelled = true;
        return false;
    }
};

// Answers libgit2's credential requests in a fixed order: a user name alone when only that is
// asked for, otherwise an ssh key from the office's key file or from the ssh agent. No other kind
// is answered.
int Credentials(git_credential** out, const char* /*url*/, const char* userFromUrl, unsigned int allowed,
                void* payload) {
    auto* t = static_cast<Transfer*>(payload);
    // Each kind is offered a few times at most: a key the server refuses
    // must not be tried for ever.
    if (++t->credentialTries > 3) return GIT_PASSTHROUGH;
    std::string user = userFromUrl != nullptr ? userFromUrl : "";
    if (user.empty()) {
        const char* env = std::getenv("USER");
        user = env != nullptr ? env : "git";
    }
    // libgit2 asks for the user name by itself first when the URL holds none; the key is asked for
    // in a later call.
    if ((allowed & GIT_CREDENTIAL_USERNAME) != 0) return git_credential_username_new(out, user.c_str());
    if ((allowed & GIT_CREDENTIAL_SSH_KEY) != 0) {
        const std::string& key = t->office->keyFile;
        // With no key file configured, the keys loaded in the ssh agent are offered.
        if (key.empty()) return git_credential_ssh_key_from_agent(out, user.c_str());
        std::error_code ec;
        const std::string pub = key + ".pub";
        // The public key is passed only when "<key>.pub" exists next to the private key. The
        // passphrase is empty, so a key protected by a passphrase cannot be used here.
        return git_credential_ssh_key_new(out, user.c_str(), fs::exists(pub, ec) ? pub.c_str() : nullptr,
                                          key.c_str(), "");
    }
    // Password and other credential kinds are not provided; GIT_PASSTHROUGH leaves them to
    // libgit2, which then fails the transfer.
    return GIT_PASSTHROUGH;
}

// Fetch progress counts objects received out of the total announced, e.g. 120 of 480.
int FetchProgress(const git_indexer_progress* stats, void* payload) {
    return static_cast<Transfer*>(payload)->Report(stats->received_objects, stats->total_objects) ? 0 : GIT_EUSER;
}

// Push progress counts objects sent; the byte count is not reported.
int PushProgress(unsigned int current, unsigned int total, size_t /*bytes*/, void* payload) {
    return static_cast<Transfer*>(payload)->Report(current, total) ? 0 : GIT_EUSER;
}

// A non-null status means the office refused this reference. Only the last refusal is kept.
// Returning 0 lets the push run to its end; Sync checks rejected afterwards.
int PushUpdate(const char* reference, const char* status, void* payload) {
    if (status != nullptr) static_cast<Transfer*>(payload)->rejected = std::string(reference) + ": " + status;
    return 0;
}

// The payload points at transfer, so transfer must outlive the fetch or push that uses these
// callbacks. In Sync it is one local that serves both the fetch and the push.
git_remote_callbacks Callbacks(Transfer& transfer) {
    git_remote_callbacks callbacks = GIT_REMOTE_CALLBACKS_INIT;
    callbacks.credentials = Credentials;
    callbacks.transfer_progress = FetchProgress;
    callbacks.push_transfer_progress = PushProgress;
    callbacks.push_update_reference = PushUpdate;
    callbacks.payload = &transfer;
    return callbacks;
}

// Whether a failed fetch means the office could not be reached at all. An
// office that answered but refused our key, or whose host key is not the
// known one, was reached: that is trouble to report, not a missing network.
bool Unreachable() {
    // Classifies the error left on this thread by the failed fetch, so it must be called before
    // any other library call. An ssh error mentioning "auth" or "hostkey" counts as reached. Other
    // network, OS and ssh errors, and repository errors, count as unreachable. Any other class
    // counts as trouble.
    const git_error* e = git_error_last();
    if (e == nullptr) return false;
    const std::string message = e->message != nullptr ? e->message : "";
    if (e->klass == GIT_ERROR_SSH &&
        (message.find("auth") != std::string::npos || message.find("hostkey") != std::string::npos))
        return false;
    return e->klass == GIT_ERROR_NET || e->klass == GIT_ERROR_OS || e->klass == GIT_ERROR_SSH ||
           e->klass == GIT_ERROR_REPOSITORY;
}

// Gives empty text when the blob cannot be looked up, the same as for an empty file.
std::string BlobText(git_repository* repo, const git_oid* id) {
    BlobPtr blob;
    if (git_blob_lookup(&blob, repo, id) != 0) return {};
    return std::string(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                       static_cast<std::size_t>(git_blob_rawsize(blob.get())));
}

// The path as it is on disk, links and "." and ".." resolved as far as the
// path exists.
std::string Canonical(const std::string& path) {
    // Relative paths are taken from the current folder. On any filesystem error the path is
    // returned as given.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    return ec ? path : p.string();
}

// A name or address git would refuse in a signature ("<", ">", line ends)
// loses those characters.
std::string SignatureText(const std::string& text) {
    // For example, "Ann <a@b>\n" becomes "Ann a@b".
    std::string out;
    for (const char c : text)
        if (c != '<' && c != '>' && c != '\n' && c != '\r') out += c;
    return out;
}

class GitRepository : public Repository {
public:
    // Takes ownership of repo, which the destructor frees. Callers pass a repository with a
    // working tree: OpenRepository rejects bare ones, and InitRepository creates a non-bare one.
    explicit GitRepository(git_repository* repo) : repo_(repo) {
        workTree_ = git_repository_workdir(repo_);
        canonicalTree_ = Canonical(workTree_);
        // The trailing slash makes the prefix test in RelativePath match only whole folder names:
        // "/w/repo/" is not a prefix of "/w/repo2/f".
        if (!canonicalTree_.empty() && canonicalTree_.back() != '/') canonicalTree_ += '/';
    }
    ~GitRepository() override { git_repository_free(repo_); }

    std::string WorkTree() const override { return workTree_; }

    // With a tree of "/w/repo/", the path "/w/repo/sub/a.cfg" gives "sub/a.cfg". The tree folder
    // itself, and any path outside it, give nothing.
    std::optional<std::string> RelativePath(const std::string& path) const override {
        const std::string full = Canonical(path);
        if (full.size() <= canonicalTree_.size() || full.compare(0, canonicalTree_.size(), canonicalTree_) != 0)
            return std::nullopt;
        return full.substr(canonicalTree_.size());
    }

    // Stages exactly the given files, relative to the work tree, and records one version on HEAD's
    // branch. It returns true with made left false when the resulting tree equals HEAD's. On
    // failure, error holds the library's message.
    bool Commit(const std::vector<std::string>& files, const Signature& author,
                const std::string& message, bool& made, std::string& error) override {
        made = false;
        IndexPtr index;
        if (git_repository_index(&index, repo_) != 0 || git_index_read(index.get(), 0) != 0) {
            error = LastError("index");
            return false;
        }
        for (const std::string& file : files) {
            std::error_code ec;
            // A file that is no longer on disk is removed from the index, so its deletion becomes
            // part of the version.
            const bool present = fs::is_regular_file(fs::path(workTree_) / file, ec);
            const int rc = present ? git_index_add_bypath(index.get(), file.c_str())
                                   : git_index_remove_bypath(index.get(), file.c_str());
            if (rc != 0) {
                error = LastError(file.c_str());
                // Re-reading with force discards the in-memory staging and restores the index from
                // disk.
                git_index_read(index.get(), 1); // forget what was staged here
                return false;
            }
        }
        // The index is written first: it takes git's lock, so that a version
        // is never made while another program holds the index.
        git_oid treeId;
        if (git_index_write(index.get()) != 0 || git_index_write_tree(&treeId, index.get()) != 0) {
            error = LastError("index");
            git_index_read(index.get(), 1);
            return false;
        }
        CommitPtr parent;
        git_oid parentId;
        // When HEAD exists, its commit becomes the parent. When the branch has no commit yet, the
        // version is a root commit with no parent. Any other error stops the commit.
        const int head = git_reference_name_to_id(&parentId, repo_, "HEAD");
        if (head == 0) {
            if (git_commit_lookup(&parent, repo_, &parentId) != 0) {
                error = LastError("HEAD");
                return false;
            }
            if (git_oid_equal(git_commit_tree_id(parent.get()), &treeId)) return true; // nothing new
        } else if (head != GIT_ENOTFOUND && head != GIT_EUNBORNBRANCH) {
            error = LastError("HEAD");
            return false;
        }
        TreePtr tree;
        SignaturePtr sig;
        if (git_tree_lookup(&tree, repo_, &treeId) != 0) {
            error = LastError("tree");
            return false;
        }
        if (git_signature_now(&sig, SignatureText(author.name).c_str(),
                              SignatureText(author.email).c_str()) != 0) {
            error = LastError("signature");
            return false;
        }
        // The array always has one slot; the parent count passed with it is 0 when there is no
        // parent.
        const git_commit* parents[1] = {parent.get()};
        git_oid commitId;
        // A version not made leaves the files staged: the next one takes them.
        if (git_commit_create(&commitId, repo_, "HEAD", sig.get(), sig.get(), nullptr,
                              message.c_str(), tree.get(), parent.get() ? 1 : 0, parents) != 0) {
            error = LastError("commit");
            return false;
        }
        made = true;
        return true;
    }

    // The object named by revision is looked up as a commit, so it must name a commit itself. file
    // is a slash-separated path inside that commit's tree, and a folder is not accepted. The
    // content comes back byte for byte.
    std::optional<std::string> Read(const std::string& revision, const std::string& file,
                                    std::string& error) const override {
        ObjectPtr object;
        CommitPtr commit;
        TreePtr tree;
        EntryPtr entry;
        BlobPtr blob;
        if (git_revparse_single(&object, repo_, revision.c_str()) != 0) {
            error = LastError(revision.c_str());
            return std::nullopt;
        }
        if (git_commit_lookup(&commit, repo_, git_object_id(object.get())) != 0 ||
            git_commit_tree(&tree, commit.get()) != 0) {
            error = LastError(revision.c_str());
            return std::nullopt;
        }
        if (git_tree_entry_bypath(&entry, tree.get(), file.c_str()) != 0 ||
            git_tree_entry_type(entry.get()) != GIT_OBJECT_BLOB ||
            git_blob_lookup(&blob, repo_, git_tree_entry_id(entry.get())) != 0) {
            error = LastError(file.c_str());
            return std::nullopt;
        }
        const auto* bytes = static_cast<const char*>(git_blob_rawcontent(blob.get()));
        return std::string(bytes, static_cast<std::size_t>(git_blob_rawsize(blob.get())));
    }

    // Lists the commits reachable from HEAD that introduce a new content of file (including its
    // removal), newest first, with parents after their children. An unborn HEAD gives an empty
    // list and no error.
    std::vector<VersionInfo> Log(const std::string& file, std::string& error) const override {
        std::vector<VersionInfo> versions;
        WalkPtr walk;
        if (git_revwalk_new(&walk, repo_) != 0) {
            error = LastError("log");
            return versions;
        }
        git_revwalk_sorting(walk.get(), GIT_SORT_TOPOLOGICAL | GIT_SORT_TIME);
        if (git_revwalk_push_head(walk.get()) != 0) return versions; // an empty repository
        // The file's blob in each commit met, so that a parent's is looked
        // up once; a zero name stands for "absent".
        std::unordered_map<std::string, git_oid> blobs;
        auto blobOf = [&](const git_commit* commit) {
            const git_oid* id = git_commit_id(commit);
            // The key is the raw commit id, GIT_OID_RAWSZ bytes long.
            const std::string key(reinterpret_cast<const char*>(id->id), GIT_OID_RAWSZ);
            if (auto it = blobs.find(key); it != blobs.end()) return it->second;
            git_oid blob{};
            TreePtr tree;
            EntryPtr entry;
            if (git_commit_tree(&tree, commit) == 0 &&
                git_tree_entry_bypath(&entry, tree.get(), file.c_str()) == 0)
                git_oid_cpy(&blob, git_tree_entry_id(entry.get()));
            blobs.emplace(key, blob);
            return blob;
        };
        git_oid id;
        while (git_revwalk_next(&id, walk.get()) == 0) {
            CommitPtr commit;
            if (git_commit_lookup(&commit, repo_, &id) != 0) continue;
            const git_oid mine = blobOf(commit.get());
            const unsigned parents = git_commit_parentcount(commit.get());
            // A version of the file: its blob differs from every parent's
            // (a merge that took one side's file is that side's version).
            bool changed = parents == 0 ? !git_oid_is_zero(&mine) : true;
            for (unsigned n = 0; n < parents && changed; ++n) {
                CommitPtr parent;
                // A parent that cannot be loaded is skipped, so the commit stays a version as far
                // as that parent goes.
                if (git_commit_parent(&parent, commit.get(), n) != 0) continue;
                const git_oid theirs = blobOf(parent.get());
                if (git_oid_equal(&mine, &theirs)) changed = false;
            }
            if (!changed) continue;
            VersionInfo v;
            char hex[GIT_OID_HEXSZ + 1];
            git_oid_tostr(hex, sizeof hex, &id);
            v.id = hex;
            const git_signature* a = git_commit_author(commit.get());
            // Seconds since the epoch, with the author's time zone offset in minutes.
            v.time = a->when.time;
            v.offsetMinutes = a->when.offset;
            v.author = {a->name ? a->name : "", a->email ? a->email : ""};
            const char* summary = git_commit_summary(commit.get());
            v.subject = summary ? summary : "";
            const char* body = git_commit_body(commit.get());
            v.body = body ? body : "";
            versions.push_back(std::move(v));
        }
        return versions;
    }

    std::string OfficeUrl() const override {
        // The "office" remote wins over "origin"; the result is empty when neither exists or has a
        // URL.
        for (const char* name : {"office", "origin"}) {
            RemotePtr remote;
            if (git_remote_lookup(&remote, repo_, name) == 0 && git_remote_url(remote.get()) != nullptr)
                return git_remote_url(remote.get());
        }
        return {};
    }

    // Fetches the office's copy of the current branch, then brings the branch up to date: a
    // fast-forward, a merge version, or nothing. It then moves the working tree, and pushes the
    // branch back when the office lacks it. Each early return leaves status and error describing
    // where it stopped.
    SyncResult Sync(const Office& office, const Signature& author, const FileMerge& merge,
                    const SyncProgress& progress) override {
        SyncResult result;
        // The current branch, and the office's branch of the same name.
        ReferencePtr head;
        if (git_reference_lookup(&head, repo_, "HEAD") != 0 ||
            git_reference_type(head.get()) != GIT_REFERENCE_SYMBOLIC) {
            result.error = "HEAD не указывает на ветку";
            return result;
        }
        const std::string branchRef = git_reference_symbolic_target(head.get());
        // "refs/heads/main" gives "main"; only the part after the last "/" is kept, so
        // "refs/heads/team/main" also gives "main".
        const std::string branch = branchRef.substr(branchRef.rfind('/') + 1);

        RemotePtr remote;
        std::string remoteName = "office";
        if (git_remote_lookup(&remote, repo_, "office") == 0) {
            if (!office.url.empty() && office.url != git_remote_url(remote.get())) {
                // The old remote is freed and nulled by hand, because looking it up again through
                // operator& would overwrite the pointer without freeing it.
                git_remote_free(remote.p);
                remote.p = nullptr;
                if (git_remote_set_url(repo_, "office", office.url.c_str()) != 0 ||
                    git_remote_lookup(&remote, repo_, "office") != 0) {
                    result.error = LastError("office");
                    return result;
                }
            }
        } else if (office.url.empty()) {
            // Without an "office" remote and without a URL given, the repository's "origin" remote
            // is used, and its tracking branch is updated instead.
            remoteName = "origin";
            if (git_remote_lookup(&remote, repo_, "origin") != 0) {
                result.error = "адрес репозитория офиса не задан";
                return result;
            }
        } else if (git_remote_create(&remote, repo_, "office", office.url.c_str()) != 0) {
            result.error = LastError("office");
            return result;
        }

        Transfer transfer;
        transfer.office = &office;
        transfer.progress = &progress;
        transfer.stage = "fetch";
        const std::string trackingRef = "refs/remotes/" + remoteName + "/" + branch;
        // For example "+refs/heads/main:refs/remotes/office/main". The "+" updates the tracking
        // branch even when the office's history was rewritten.
        const std::string fetchSpec = "+" + branchRef + ":" + trackingRef;
        char* fetchSpecs[] = {const_cast<char*>(fetchSpec.c_str())};
        const git_strarray fetchArray{fetchSpecs, 1};
        git_fetch_options fetch = GIT_FETCH_OPTIONS_INIT;
        fetch.callbacks = Callbacks(transfer);
        if (git_remote_fetch(remote.get(), &fetchArray, &fetch, "fetch") != 0) {
            // Cancellation is tested first, because a cancelled fetch also fails, with GIT_EUSER.
            result.status = transfer.cancelled ? SyncStatus::Cancelled
                            : Unreachable()    ? SyncStatus::Offline
                                               : SyncStatus::Trouble;
            result.error = transfer.cancelled ? std::string() : LastError("fetch");
            return result;
        }

        // What the merge makes of the two sides.
        git_oid theirs{};
        // False when the office has no branch of this name; the fetch then succeeds without
        // creating the tracking reference.
        const bool officeHasBranch = git_reference_name_to_id(&theirs, repo_, trackingRef.c_str()) == 0;
        const bool unborn = git_repository_head_unborn(repo_) == 1;
        git_oid ours{};
        if (!unborn && git_reference_name_to_id(&ours, repo_, branchRef.c_str()) != 0) {
            result.error = LastError("HEAD");
            return result;
        }
        git_oid target = ours;
        result.status = SyncStatus::UpToDate;
        // With equal tips, status stays UpToDate. When ours is unborn, or the merge base equals
        // ours, the office's tip becomes the target. When the base equals theirs, we are ahead and
        // target stays ours. Otherwise, or with no common base, a merge version is made.
        if (officeHasBranch && (unborn || !git_oid_equal(&ours, &theirs))) {
            git_oid base{};
            const bool related = !unborn && git_merge_base(&base, repo_, &ours, &theirs) == 0;
            if (unborn || (related && git_oid_equal(&base, &ours))) {
                target = theirs; // the office is ahead: a fast-forward
            } else if (!(related && git_oid_equal(&base, &theirs))) {
                if (!MergeVersions(ours, theirs, author, merge, target, result)) return result;
            }
        }
        if (!unborn || officeHasBranch) {
            // Merged is reported for a fast-forward too, whenever the branch actually moved.
            if (!git_oid_equal(&target, &ours) || unborn) {
                if (!MoveTo(branchRef, unborn ? nullptr : &ours, target, result)) return result;
                result.status = SyncStatus::Merged;
            }
        }

        // Ours to the office, unless it has them already.
        if (!unborn || officeHasBranch) {
            // A push is skipped only when the office already has exactly the target. pushed is
            // still set then, since both sides match.
            if (!officeHasBranch || !git_oid_equal(&target, &theirs)) {
                transfer.stage = "push";
                // There is no "+" here, so the office refuses a push that is not a fast-forward of
                // its branch.
                const std::string pushSpec = branchRef + ":" + branchRef;
                char* pushSpecs[] = {const_cast<char*>(pushSpec.c_str())};
                const git_strarray pushArray{pushSpecs, 1};
                git_push_options push = GIT_PUSH_OPTIONS_INIT;
                push.callbacks = Callbacks(transfer);
                // A refused reference can arrive through PushUpdate even when the push call itself
                // returns 0, so both are checked.
                if (git_remote_push(remote.get(), &pushArray, &push) != 0 || !transfer.rejected.empty()) {
                    result.error = !transfer.rejected.empty() ? transfer.rejected
                                   : transfer.cancelled      ? std::string("отменено")
                                                             : LastError("push");
                    result.status = SyncStatus::Trouble;
                    return result;
                }
            }
            result.pushed = true;
        }
        return result;
    }

    std::optional<Signature> ConfiguredAuthor() const override {
        SignaturePtr sig;
        // Taken from git's configured user name and e-mail; nothing is returned when either is
        // missing.
        if (git_signature_default(&sig, repo_) != 0) return std::nullopt;
        return Signature{sig.get()->name, sig.get()->email};
    }

private:
    // A file both sides changed: its blobs on the three sides and our entry.
    struct Both {
        std::string path;
        // No base when the file has no common ancestor version, e.g. when it was added on both
        // sides.
        std::optional<git_oid> base;
        git_oid ours{};
        git_oid theirs{};
        // False when one side removed the file. Such a file is never handed to the merge function.
        bool bothPresent = false;
        // Our index entry, used as the template, mode included, for the merged file's entry.
        git_index_entry entry{};
    };

    // The files git merged by itself that both sides changed, differently,
    // from their common version.
    std::vector<Both> ChangedOnBothSides(const git_oid& ours, const git_oid& theirs, git_index& index) {
        std::vector<Both> found;
        git_oid baseId;
        if (git_merge_base(&baseId, repo_, &ours, &theirs) != 0) return found;
        auto treeOf = [this](const git_oid& id, TreePtr& tree) {
            CommitPtr commit;
            return git_commit_lookup(&commit, repo_, &id) == 0 && git_commit_tree(&tree, commit.get()) == 0;
        };
        TreePtr baseTree;
        TreePtr ourTree;
        TreePtr theirTree;
        if (!treeOf(baseId, baseTree) || !treeOf(ours, ourTree) || !treeOf(theirs, theirTree)) return found;
        DiffPtr ourDiff;
        if (git_diff_tree_to_tree(&ourDiff, repo_, baseTree.get(), ourTree.get(), nullptr) != 0) return found;
        for (std::size_t i = 0; i < git_diff_num_deltas(ourDiff.get()); ++i) {
            const git_diff_delta* d = git_diff_get_delta(ourDiff.get(), i);
            if (d->status != GIT_DELTA_MODIFIED && d->status != GIT_DELTA_ADDED) continue;
            const char* path = d->new_file.path;
            EntryPtr their;
            if (git_tree_entry_bypath(&their, theirTree.get(), path) != 0) continue;
            const git_oid* theirId = git_tree_entry_id(their.get());
            if (git_oid_equal(theirId, &d->new_file.id)) continue; // the same change
            // A file we added counts as changed on their side whenever their copy differs from
            // ours, since both added it.
            const bool theirsChanged = d->status == GIT_DELTA_ADDED || !git_oid_equal(theirId, &d->old_file.id);
            const git_index_entry* merged = git_index_get_bypath(&index, path, 0);
            if (!theirsChanged || merged == nullptr) continue;
            Both c;
            c.path = path;
            if (d->status == GIT_DELTA_MODIFIED) c.base = d->old_file.id;
            c.ours = d->new_file.id;
            c.theirs = *theirId;
            c.bothPresent = true;
            c.entry = *merged;
            found.push_back(c);
        }
        return found;
    }

    // A merge version of ours and theirs; files git cannot merge go through
    // merge. False when a file stays in conflict (listed in result) or the
    // merge fails; nothing has changed then.
    bool MergeVersions(const git_oid& ours, const git_oid& theirs, const Signature& author,
                       const FileMerge& merge, git_oid& made, SyncResult& result) {
        CommitPtr ourCommit;
        CommitPtr theirCommit;
        IndexPtr index;
        git_merge_options options = GIT_MERGE_OPTIONS_INIT;
        if (git_commit_lookup(&ourCommit, repo_, &ours) != 0 ||
            git_commit_lookup(&theirCommit, repo_, &theirs) != 0 ||
            git_merge_commits(&index, repo_, ourCommit.get(), theirCommit.get(), &options) != 0) {
            result.error = LastError("merge");
            return false;
        }
        // Every file changed on both sides goes through merge, whether git
        // could merge its lines or not: what git's line merge makes of a
        // configuration need not be a valid one.
        std::vector<Both> both;
        {
            ConflictsPtr it;
            const git_index_entry* base = nullptr;
            const git_index_entry* mine = nullptr;
            const git_index_entry* other = nullptr;
            if (git_index_has_conflicts(index.get()) && git_index_conflict_iterator_new(&it, index.get()) == 0) {
                while (git_index_conflict_next(&base, &mine, &other, it.get()) == 0) {
                    Both c;
                    // Picks whichever side is present to supply the path.
                    const git_index_entry* any = mine ? mine : other ? other : base;
                    c.path = any->path;
                    if (base) c.base = base->id;
                    c.bothPresent = mine != nullptr && other != nullptr;
                    if (mine) c.ours = mine->id, c.entry = *mine;
                    if (other) c.theirs = other->id;
                    both.push_back(c);
                }
            }
            for (Both& c : ChangedOnBothSides(ours, theirs, *index.get())) both.push_back(c);
        }
        for (Both& c : both) {
            std::string merged;
            // A file removed on one side and changed on the other is always
            // a conflict.
            const bool resolved =
                c.bothPresent && merge &&
                merge(c.path, c.base ? std::optional<std::string>(BlobText(repo_, &*c.base)) : std::nullopt,
                      BlobText(repo_, &c.ours), BlobText(repo_, &c.theirs), merged);
            if (!resolved) {
                result.conflicts.push_back(c.path);
                continue;
            }
            git_index_entry entry = c.entry;
            entry.path = c.path.c_str();
            // Clearing the stage bits, and removing the conflict stages first, leaves the merged
            // content as the file's single stage-0 entry.
            entry.flags &= ~GIT_INDEX_ENTRY_STAGEMASK;
            git_index_conflict_remove(index.get(), c.path.c_str());
            if (git_blob_create_from_buffer(&entry.id, repo_, merged.data(), merged.size()) != 0 ||
                git_index_add(index.get(), &entry) != 0) {
                result.error = LastError(c.path.c_str());
                return false;
            }
        }
        if (!result.conflicts.empty()) {
            result.status = SyncStatus::Conflicts;
            return false;
        }
        git_oid treeId;
        TreePtr tree;
        SignaturePtr sig;
        // The merge index belongs to no repository, so the tree is written into repo_ explicitly.
        if (git_index_write_tree_to(&treeId, index.get(), repo_) != 0 ||
            git_tree_lookup(&tree, repo_, &treeId) != 0 ||
            git_signature_now(&sig, SignatureText(author.name).c_str(), SignatureText(author.email).c_str()) != 0) {
            result.error = LastError("merge");
            return false;
        }
        const git_commit* parents[2] = {ourCommit.get(), theirCommit.get()};
        // No reference is updated here: made is only the new commit's id, with ours as first
        // parent and theirs as second.
        if (git_commit_create(&made, repo_, nullptr, sig.get(), sig.get(), nullptr,
                              "Синхронизация с репозиторием офиса\n", tree.get(), 2, parents) != 0) {
            result.error = LastError("merge");
            return false;
        }
        return true;
    }

    // The working tree, the index and the branch moved to target; files with
    // changes of their own that target would overwrite stop it (nothing is
    // lost: the branch stays where it was).
    bool MoveTo(const std::string& branchRef, const git_oid* from, const git_oid& target, SyncResult& result) {
        CommitPtr commit;
        TreePtr newTree;
        if (git_commit_lookup(&commit, repo_, &target) != 0 || git_commit_tree(&newTree, commit.get()) != 0) {
            result.error = LastError("checkout");
            result.status = SyncStatus::Trouble;
            return false;
        }
        TreePtr oldTree;
        CommitPtr oldCommit;
        // With no from (an unborn branch), oldTree stays null, and the diff from the empty tree
        // lists every file of target.
        if (from != nullptr && git_commit_lookup(&oldCommit, repo_, from) == 0)
            git_commit_tree(&oldTree, oldCommit.get());
        DiffPtr diff;
        if (git_diff_tree_to_tree(&diff, repo_, oldTree.get(), newTree.get(), nullptr) == 0) {
            for (std::size_t i = 0; i < git_diff_num_deltas(diff.get()); ++i)
                result.changed.push_back(git_diff_get_delta(diff.get(), i)->new_file.path);
        }
        git_checkout_options checkout = GIT_CHECKOUT_OPTIONS_INIT;
        // A safe checkout refuses to overwrite files with local changes instead of discarding
        // them.
        checkout.checkout_strategy = GIT_CHECKOUT_SAFE;
        if (git_checkout_tree(repo_, reinterpret_cast<const git_object*>(commit.get()), &checkout) != 0) {
            result.error = LastError("checkout");
            result.status = SyncStatus::Trouble;
            result.changed.clear();
            return false;
        }
        ReferencePtr moved;
        // With a from commit, the branch moves only if it still points at from, so a move made
        // meanwhile by another program makes this fail. For an unborn branch, force 0 fails if the
        // branch has appeared since.
        const int rc = from != nullptr
                           ? git_reference_create_matching(&moved, repo_, branchRef.c_str(), &target, 1, from, "sync")
                           : git_reference_create(&moved, repo_, branchRef.c_str(), &target, 0, "sync");
        if (rc != 0) {
            result.error = LastError("branch");
            result.status = SyncStatus::Trouble;
            return false;
        }
        return true;
    }

    // Owned by this object and freed in the destructor.
    git_repository* repo_;
    std::string workTree_;
    // The work tree in canonical form, always ending in "/" when not empty; RelativePath depends
    // on that.
    std::string canonicalTree_;
};

} // namespace

// Returns null with error untouched when no usable repository is found (none, or a bare one).
// Returns null with error set when opening fails otherwise.
std::unique_ptr<Repository> OpenRepository(const std::string& path, std::string& error) {
    InitLibrary();
    std::error_code ec;
    fs::path start = fs::absolute(fs::path(path), ec);
    // A file not yet written: its folder is where the search starts.
    while (!start.empty() && !fs::exists(start, ec) && start.has_parent_path() &&
           start.parent_path() != start)
        start = start.parent_path();
    RepoPtr repo;
    // Flags 0 let libgit2 search upward from start through the parent folders for a repository.
    const int rc = git_repository_open_ext(&repo, start.c_str(), 0, nullptr);
    if (rc == GIT_ENOTFOUND) return nullptr;
    if (rc != 0) {
        error = LastError("repository");
        return nullptr;
    }
    if (git_repository_is_bare(repo.get()) || git_repository_workdir(repo.get()) == nullptr)
        return nullptr;
    auto result = std::make_unique<GitRepository>(repo.p);
    // Ownership passes to the GitRepository; nulling p keeps RepoPtr from freeing it.
    repo.p = nullptr;
    return result;
}

std::unique_ptr<Repository> InitRepository(const std::string& folder, std::string& error) {
    InitLibrary();
    RepoPtr repo;
    // Creates a repository with a working tree in folder (is_bare 0).
    if (git_repository_init(&repo, folder.c_str(), 0) != 0) {
        error = LastError("init");
        return nullptr;
    }
    auto result = std::make_unique<GitRepository>(repo.p);
    repo.p = nullptr;
    return result;
}

} // namespace zavro::vcs
