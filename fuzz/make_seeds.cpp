// Writes the starting corpora of the fuzz targets: configurations and
// containers of the size real files have, so that fuzzing begins where the
// program's own files are (a written configuration is about 31 KB; a
// container may reach the loader's read limit).
//
//   make_seeds DIR   writes DIR/fuzz_reader/*, DIR/fuzz_container/* and
//                    DIR/fuzz_bindings/*
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "format/crypto_container.h"
#include "format/writer.h"
#include "model/device.h"
#include "support/container_builder.h"
#include "support/random_configuration.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The default configuration, and one with every key, name and code set.
std::string DefaultText() {
    zavro::T_Command_DEVICE d;
    d.SetDefaults();
    return zavro::ConfigurationText(d);
}

std::string FullText() {
    zavro::T_Command_DEVICE d;
    d.SetDefaults();
    for (int k = 1; k <= 250; ++k) {
        char code[13];
        std::snprintf(code, sizeof code, "%06X%06X", k * 7919, k);
        d.Set_KeyCode(k, code);
        d.Set_KeyName(k, "Key" + std::to_string(k));
    }
    return zavro::ConfigurationText(d);
}

// A well-formed container of the text under the key.
std::string Container(const std::string& text, const std::string& key) {
    using namespace zavro::testing_support;
    return zavro::CryptoSignature() + "\r\n" + std::string(zavro::kCryptoSummarySize, 'x') +
           EncipherPayload(MakePayload(text), key);
}

// The fuzz target's input: the key's length and the mode in byte 0, the key,
// then the rest.
std::string ContainerInput(int mode, const std::string& key, const std::string& rest) {
    return std::string(1, static_cast<char>(mode << 6 | static_cast<int>(key.size()))) + key +
           rest;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir / "fuzz_reader");
    fs::create_directories(dir / "fuzz_container");
    fs::create_directories(dir / "fuzz_bindings");

    const std::string plain = DefaultText();
    const std::string full = FullText();
    Write(dir / "fuzz_reader" / "default.ini", plain);
    Write(dir / "fuzz_reader" / "keys.ini", full);

    const std::string key = "12345678";
    Write(dir / "fuzz_container" / "default.cry", ContainerInput(0, key, Container(plain, key)));
    Write(dir / "fuzz_container" / "keys.cry", ContainerInput(0, key, Container(full, key)));
    // A container at the loader's read limit: the text grown by comment lines.
    std::string large = full;
    const std::size_t overhead = Container("", key).size();
    while (large.size() + overhead + 64 < zavro::kCryptoReadLimit) large += "; filler line\r\n";
    std::string atLimit = Container(large, key);
    Write(dir / "fuzz_container" / "limit.cry", ContainerInput(0, key, atLimit));
    // The payload itself, enciphered by the target (mode 2).
    Write(dir / "fuzz_container" / "payload.bin",
          ContainerInput(2, key, zavro::testing_support::MakePayload(full)));

    // The bindings start from the same two configurations and from damaged
    // ones made from the command table, as the pages' property test makes them.
    Write(dir / "fuzz_bindings" / "default.ini", plain);
    Write(dir / "fuzz_bindings" / "keys.ini", full);
    for (std::uint32_t seed = 1; seed <= 32; ++seed)
        Write(dir / "fuzz_bindings" / ("random" + std::to_string(seed) + ".ini"),
              zavro::testing_support::RandomText(seed));
    return 0;
}
