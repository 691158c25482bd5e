#pragma once

namespace junction {

// The layout is designed for 96 pixels per inch and a font whose "0" is 12 pixels high.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignTextHeight = 12;

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDivRounded(int a, int b, int c);

// The font height in pixels on a screen of the given resolution.
int scaledFontHeight(int designHeight, int pixelsPerInch);

struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};

// A control's bounds when "0" measures textHeight pixels: each edge (left, top, right, bottom)
// is scaled by textHeight / 12 and the control placed between the new edges.
Bounds scaleBounds(const Bounds& design, int textHeight);

}  // namespace junction
