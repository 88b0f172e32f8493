// The dialog's four choices: what the settings file keeps, what OK takes
// from the controls and what the placement run uses.
#pragma once

#include <cstdint>

struct TPlaceChoice {
    int32_t stp = 0;   // 0 point, anything else a point marker
    int32_t tm1 = 0;   // marker shape index 0-6, -1 without selection
    double tm2 = 1.0;  // marker scale, above 0
    int32_t col = 0;   // tool colour number (colour list index or -1)
    bool operator==(const TPlaceChoice&) const = default;
};
