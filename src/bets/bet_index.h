// The bet index of a bit record that holds one code at every match.
#pragma once

#include "core/lottery.h"

namespace velquor {

// -1 when a position is empty, compound or holds code 2: no bet of the space.
inline int32_t SingleBinIndex(const TBinChipF& r) {
    int32_t index = 0;
    for (int i = 0; i < kMatches; ++i) {
        switch (r[i]) {
        case 1:
            break;
        case 2:
            index += IndexWeight[i];
            break;
        case 8:
            index += 2 * IndexWeight[i];
            break;
        default:
            return -1;
        }
    }
    return index;
}

} // namespace velquor
