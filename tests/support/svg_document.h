#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace junction::testing {

// The characters of every text element in document order: a title that the SVG writer splits
// into runs of one script each reads whole again.
inline std::string svgTexts(const std::string& svg) {
    std::string texts;
    const std::regex element(R"re(<text[^>]*>([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it)
        texts += (*it)[1];
    return texts;
}

struct SvgPolyline {
    std::string stroke;
    int points;
};

// Every polyline of the document with the stroke of the group it stands in.
inline std::vector<SvgPolyline> svgPolylines(const std::string& svg) {
    std::vector<SvgPolyline> found;
    const std::regex element(
        R"re(stroke="(#[0-9a-f]{6})"[^<]*>\s*<polyline[^>]*points="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        const std::string points = (*it)[2];
        found.push_back(
            {(*it)[1], static_cast<int>(std::count(points.begin(), points.end(), ','))});
    }
    return found;
}

// Whether one polyline of this stroke joins exactly this many points.
inline bool hasSvgLine(const std::string& svg, const std::string& stroke, int points) {
    for (const SvgPolyline& line : svgPolylines(svg))
        if (line.stroke == stroke && line.points == points)
            return true;
    return false;
}

}  // namespace junction::testing
