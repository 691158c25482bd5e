/*
 * Divides the height left for a legend into whole rows.
 */
#include "platform/chart/legend_layout.h"

#include <algorithm>

namespace junction {

int legendRowsThatFit(int pointCount, int top, int bottomLimit, int rowHeight, int chrome) {
    if (pointCount <= 0 || rowHeight <= 0)
        return 0;
    // Both edges are inclusive, hence the + 1: top 10, limit 59 and chrome 8 leave 42 pixels, two
    // rows of 20.
    const int forRows = bottomLimit - top + 1 - chrome;
    if (forRows < rowHeight)
        return 0;
    return std::min(pointCount, forRows / rowHeight);
}

}  // namespace junction
