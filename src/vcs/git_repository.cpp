// The version store on libgit2.
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <git2.h>

#include "vcs/repository.h"

namespace zavro::vcs {

namespace {

namespace fs = std::filesystem;

void InitLibrary() {
    static std::once_flag once;
    // The library stays initialised for the whole run: shutting it down
    // while another thread may still use a repository gains nothing.
    // Objects are checked as git itself checks them: a tree written from the
    // index does not look up each of its entries again (in a folder of
    // 10,000 files that would be 10,000 reads per save), and an object read
    // is not hashed again.
    std::call_once(once, [] {
        git_libgit2_init();
        git_libgit2_opts(GIT_OPT_ENABLE_STRICT_OBJECT_CREATION, 0);
        git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
    });
}

// The library's last error as a text.
std::string LastError(const char* what) {
    const git_error* e = git_error_last();
    std::string text = what;
    if (e != nullptr && e->message != nullptr) text += std::string(": ") + e->message;
    return text;
}

// Owners of the library's objects.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (p != nullptr) Free(p);
    }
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
using ConfigPtr = Owned<git_config, git_config_free>;

// The path as it is on disk, links and "." and ".." resolved as far as the
// path exists.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    return ec ? path : p.string();
}

// A name or address git would refuse in a signature ("<", ">", line ends)
// loses those characters.
std::string SignatureText(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != '<' && c != '>' && c != '\n' && c != '\r') out += c;
    return out;
}

class GitRepository : public Repository {
public:
    explicit GitRepository(git_repository* repo) : repo_(repo) {
        workTree_ = git_repository_workdir(repo_);
        canonicalTree_ = Canonical(workTree_);
        if (!canonicalTree_.empty() && canonicalTree_.back() != '/') canonicalTree_ += '/';
    }
    ~GitRepository() override { git_repository_free(repo_); }

    std::string WorkTree() const override { return workTree_; }

    std::optional<std::string> RelativePath(const std::string& path) const override {
        const std::string full = Canonical(path);
        if (full.size() <= canonicalTree_.size() || full.compare(0, canonicalTree_.size(), canonicalTree_) != 0)
            return std::nullopt;
        return full.substr(canonicalTree_.size());
    }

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
            const bool present = fs::is_regular_file(fs::path(workTree_) / file, ec);
            const int rc = present ? git_index_add_bypath(index.get(), file.c_str())
                                   : git_index_remove_bypath(index.get(), file.c_str());
            if (rc != 0) {
                error = LastError(file.c_str());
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

    std::optional<Signature> ConfiguredAuthor() const override {
        SignaturePtr sig;
        if (git_signature_default(&sig, repo_) != 0) return std::nullopt;
        return Signature{sig.get()->name, sig.get()->email};
    }

private:
    git_repository* repo_;
    std::string workTree_;
    std::string canonicalTree_;
};

} // namespace

std::unique_ptr<Repository> OpenRepository(const std::string& path, std::string& error) {
    InitLibrary();
    std::error_code ec;
    fs::path start = fs::absolute(fs::path(path), ec);
    // A file not yet written: its folder is where the search starts.
    while (!start.empty() && !fs::exists(start, ec) && start.has_parent_path() &&
           start.parent_path() != start)
        start = start.parent_path();
    RepoPtr repo;
    const int rc = git_repository_open_ext(&repo, start.c_str(), 0, nullptr);
    if (rc == GIT_ENOTFOUND) return nullptr;
    if (rc != 0) {
        error = LastError("repository");
        return nullptr;
    }
    if (git_repository_is_bare(repo.get()) || git_repository_workdir(repo.get()) == nullptr)
        return nullptr;
    auto result = std::make_unique<GitRepository>(repo.p);
    repo.p = nullptr;
    return result;
}

std::unique_ptr<Repository> InitRepository(const std::string& folder, std::string& error) {
    InitLibrary();
    RepoPtr repo;
    if (git_repository_init(&repo, folder.c_str(), 0) != 0) {
        error = LastError("init");
        return nullptr;
    }
    auto result = std::make_unique<GitRepository>(repo.p);
    repo.p = nullptr;
    return result;
}

} // namespace zavro::vcs
