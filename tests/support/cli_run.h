// Running the command-line tool as installers run it: a fixture with a
// temporary folder of its own, files written into it, and the tool run by
// the shell with its exit status, standard output and standard error.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zavro::testing_support {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CliTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zavro-cli-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the tool with args (shell words) under the environment settings
    // env (e.g. "LANG=ru_RU.UTF-8"), from the test's folder.
    CliResult Run(const std::string& args, const std::string& env = {}) {
        const std::string cmd = "cd '" + dir_.string() + "' && " + env + (env.empty() ? "" : " ") +
                                std::string(ZAVRO_CLI) + " " + args + " >" +
                                (dir_ / ".out").string() + " 2>" + (dir_ / ".err").string();
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / ".out"), Slurp(dir_ / ".err")};
    }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    std::filesystem::path dir_;
};

} // namespace zavro::testing_support
