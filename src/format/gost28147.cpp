#include "format/gost28147.h"

#include <string.h> // explicit_bzero

namespace zavro {

namespace {

constexpr GostSubstitution kContainerSubstitution = {{
    {6, 3, 14, 0, 11, 15, 5, 1, 12, 9, 2, 13, 8, 10, 7, 4},
    {1, 5, 8, 4, 14, 10, 2, 0, 7, 6, 13, 9, 11, 12, 15, 3},
    {11, 12, 6, 7, 8, 3, 10, 2, 1, 0, 13, 15, 4, 14, 5, 9},
    {7, 5, 11, 6, 10, 1, 8, 4, 2, 3, 13, 14, 15, 12, 9, 0},
    {8, 13, 10, 11, 14, 3, 4, 12, 2, 5, 7, 6, 9, 0, 15, 1},
    {7, 0, 12, 5, 10, 3, 2, 4, 9, 14, 6, 15, 8, 1, 13, 11},
    {13, 10, 14, 8, 0, 2, 9, 12, 15, 7, 11, 1, 4, 3, 5, 6},
    {11, 6, 1, 3, 12, 13, 2, 8, 0, 14, 9, 7, 5, 10, 4, 15},
}};

constexpr std::uint32_t Rotl11(std::uint32_t x) {
    return (x << 11) | (x >> 21);
}

std::uint32_t Load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The step keys: encryption takes K0..K7 three times, then K7..K0;
// decryption K0..K7 once, then K7..K0 three times.
constexpr std::uint8_t kEncryptOrder[32] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
                                            0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr std::uint8_t kDecryptOrder[32] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0,
                                            7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1, 0};

// The 4-bit groups first..first+count-1 of x substituted in place, the
// other groups cleared.
std::uint32_t Substitute(const GostSubstitution& s, std::uint32_t x, int first, int count) {
    std::uint32_t out = 0;
    for (int j = first; j < first + count; ++j)
        out |= static_cast<std::uint32_t>(s[j][(x >> (4 * j)) & 0x0F] & 0x0F) << (4 * j);
    return out;
}

} // namespace

const GostSubstitution& ContainerSubstitution() {
    return kContainerSubstitution;
}

Gost28147::Gost28147(const GostSubstitution& s) : tables_(kMiddle + 4096) {
    // Each table gives the substitutes of the 4-bit groups its bits hold,
    // in place and already rotated; the round ORs (here XORs, the groups
    // being disjoint) the three parts together.
    for (std::uint32_t x = 0; x < 4096; ++x) {
        tables_[kLow + x] = Rotl11(Substitute(s, x, 0, 3));
        tables_[kMiddle + x] = Rotl11(Substitute(s, x << 12, 3, 3));
    }
    for (std::uint32_t x = 0; x < 256; ++x)
        tables_[x] = Rotl11(Substitute(s, x << 24, 6, 2));
}

// Encryption: K0..K7 three times, then K7..K0. Decryption: K0..K7 once, then
// K7..K0 three times. A step sets N1 = N2 XOR f(N1 + K) and N2 = old N1;
// here each step updates one half in place and the next step the other, so
// nothing is swapped. After the 32nd step the block's first four bytes take
// N2 and the last four N1, which is b and a.
void Gost28147::EncryptHalves(const GostKey& k, std::uint32_t& n1, std::uint32_t& n2) const {
    std::uint32_t a = n1, b = n2;
    for (int r = 0; r < 3; ++r) {
        b ^= Round(a, k[0]);
        a ^= Round(b, k[1]);
        b ^= Round(a, k[2]);
        a ^= Round(b, k[3]);
        b ^= Round(a, k[4]);
        a ^= Round(b, k[5]);
        b ^= Round(a, k[6]);
        a ^= Round(b, k[7]);
    }
    b ^= Round(a, k[7]);
    a ^= Round(b, k[6]);
    b ^= Round(a, k[5]);
    a ^= Round(b, k[4]);
    b ^= Round(a, k[3]);
    a ^= Round(b, k[2]);
    b ^= Round(a, k[1]);
    a ^= Round(b, k[0]);
    n1 = b;
    n2 = a;
}

void Gost28147::DecryptHalves(const GostKey& k, std::uint32_t& n1, std::uint32_t& n2) const {
    std::uint32_t a = n1, b = n2;
    b ^= Round(a, k[0]);
    a ^= Round(b, k[1]);
    b ^= Round(a, k[2]);
    a ^= Round(b, k[3]);
    b ^= Round(a, k[4]);
    a ^= Round(b, k[5]);
    b ^= Round(a, k[6]);
    a ^= Round(b, k[7]);
    for (int r = 0; r < 3; ++r) {
        b ^= Round(a, k[7]);
        a ^= Round(b, k[6]);
        b ^= Round(a, k[5]);
        a ^= Round(b, k[4]);
        b ^= Round(a, k[3]);
        a ^= Round(b, k[2]);
        b ^= Round(a, k[1]);
        a ^= Round(b, k[0]);
    }
    n1 = b;
    n2 = a;
}

void Gost28147::EncryptBlocks(const GostKey& key, std::uint8_t* data, std::size_t size) const {
    std::uint32_t steps[32];
    for (int i = 0; i < 32; ++i)
        steps[i] = key[kEncryptOrder[i]];
    Blocks(steps, data, size);
    explicit_bzero(steps, sizeof steps);
}

void Gost28147::DecryptBlocks(const GostKey& key, std::uint8_t* data, std::size_t size) const {
    std::uint32_t steps[32];
    for (int i = 0; i < 32; ++i)
        steps[i] = key[kDecryptOrder[i]];
    Blocks(steps, data, size);
    explicit_bzero(steps, sizeof steps);
}

// A step sets one half to itself XOR f(other half + step key), the halves
// taking turns; after the 32nd step the block's first four bytes take the
// half changed last. Blocks are independent in this mode: eight at a time,
// each in its own pair of variables, keep the processor busy while each
// round waits for its table look-ups.
void Gost28147::Blocks(const std::uint32_t (&steps)[32], std::uint8_t* data,
                       std::size_t size) const {
    constexpr std::size_t kWidth = 8;
    std::size_t i = 0;
    for (; i + 8 * kWidth <= size; i += 8 * kWidth) {
        std::uint8_t* p = data + i;
        std::uint32_t a[kWidth], b[kWidth];
        for (std::size_t j = 0; j < kWidth; ++j) {
            a[j] = Load32(p + 8 * j);
            b[j] = Load32(p + 8 * j + 4);
        }
        for (int step = 0; step < 32; step += 2) {
            const std::uint32_t k1 = steps[step], k2 = steps[step + 1];
#pragma GCC unroll 8
            for (std::size_t j = 0; j < kWidth; ++j)
                b[j] ^= Round(a[j], k1);
#pragma GCC unroll 8
            for (std::size_t j = 0; j < kWidth; ++j)
                a[j] ^= Round(b[j], k2);
        }
        for (std::size_t j = 0; j < kWidth; ++j) {
            Store32(p + 8 * j, b[j]);
            Store32(p + 8 * j + 4, a[j]);
        }
    }
    for (; i + 8 <= size; i += 8) {
        std::uint32_t a = Load32(data + i), b = Load32(data + i + 4);
        for (int step = 0; step < 32; step += 2) {
            b ^= Round(a, steps[step]);
            a ^= Round(b, steps[step + 1]);
        }
        Store32(data + i, b);
        Store32(data + i + 4, a);
    }
}

} // namespace zavro
