// The forms in which the pages store the values every configuration has,
// for tests that open a configuration and save it untouched: what the
// pages' own Redraw and UnLoad conversions would give for the defaults.
#pragma once

#include <string>

#include "model/device.h"

namespace pages_test {

inline void PutPagesStoredForms(zavro::T_Command_DEVICE& d) {
    const std::string zeros = "000,000,000,000"; // an empty address as shown and stored
    d.Set_TrapAddress(zeros);
    for (int n = 1; n <= 3; ++n) {
        d.Set_GprsServer(1, n, zeros);
        d.Set_GprsServer(2, n, zeros);
        d.Set_LanServer(n, zeros);
    }
    d.Set_LanIP(zeros);
    d.Set_LanMask(zeros);
    d.Set_LanGateway(zeros);
    d.Set_LanDNS(zeros);
    // The IP/UDP page's forms of an empty identifier and key.
    d.Set_Ident("000000000000");
    for (int i = 1; i <= 4; ++i) d.Set_CryptKey(i, "0000000000000000");
}

} // namespace pages_test
