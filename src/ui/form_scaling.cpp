/*
 * Scales the form's stored layout and font heights with integer arithmetic; at the design
 * resolution or text height the stored numbers come back unchanged.
 */
#include "ui/form_scaling.h"

#include <cstdint>

namespace junction {

int mulDivRounded(int a, int b, int c) {
    // The product of two ints can exceed an int, so it is held in 64 bits.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int scaledFontHeight(int designHeight, int pixelsPerInch) {
    if (pixelsPerInch == kDesignPixelsPerInch)
        return designHeight;
    return mulDivRounded(designHeight, pixelsPerInch, kDesignPixelsPerInch);
}

Bounds scaleBounds(const Bounds& design, int textHeight) {
    if (textHeight == kDesignTextHeight)
        return design;
    const int left = mulDivRounded(design.left, textHeight, kDesignTextHeight);
    const int top = mulDivRounded(design.top, textHeight, kDesignTextHeight);
    // Scaling edges can change a width by a pixel: left 416, width 393 at height 13 gives 451 to
    // 876, so 425, not 426.
    const int right = mulDivRounded(design.left + design.width, textHeight, kDesignTextHeight);
    const int bottom = mulDivRounded(design.top + design.height, textHeight, kDesignTextHeight);
    return {left, top, right - left, bottom - top};
}

}  // namespace junction
