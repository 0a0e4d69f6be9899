// Random configuration texts made from the command table, for the pages'
// property test and the starting corpus of the bindings' fuzz target. A
// seed gives the same text on every machine (std::mt19937 and a uniform
// choice of its own, not the library's distributions).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "format/writer.h"
#include "model/command_table.h"
#include "model/device.h"

namespace zavro::testing_support {

// Configuration lines made from the command table: the right keywords (in
// any letter case) with indexes and values in range, at and beyond the
// ends of their ranges, far too long, or garbage; lines missing or repeated,
// unknown lines, comments and broken line ends. About one text in four
// starts from a complete configuration and changes some of its lines.
class TextMaker {
public:
    explicit TextMaker(std::uint32_t seed) : rng_(seed) {}

    std::string Text() {
        std::string text;
        if (Chance(4)) {
            zavro::T_Command_DEVICE d;
            d.SetDefaults();
            text = zavro::ConfigurationText(d);
        }
        const int lines = Between(0, Chance(3) ? 12 : 90);
        for (int i = 0; i < lines; ++i) text += Line();
        return text;
    }

private:
    // A number from low to high; the remainder's slight bias does not matter.
    int Between(int low, int high) {
        return low + static_cast<int>(rng_() % (static_cast<std::uint32_t>(high - low) + 1u));
    }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

    std::string Line() {
        std::string line;
        switch (Between(0, 19)) {
        case 0: line = Garbage(Between(0, 60)); break;       // an unknown line
        case 1: line = ";" + Garbage(Between(0, 30)); break; // a comment
        case 2: break;                                        // an empty line
        default: line = Command(Between(1, zavro::kKindCount - 2)); break;
        }
        if (Chance(8)) {
            if (Chance(2)) line += "  ;";
            line += Garbage(Between(1, 10));
        }
        switch (Between(0, 15)) {
        case 0: return line + "\n";
        case 1: return line + "\r";
        default: return line + "\r\n";
        }
    }

    std::string Command(int kind) {
        const zavro::TParamImage& row = zavro::ParamImages[kind];
        std::string line = row.keyword;
        for (char& c : line)
            if (Chance(4) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (zavro::HasIndex(kind)) {
            const int high = std::abs(static_cast<int>(row.high));
            switch (Between(0, 9)) {
            case 0: line += std::to_string(row.low); break;
            case 1: line += std::to_string(high); break;
            case 2: line += std::to_string(row.low - 1); break;
            case 3: line += std::to_string(high + 1); break;
            case 4: line += "99999999999"; break;
            case 5: break; // no index
            case 6: line += "0" + std::to_string(Between(row.low, high)); break;
            default: line += std::to_string(Between(row.low, high)); break;
            }
        } else if (Chance(20)) {
            line += std::to_string(Between(0, 9));
        }
        if (kind == zavro::K_FileRead) return line;
        if (!Chance(30)) line += '-';
        if (Chance(40)) line += '-';
        switch (row.kind1) {
        case zavro::V1Integer: line += Number(row.min1, row.max1); break;
        case zavro::V1Text:
        case zavro::V1TextRest: line += TextValue(kind); break;
        case zavro::V1List: line += List(); break;
        default: break;
        }
        if (row.kind2 != zavro::V2None && !Chance(10)) {
            line += '.';
            line += row.kind2 == zavro::V2Integer ? Number(row.min2, row.max2) : TextValue(kind);
        }
        return line;
    }

    std::string Number(int min, int max) {
        switch (Between(0, 11)) {
        case 0: return std::to_string(min);
        case 1: return std::to_string(max);
        case 2: return std::to_string(min - 1);
        case 3: return std::to_string(max + 1);
        case 4: return "0";
        case 5: return Chance(2) ? "99999999999" : "2147483648";
        case 6: return "";
        case 7: return Garbage(Between(1, 4));
        case 8: return "00" + std::to_string(Between(0, 9));
        default: return std::to_string(Between(std::min(min, max), std::max(min, max)));
        }
    }

    std::string List() {
        std::string list;
        const int count = Between(0, Chance(4) ? 20 : 5);
        for (int i = 0; i < count; ++i) {
            if (i > 0) list += ',';
            switch (Between(0, 9)) {
            case 0: break; // an empty position
            case 1: list += std::to_string(Between(17, 300)); break;
            case 2: list += "0"; break;
            case 3: list += "99999999999"; break;
            default: list += std::to_string(Between(1, 16)); break;
            }
        }
        return list;
    }

    // Texts of the forms the pages convert (addresses, codes, names with
    // blanks) as often as free texts.
    std::string TextValue(int kind) {
        switch (Between(0, 9)) {
        case 0: return "";
        case 1: {
            std::string address = Digits(Between(0, 4));
            for (int group = 0; group < 3; ++group) address += "," + Digits(Between(0, 4));
            return address;
        }
        case 2: return Hex(Between(0, 20));
        case 3: return Digits(Between(0, 20));
        case 4: return Garbage(Between(40, 120)); // far too long
        case 5: return " " + Garbage(Between(0, 8)).append("  ");
        case 6:
            if (kind == zavro::K_Key) {
                const std::string prefix = Chance(2) ? "!" : "*";
                return prefix + Garbage(Between(0, 12));
            }
            return Garbage(Between(0, 16));
        default: return Garbage(Between(0, 16));
        }
    }

    std::string Digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Between(0, 9));
        return s;
    }
    std::string Hex(int n) {
        static constexpr char kHex[] = "0123456789ABCDEFabcdef*";
        std::string s;
        for (int i = 0; i < n; ++i) s += kHex[Between(0, static_cast<int>(sizeof kHex) - 2)];
        return s;
    }
    // Any bytes but the line ends: letters, digits, marks, Windows-1251
    // letters and the rest of its upper half, blanks and control characters.
    std::string Garbage(int n) {
        static const std::string kMarks = " ,-.;*!#+_=:/\\\"'()[]";
        std::string s;
        for (int i = 0; i < n; ++i) {
            switch (Between(0, 9)) {
            case 0: s += kMarks[static_cast<std::size_t>(Between(0, static_cast<int>(kMarks.size()) - 1))]; break;
            case 1: s += static_cast<char>(Between(0x80, 0xFF)); break;
            case 2: s += static_cast<char>(Between(0xC0, 0xFF)); break;
            case 3: s += static_cast<char>('0' + Between(0, 9)); break;
            case 4: {
                int c = Between(1, 31);
                if (c == '\r' || c == '\n') c = '\t';
                s += static_cast<char>(c);
                break;
            }
            case 5: s += ' '; break;
            default: s += static_cast<char>(Between(0, 1) ? 'a' + Between(0, 25) : 'A' + Between(0, 25)); break;
            }
        }
        return s;
    }

    std::mt19937 rng_;
};

inline std::string RandomText(std::uint32_t seed) { return TextMaker(seed).Text(); }

} // namespace zavro::testing_support
