#pragma once

#include <algorithm>
#include <regex>
#include <sstream>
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

// The document's declared size: width and height as written (a number and its unit) and the
// view box's four numbers.
struct SvgSize {
    double width = 0;
    std::string widthUnit;
    double height = 0;
    std::string heightUnit;
    std::vector<double> viewBox;
};

inline SvgSize svgSize(const std::string& svg) {
    SvgSize size;
    std::smatch m;
    const std::regex root(
        R"re(<svg[^>]*\swidth="([0-9.]+)([a-z]*)"[^>]*\sheight="([0-9.]+)([a-z]*)"[^>]*viewBox="([^"]*)")re");
    if (!std::regex_search(svg, m, root))
        return size;
    size.width = std::stod(m[1]);
    size.widthUnit = m[2];
    size.height = std::stod(m[3]);
    size.heightUnit = m[4];
    std::istringstream box(m[5]);
    for (double v; box >> v;)
        size.viewBox.push_back(v);
    return size;
}

// Every font size the document's groups give their texts, in document order.
inline std::vector<std::string> svgFontSizes(const std::string& svg) {
    std::vector<std::string> sizes;
    const std::regex attribute(R"re(font-size="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), attribute);
         it != std::sregex_iterator(); ++it)
        sizes.push_back((*it)[1]);
    return sizes;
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
