// A configuration holding every default, as "По-умолчанию" gives it.
#pragma once

#include "model/device.h"

namespace zavro::testing_support {

inline T_Command_DEVICE Defaults() {
    T_Command_DEVICE d;
    d.SetDefaults();
    return d;
}

} // namespace zavro::testing_support
