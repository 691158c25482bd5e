#include "results/chart_data.h"

#include "results/round_trip_text.h"

namespace junction {

namespace {

// A title holding the separator, a quote or a line break is quoted, quotes doubled.
void appendField(std::string& out, std::string_view text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string chartDataTable(const std::vector<double>& x, const std::vector<double>& y,
                           std::string_view xTitle, std::string_view yTitle, char separator) {
    std::string out;
    out.reserve(48 * (x.size() + 1));
    appendField(out, xTitle, separator);
    out += separator;
    appendField(out, yTitle, separator);
    out += '\n';
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        appendRoundTripText(out, x[i]);
        out += separator;
        appendRoundTripText(out, y[i]);
        out += '\n';
    }
    return out;
}

}  // namespace junction
