// A work folder of many configurations for the list's benchmarks: half
// written configurations, the rest damaged texts and containers. Made once
// per size, in the temporary folder, and removed when the program ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "format/writer.h"
#include "model/cp1251.h"
#include "model/device.h"

namespace zavro::bench {

namespace fs = std::filesystem;

inline fs::path MakeFolder(int files) {
    const fs::path d = fs::temp_directory_path() /
                       ("zavro-bench-list-" + std::to_string(::getpid()) + "-" + std::to_string(files));
    fs::remove_all(d);
    fs::create_directories(d);
    T_Command_DEVICE device;
    device.SetDefaults();
    const std::string header = Utf8ToCp1251("ЗАВРО КОРВАЛ IP/GPRS 8\r\n");
    for (int i = 0; i < files; ++i) {
        const std::string name = "cfg" + std::to_string(i);
        if (i % 2 == 0) {
            device.Set_DeviceName("Object " + std::to_string(i));
            device.Set_Ident(std::to_string(100000 + i));
            std::ofstream(d / (name + ".ini"), std::ios::binary) << ConfigurationText(device);
        } else if (i % 4 == 1) {
            std::ofstream(d / (name + ".ini"), std::ios::binary)
                << "oa-Damaged " << i << "\r\nla3.-\r\n;;;\r\n" << std::string(3000, '-');
        } else {
            std::ofstream(d / (name + ".cry"), std::ios::binary)
                << header << "Alias " << (i % 10000) << std::string(12, 'A') << std::string(6400, 'x');
        }
    }
    return d;
}

// The folders made, removed when the benchmarks end.
struct Folders {
    std::map<int, fs::path> made;
    ~Folders() {
        for (const auto& [files, path] : made) {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    }
    const fs::path& Of(int files) {
        auto it = made.find(files);
        if (it == made.end()) it = made.emplace(files, MakeFolder(files)).first;
        return it->second;
    }
};

inline const fs::path& Folder(int files) {
    static Folders folders;
    return folders.Of(files);
}

} // namespace zavro::bench
