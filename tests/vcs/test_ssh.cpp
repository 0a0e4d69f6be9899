// The office over ssh: the test starts its own sshd on 127.0.0.1 on a free
// port, with host and user keys it generates, a configuration of its own
// and the privilege-separation folder sshd needs; two installers sync
// through it, with the key file named in the settings and with the key an
// ssh-agent the test starts offers.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <git2.h>
#include <gtest/gtest.h>

#include "format/writer.h"
#include "support/cli_run.h"
#include "support/default_device.h"
#include "vcs/versioning.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using testing_support::Slurp;

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A port of 127.0.0.1 nobody listens on now.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

bool Listening(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

pid_t Spawn(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        // What the programs tell on standard output is not the test's.
        freopen("/dev/null", "w", stdout);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string Site(const std::string& name) {
    T_Command_DEVICE d = testing_support::Defaults();
    d.Set_FileKey("site-key");
    d.Set_DeviceName(name);
    return ConfigurationText(d);
}

class OverSsh : public testing_support::CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        if (!fs::exists("/usr/sbin/sshd")) GTEST_SKIP() << "openssh-server is not installed (scripts/setup)";
        // The folder sshd's unprivileged child works in; made when missing.
        std::error_code ec;
        fs::create_directories("/run/sshd", ec);
        if (!fs::is_directory("/run/sshd")) GTEST_SKIP() << "no /run/sshd for sshd's privilege separation";
        ASSERT_TRUE(Shell("ssh-keygen -q -t ed25519 -N '' -f '" + Path("host_key") + "'"));
        ASSERT_TRUE(Shell("ssh-keygen -q -t ed25519 -N '' -f '" + Path("user_key") + "'"));
        fs::copy_file(dir_ / "user_key.pub", dir_ / "authorized_keys");
        const passwd* pw = getpwuid(getuid());
        ASSERT_NE(pw, nullptr);
        user_ = pw->pw_name;
        port_ = FreePort();
        std::ofstream(dir_ / "sshd_config")
            << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << Path("host_key")
            << "\nPidFile " << Path("sshd.pid") << "\nAuthorizedKeysFile " << Path("authorized_keys")
            << "\nStrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
               "PubkeyAuthentication yes\nPermitRootLogin prohibit-password\nAllowUsers "
            << user_ << "\nLogLevel ERROR\n";
        sshd_ = Spawn({"/usr/sbin/sshd", "-D", "-e", "-f", Path("sshd_config"), "-E", Path("sshd.log")});
        for (int i = 0; i < 100 && !Listening(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(Listening(port_)) << Slurp(dir_ / "sshd.log");

        git_repository* bare = nullptr;
        ASSERT_EQ(git_repository_init(&bare, Path("office.git").c_str(), 1), 0);
        git_repository_free(bare);
        url_ = "ssh://" + user_ + "@127.0.0.1:" + std::to_string(port_) + Path("office.git");
        // The office's host key is known, as after the installer's first
        // ssh to it: the home is the tests' own.
        const fs::path ssh = fs::path(std::getenv("HOME")) / ".ssh";
        fs::create_directories(ssh);
        std::ofstream(ssh / "known_hosts", std::ios::app)
            << "[127.0.0.1]:" << port_ << " " << Slurp(dir_ / "host_key.pub");
    }
    void TearDown() override {
        Stop(agent_);
        Stop(sshd_);
        unsetenv("SSH_AUTH_SOCK");
        CliTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Anna's folder with its first version.
    std::unique_ptr<vcs::Repository> AnnasFolder() {
        fs::create_directories(dir_ / "anna");
        Write("anna/a.ini", Site("Anna"));
        std::string error;
        auto anna = vcs::MakeFolderRepository(Path("anna"), &author_, error);
        EXPECT_TRUE(anna) << error;
        return anna;
    }

    // Anna's folder sent to the office, then Boris's empty one filled from it.
    void TwoInstallersSync(const vcs::Office& office) {
        fs::create_directories(dir_ / "boris");
        auto anna = AnnasFolder();
        ASSERT_TRUE(anna);
        std::string error;
        const vcs::SyncReport sent = vcs::SyncWithOffice(*anna, office, author_, nullptr);
        ASSERT_EQ(sent.result.status, vcs::SyncStatus::UpToDate) << sent.result.error << Slurp(dir_ / "sshd.log");
        EXPECT_TRUE(sent.result.pushed);
        auto boris = vcs::InitRepository(Path("boris"), error);
        ASSERT_TRUE(boris) << error;
        const vcs::SyncReport got = vcs::SyncWithOffice(*boris, office, author_, nullptr);
        ASSERT_EQ(got.result.status, vcs::SyncStatus::Merged) << got.result.error;
        EXPECT_TRUE(Slurp(dir_ / "boris/a.ini") == Site("Anna"));
    }

    std::string user_;
    int port_ = 0;
    pid_t sshd_ = -1;
    pid_t agent_ = -1;
    std::string url_;
    vcs::Signature author_{"Анна", "anna@office"};
};

TEST_F(OverSsh, WithTheKeyFileOfTheSettings) { TwoInstallersSync({url_, Path("user_key")}); }

TEST_F(OverSsh, WithTheKeyOfAnSshAgent) {
    const std::string socket = Path("agent.sock");
    agent_ = Spawn({"/usr/bin/ssh-agent", "-D", "-a", socket});
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(socket));
    ASSERT_TRUE(Shell("SSH_AUTH_SOCK='" + socket + "' ssh-add '" + Path("user_key") + "'"));
    setenv("SSH_AUTH_SOCK", socket.c_str(), 1);
    TwoInstallersSync({url_, ""});
}

TEST_F(OverSsh, AnUnknownHostIsRefused) {
    // A server whose host key is not the one known: a man in the middle.
    const fs::path known = fs::path(std::getenv("HOME")) / ".ssh" / "known_hosts";
    fs::remove(known);
    auto anna = AnnasFolder();
    ASSERT_TRUE(anna);
    const vcs::SyncReport report = vcs::SyncWithOffice(*anna, {url_, Path("user_key")}, author_, nullptr);
    EXPECT_EQ(report.result.status, vcs::SyncStatus::Trouble);
    EXPECT_FALSE(report.result.pushed);
    EXPECT_NE(report.result.error.find("hostkey"), std::string::npos) << report.result.error;
}

TEST_F(OverSsh, AKeyTheOfficeDoesNotKnowChangesNothing) {
    ASSERT_TRUE(Shell("ssh-keygen -q -t ed25519 -N '' -f '" + Path("stranger_key") + "'"));
    auto anna = AnnasFolder();
    ASSERT_TRUE(anna);
    const vcs::SyncReport report = vcs::SyncWithOffice(*anna, {url_, Path("stranger_key")}, author_, nullptr);
    EXPECT_EQ(report.result.status, vcs::SyncStatus::Trouble) << report.result.error;
    EXPECT_FALSE(report.result.pushed);
    EXPECT_FALSE(report.result.error.empty());
}

} // namespace
} // namespace zavro
