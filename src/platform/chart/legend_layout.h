#pragma once

namespace junction {

// How many legend rows fit in a box whose top edge is at `top` and whose lowest pixel, shadow
// included, may be `bottomLimit`: each row takes `rowHeight` pixels, the frame, padding and
// shadow `chrome` pixels in all. Never more than `pointCount`; 0 when not even one row fits.
int legendRowsThatFit(int pointCount, int top, int bottomLimit, int rowHeight, int chrome);

}  // namespace junction
