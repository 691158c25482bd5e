/*
 * Turns chart points into delimited text, either one series or several in one table. Both tables
 * use the same header and row helpers, so titles are quoted and numbers written alike, and each
 * row ends in a line feed, the last one included.
 */
#include "results/chart_data.h"

#include <algorithm>

#include "platform/numbers/round_trip_text.h"

namespace junction {

namespace {

// A title holding the separator, a quote or a line break is quoted, quotes doubled.
void appendField(std::string& out, std::string_view text, char separator) {
    // With ',' as separator, C (pF) goes out unchanged, while a,"b" becomes "a,""b""".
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

void appendRow(std::string& out, double x, double y, char separator) {
    appendRoundTripText(out, x);
    out += separator;
    appendRoundTripText(out, y);
    out += '\n';
}

void appendHeader(std::string& out, std::string_view xTitle, std::string_view yTitle,
                  char separator) {
    appendField(out, xTitle, separator);
    out += separator;
    appendField(out, yTitle, separator);
    out += '\n';
}

}  // namespace

std::string chartDataTable(const std::vector<double>& x, const std::vector<double>& y,
                           std::string_view xTitle, std::string_view yTitle, char separator) {
    std::string out;
    // A guess of 48 bytes a row that saves regrowth; a longer text still fits.
    out.reserve(48 * (x.size() + 1));
    appendHeader(out, xTitle, yTitle, separator);
    // The shorter vector decides: 5 x and 3 y values give 3 rows.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        appendRow(out, x[i], y[i], separator);
    return out;
}

std::string seriesDataTable(const std::vector<DataSeries>& series, std::string_view xTitle,
                            std::string_view yTitle, char separator) {
    std::size_t points = 0;
    for (const DataSeries& one : series)
        points += std::min(one.x.size(), one.y.size());
    std::string out;
    out.reserve(64 * (points + 1));
    out += "series";
    out += separator;
    appendHeader(out, xTitle, yTitle, separator);
    for (std::size_t s = 0; s < series.size(); ++s) {
        const DataSeries& one = series[s];
        // Built once per series and repeated on each of its rows. The temporary "series N" text
        // lives until appendField returns.
        std::string field;
        appendField(field, one.title.empty() ? "series " + std::to_string(s + 1) : one.title,
                    separator);
        field += separator;
        for (std::size_t i = 0; i < one.x.size() && i < one.y.size(); ++i) {
            out += field;
            appendRow(out, one.x[i], one.y[i], separator);
        }
    }
    return out;
}

}  // namespace junction
