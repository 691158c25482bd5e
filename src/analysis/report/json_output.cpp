/*
 * Writes an analysis report as indented JSON, assembled by hand in the text of an output buffer.
 * Small helpers append one member each, mostly with the comma that follows it, so the order of
 * calls is the order in the output and the last member of an object needs separate treatment.
 * Larger helpers build the fit, input, settings and profile from them. An ungrouped report holds
 * its fit and profile at the top level, while a grouped one repeats them inside each analysed
 * group. The indent passed down lets the same helpers serve both depths.
 */
#include <algorithm>
#include <cmath>
#include <string_view>

#include "analysis/report/json_writer.h"
#include "analysis/report/output_buffer.h"
#include "analysis/report/output_formats.h"
#include "analysis/report/report_text.h"

namespace junction::analysis {

namespace {

// JSON allows no comma after the last member, so the caller must pass last for a member that
// closes its object.
void appendMember(std::string& text, std::string_view indent, std::string_view key, double value,
                  bool last = false) {
    appendJsonKey(text, indent, key);
    appendJsonNumber(text, value);
    text += last ? "\n" : ",\n";
}

// Counts go through to_string and not appendJsonNumber, so a std::size_t is not converted to
// double on the way. The comma is always written, so this cannot end an object.
void appendCountMember(std::string& text, std::string_view indent, std::string_view key,
                       std::size_t value) {
    appendJsonKey(text, indent, key);
    text += std::to_string(value);
    text += ",\n";
}

void appendStringMember(std::string& text, std::string_view indent, std::string_view key,
                        std::string_view value) {
    appendJsonKey(text, indent, key);
    appendJsonString(text, value);
    text += ",\n";
}

void appendBoolMember(std::string& text, std::string_view indent, std::string_view key,
                      bool value) {
    appendJsonKey(text, indent, key);
    text += value ? "true,\n" : "false,\n";
}

// Each element writes its separator before itself, and the newline before the closing bracket
// depends on there being elements. An empty list therefore comes out as "[]" on the key's line.
void appendSegments(std::string& text, const MottSchottkyFit& fit, std::string_view indent) {
    appendJsonKey(text, indent, "segments");
    text += '[';
    for (std::size_t s = 0; s < fit.segments.size(); ++s) {
        const DensitySegment& segment = fit.segments[s];
        text += s == 0 ? "\n" : ",\n";
        text += indent;
        text += "  {\"voltage_min_V\": ";
        appendJsonNumber(text, segment.voltageMin_V);
        text += ", \"voltage_max_V\": ";
        appendJsonNumber(text, segment.voltageMax_V);
        text += ", \"points\": " + std::to_string(segment.points);
        text += ", \"donor_density_cm3\": ";
        appendJsonNumber(text, segment.donorDensity_cm3);
        text += ", \"donor_density_sigma_cm3\": ";
        appendJsonNumber(text, segment.donorDensitySigma_cm3);
        // The closing brace is part of the literal, so a further segment member has to go before
        // this line.
        text += segment.within ? ", \"within\": true}" : ", \"within\": false}";
    }
    if (!fit.segments.empty()) {
        text += '\n';
        text += indent;
    }
    text += "],\n";
}

// The points of the range, or of all points for an automatic range, that stand out.
void appendStandingOut(std::string& text, const MottSchottkyFit& fit, std::string_view indent) {
    // Two lists are merged by the usable index, with the entry from fit.standingOut kept where
    // both have the same point. Indices 4 and 9 in the fit and 9 and 12 in the range give 4, 9,
    // 12. The result is not sorted: added points follow the fit's own.
    std::vector<StandingOutPoint> points = fit.standingOut;
    for (const StandingOutPoint& point : fit.range.standingOut) {
        if (std::none_of(points.begin(), points.end(),
                         [&](const StandingOutPoint& p) { return p.usable == point.usable; }))
            points.push_back(point);
    }
    appendJsonKey(text, indent, "points_standing_out");
    text += '[';
    for (std::size_t i = 0; i < points.size(); ++i) {
        text += i == 0 ? "\n" : ",\n";
        text += indent;
        text += "  {\"line\": " + std::to_string(points[i].line);
        text += ", \"voltage_V\": ";
        appendJsonNumber(text, points[i].voltage_V);
        text += ", \"capacitance_F\": ";
        appendJsonNumber(text, points[i].capacitance_F);
        text += ", \"scatter_ratio\": ";
        appendJsonNumber(text, points[i].scatterRatio);
        // The range is half-open: with first 3 and end 8, the point with index 7 is inside and the
        // one with index 8 is not.
        text += points[i].usable >= fit.range.first && points[i].usable < fit.range.end
                    ? ", \"in_fit_range\": true}"
                    : ", \"in_fit_range\": false}";
    }
    if (!points.empty()) {
        text += '\n';
        text += indent;
    }
    text += "],\n";
}

// The profile rows of one analysis, each on a line of its own.
void appendProfile(OutputBuffer& buffer, const Analysis& analysis, std::string_view indent,
                   bool withProfiles) {
    std::string& text = buffer.text();
    const MeasuredCurve& curve = analysis.curve;
    const DopingProfile& profile = analysis.profile;
    appendJsonKey(text, indent, "profile");
    text += '[';
    // Without profiles the key stays and its array is empty, so a reader of the JSON finds the
    // same members either way.
    const std::size_t rows = withProfiles ? curve.size() : 0;
    for (std::size_t i = 0; i < rows; ++i) {
        text += i == 0 ? "\n" : ",\n";
        text += indent;
        text += "  {\"voltage_V\": ";
        // Curve and profile are parallel arrays under one index, and the curve's size is the
        // limit, so the profile must be at least as long.
        appendJsonNumber(text, curve.voltage_V[i]);
        text += ", \"capacitance_F\": ";
        appendJsonNumber(text, curve.capacitance_F[i]);
        text += ", \"inverse_square_per_F2\": ";
        appendJsonNumber(text, curve.inverseSquare_per_F2[i]);
        text += ", \"depth_um\": ";
        appendJsonNumber(text, profile.depth_um[i]);
        text += ", \"density_cm3\": ";
        appendJsonNumber(text, profile.density_cm3[i]);
        text += '}';
        // Called once the row's object is closed, so that the buffer is told of whole rows and not
        // of parts.
        buffer.recordDone();
    }
    if (rows > 0) {
        text += '\n';
        text += indent;
    }
    // No comma or newline follows, because the profile is the last member of its object both times
    // it is used; the callers write the closing brace.
    text += ']';
}

// The members of one analysis beside its fit: profile windows and gaps, unphysical points.
void appendAnalysisCounts(std::string& text, const Analysis& analysis, std::string_view indent) {
    appendCountMember(text, indent, "profile_window", analysis.profile.window);
    appendCountMember(text, indent, "profile_window_at_ends", analysis.profile.windowAtEnds);
    appendCountMember(text, indent, "profile_points_without_density",
                      analysis.profile.withoutDensity);
    appendCountMember(text, indent, "unphysical_points", analysis.curve.unphysical.size());
}

void appendInput(std::string& text, const AnalysisReport& report) {
    const MeasuredTable& input = report.input;
    const std::string_view in = "    ";
    text += "  \"input\": {\n";
    appendStringMember(text, in, "file", report.inputName);
    // This total adds up the rows used from each block, whereas a block's own "rows" below is its
    // full count, next to its "used_rows".
    std::size_t rows = 0;
    for (const TableBlock& block : input.blocks)
        rows += block.usedRows;
    appendCountMember(text, in, "rows", rows);
    appendJsonKey(text, in, "blocks");
    text += '[';
    for (std::size_t b = 0; b < input.blocks.size(); ++b) {
        const TableBlock& block = input.blocks[b];
        text += b == 0 ? "\n      {" : ",\n      {";
        text += "\"first_line\": " + std::to_string(block.firstLine);
        text += ", \"last_line\": " + std::to_string(block.lastLine);
        text += ", \"rows\": " + std::to_string(block.rows);
        text += ", \"used\": ";
        text += block.used ? "true" : "false";
        text += ", \"used_rows\": " + std::to_string(block.usedRows);
        text += ", \"header_line\": ";
        // A header line of 0 stands for none and is written as null.
        text += block.headerLine ? std::to_string(block.headerLine) : "null";
        text += ", \"repeats_block\": ";
        // The stored index counts from zero and the output from one, so index 0 is written as 1.
        // The test is on the optional, not on the index, which is why the first block is not
        // mistaken for null.
        text += block.repeats ? std::to_string(*block.repeats + 1) : "null";
        text += '}';
    }
    text += input.blocks.empty() ? "],\n" : "\n    ],\n";
    appendCountMember(text, in, "metadata_lines", input.metadataLines);
    appendCountMember(text, in, "unphysical_points", input.unphysical.size());
    appendCountMember(text, in, "rows_left_out_by_where", input.rowsLeftOutByWhere);
    appendJsonKey(text, in, "lines");
    // Written by hand because it is the last member of the object, and appendCountMember would
    // leave a comma before the brace.
    text += std::to_string(input.lineCount) + "\n  },\n";
}

// [voltage, capacitance], or a wide table's capacitance columns after the voltage ("*" for
// every other column): numbers and names as the options gave them.
void appendColumns(std::string& text, const ColumnChoice& columns) {
    // A column given by name becomes a JSON string and one given by number a JSON number, so the
    // two stay distinguishable in the output.
    const auto append = [&](const ColumnRef& column) {
        if (column.byName())
            appendJsonString(text, column.name);
        else
            text += std::to_string(column.number);
    };
    text += '[';
    // The voltage's name or number is wrapped in a temporary ColumnRef so that it takes the same
    // path as the listed capacitance columns.
    append(columns.byName ? ColumnRef{0, columns.voltageName}
                          : ColumnRef{columns.voltageNumber, {}});
    // Tested ahead of wide(), so the star is written in place of a column list whenever everyOther
    // is set.
    if (columns.everyOther) {
        text += ", ";
        appendJsonString(text, "*");
    } else if (columns.wide()) {
        for (const ColumnRef& column : columns.capacitanceColumns) {
            text += ", ";
            append(column);
        }
    } else {
        text += ", ";
        append(columns.byName ? ColumnRef{0, columns.capacitanceName}
                              : ColumnRef{columns.capacitanceNumber, {}});
    }
    text += "],\n";
}

// Records the options the analysis ran with. Choices that were not made appear in two ways: fit
// range, grouping and block are written as null, while model, frequency and open correction are
// left out altogether.
void appendSettings(std::string& text, const AnalysisReport& report) {
    const AnalysisSettings& settings = report.settings;
    const TableReadOptions& reading = report.reading;
    const std::string_view in = "    ";
    text += "  \"settings\": {\n";
    appendMember(text, in, "relative_permittivity", settings.sample.relativePermittivity);
    appendMember(text, in, "area_m2", settings.sample.area_m2);
    appendMember(text, in, "temperature_K", settings.temperature_K);
    appendStringMember(text, in, "device", deviceName(settings.device));
    appendJsonKey(text, in, "columns");
    appendColumns(text, reading.columns);
    appendStringMember(text, in, "capacitance_unit", reading.capacitanceUnit);
    appendJsonKey(text, in, "fit_range");
    // The limits written here are the requested ones; the voltages the fit really covers are in
    // the fit object as "voltage_min_V" and "voltage_max_V".
    if (settings.fitRange) {
        text += '[';
        appendJsonNumber(text, settings.fitRange->minimum_V);
        text += ", ";
        appendJsonNumber(text, settings.fitRange->maximum_V);
        text += "],\n";
    } else {
        text += "null,\n";
    }
    appendMember(text, in, "straightness_percent", settings.straightnessPercent);
    appendCountMember(text, in, "profile_window", settings.profileWindow);
    appendBoolMember(text, in, "skip_bad_lines", reading.skipBadLines);
    // Only where given, so that a report without them reads as it always did.
    if (settings.model) {
        appendStringMember(text, in, "model", capacitanceModelName(*settings.model));
        appendStringMember(text, in, "model_columns", report.modelSource);
    }
    if (settings.frequency_Hz)
        appendMember(text, in, "frequency_Hz", *settings.frequency_Hz);
    // A measurement of the open fixture takes precedence over a single capacitance, and at most
    // one of the two members is written. A capacitance of 0 counts as not given.
    if (settings.openMeasurement)
        appendStringMember(text, in, "open_file", settings.openMeasurement->name);
    else if (settings.openCapacitance_F != 0)
        appendMember(text, in, "open_capacitance_F", settings.openCapacitance_F);
    appendJsonKey(text, in, "where");
    text += '[';
    for (std::size_t i = 0; i < reading.where.size(); ++i) {
        text += i ? ", {\"column\": " : "{\"column\": ";
        appendJsonString(text, reading.where[i].column.text());
        text += ", \"value\": ";
        appendJsonString(text, reading.where[i].value);
        text += '}';
    }
    text += "],\n";
    appendJsonKey(text, in, "group_by");
    if (reading.groupBy)
        appendJsonString(text, reading.groupBy->text());
    else
        text += "null";
    text += ",\n";
    appendJsonKey(text, in, "block");
    // Written as stored, without the step of one that "repeats_block" gets. It is the last member,
    // so the closing text supplies the newline without a comma.
    text += reading.block ? std::to_string(*reading.block) : "null";
    text += "\n  },\n";
}

// Follows the same pattern as the other lists: an empty one closes on its own line as "[]",
// otherwise the bracket goes on a new line at the key's depth.
void appendWarnings(std::string& text, const AnalysisReport& report) {
    text += "  \"warnings\": [";
    for (std::size_t i = 0; i < report.warnings.size(); ++i) {
        text += i ? ",\n    " : "\n    ";
        appendJsonString(text, report.warnings[i]);
    }
    text += report.warnings.empty() ? "],\n" : "\n  ],\n";
}

// A numeric group value stays a number in the JSON, so a consumer can compare or sort it without
// parsing text.
void appendGroupValue(std::string& text, const GroupKey& key) {
    if (key.numeric)
        appendJsonNumber(text, key.number);
    else
        appendJsonString(text, key.text);
}

// The key is written either way; present decides between [minimum, maximum] and null, and the
// contents of range are not read when it is false.
void appendRangeMember(std::string& text, std::string_view indent, std::string_view key,
                       const BiasRange& range, bool present) {
    appendJsonKey(text, indent, key);
    if (present) {
        text += '[';
        appendJsonNumber(text, range.minimum_V);
        text += ", ";
        appendJsonNumber(text, range.maximum_V);
        text += ']';
    } else {
        text += "null";
    }
    text += ",\n";
}

// The voltage, its uncertainty, the two ranges and, when absent, why.
void appendKink(std::string& text, const DepletionKink& kink, std::string_view indent,
                std::string_view prefix, std::string_view near, std::string_view far) {
    // The keys are put together from the parts: prefix "full_depletion" with near "rise" gives
    // "full_depletion_rise_V". The voltage and its sigma are passed on without looking at found,
    // which governs the two ranges and the reason. So the reason is null for a kink that was
    // found, and a string otherwise.
    const std::string name(prefix);
    appendMember(text, indent, name + "_voltage_V", kink.voltage_V);
    appendMember(text, indent, name + "_voltage_sigma_V", kink.sigma_V);
    appendRangeMember(text, indent, name + "_" + std::string(near) + "_V", kink.nearRange,
                      kink.found);
    appendRangeMember(text, indent, name + "_" + std::string(far) + "_V", kink.farRange,
                      kink.found);
    appendJsonKey(text, indent, name + "_reason");
    if (kink.found)
        text += "null";
    else
        appendJsonString(text, kink.reason);
    text += ",\n";
}

// Both kinks share appendKink and differ in their key parts: the near and far ranges are called
// foot and drop for the gain layer, rise and plateau for full depletion. These strings become keys
// of the output, so changing one renames a member for its readers. The members go straight into
// the fit object, not into an object of their own.
void appendDepletion(std::string& text, const SensorDepletion& depletion, std::string_view indent) {
    appendStringMember(text, indent, "depletion_method", depletionMethodName(depletion.method));
    appendKink(text, depletion.gainLayer, indent, "gain_layer_depletion", "foot", "drop");
    appendKink(text, depletion.fullDepletion, indent, "full_depletion", "rise", "plateau");
    appendBoolMember(text, indent, "full_depletion_ranges_given",
                     depletion.fullDepletion.rangesGiven);
    appendMember(text, indent, "plateau_capacitance_F", depletion.plateauCapacitance_F);
    appendMember(text, indent, "depleted_thickness_um", depletion.thickness_um);
    appendMember(text, indent, "depleted_thickness_sigma_um", depletion.thicknessSigma_um);
    appendMember(text, indent, "effective_doping_cm3", depletion.effectiveDoping_cm3);
    appendMember(text, indent, "effective_doping_sigma_cm3", depletion.effectiveDopingSigma_cm3);
    appendStringMember(text, indent, "carrier", carrierName(depletion.carrier));
    appendMember(text, indent, "mobility_cm2_per_Vs", depletion.mobility_cm2_per_Vs);
    appendMember(text, indent, "resistivity_kOhm_cm", depletion.resistivity_kOhm_cm);
    appendMember(text, indent, "resistivity_sigma_kOhm_cm", depletion.resistivitySigma_kOhm_cm);
}

}  // namespace

// Writes the object alone: the caller has already written the key, and adds whatever comma or
// newline follows. The indent is that of the line holding the key, so members sit two spaces
// deeper and the closing brace lines up with the key.
void appendJsonFit(std::string& text, const Analysis& analysis, std::string_view indent) {
    const MottSchottkyFit& fit = analysis.fit;
    const std::string in = std::string(indent) + "  ";
    text += "{\n";
    appendMember(text, in, "voltage_min_V", fit.voltageMin_V);
    appendMember(text, in, "voltage_max_V", fit.voltageMax_V);
    appendCountMember(text, in, "points", fit.line.points);
    appendStringMember(text, in, "fit_range", fitRangeName(fit.range.choice));
    appendStringMember(text, in, "fit_range_rule", fit.range.note);
    appendMember(text, in, "slope_per_F2_V", fit.line.slope);
    appendMember(text, in, "slope_sigma_per_F2_V", fit.line.slopeSigma);
    appendMember(text, in, "intercept_V", fit.line.xIntercept);
    appendMember(text, in, "intercept_sigma_V", fit.line.xInterceptSigma);
    appendMember(text, in, "donor_density_cm3", fit.donorDensity_cm3);
    appendMember(text, in, "donor_density_sigma_cm3", fit.donorDensitySigma_cm3);
    appendMember(text, in, "built_in_potential_V", fit.builtInPotential_V);
    // The direction of 1/C² with voltage is written as a word, not as true or false.
    appendStringMember(text, in, "inverse_square", fit.inverseSquareFalls ? "falls" : "rises");
    appendMember(text, in, "thermal_voltage_V", fit.thermalVoltage_V);
    appendStringMember(text, in, "device", deviceName(fit.device));
    appendMember(text, in, "thermal_term_V", fit.thermalTerm_V);
    appendMember(text, in, "temperature_K", fit.temperature_K);
    appendMember(text, in, "relative_permittivity", analysis.sample.relativePermittivity);
    appendMember(text, in, "area_m2", analysis.sample.area_m2);
    appendCountMember(text, in, "voltages", fit.voltages);
    appendMember(text, in, "depth_min_um", fit.depthMin_um);
    appendMember(text, in, "depth_max_um", fit.depthMax_um);
    appendMember(text, in, "straightness_tolerance", fit.tolerance);
    appendStringMember(text, in, "straightness", straightnessName(fit.straightness));
    appendMember(text, in, "slope_change", fit.slopeChange);
    appendMember(text, in, "slope_change_sigma", fit.slopeChangeSigma);
    appendStandingOut(text, fit, in);
    appendMember(text, in, "density_spread", fit.densitySpread);
    appendBoolMember(text, in, "straight", fit.straight);
    appendSegments(text, fit, in);
    // The optional members come before "r_squared", so the object stays well formed whether or not
    // they are present.
    if (analysis.depletion)
        appendDepletion(text, *analysis.depletion, in);
    if (analysis.frequency_Hz) {
        appendMember(text, in, "frequency_Hz", *analysis.frequency_Hz);
        appendStringMember(text, in, "frequency_source", analysis.frequencySource);
    }
    // The one member here written with last set. A new member belongs above it, or the object
    // would lack a comma between the two.
    appendMember(text, in, "r_squared", fit.line.rSquared, true);
    text += indent;
    text += '}';
}

// An ungrouped report must have a first group with an analysis, since both are used directly. The
// text opens with "{\n" and ends with "}\n", which appendJsonFileEntry relies on when it strips
// the first two characters and the final newline.
void writeJsonReport(const AnalysisReport& report, std::ostream& out, bool withProfiles) {
    OutputBuffer buffer(out);
    std::string& text = buffer.text();
    text += "{\n";
    if (!report.grouped) {
        const Analysis& analysis = *report.groups.front().analysis;
        text += "  \"fit\": ";
        appendJsonFit(text, analysis, "  ");
        // Begins with the comma that appendJsonFit leaves to its caller.
        text += ",\n  \"skipped_lines\": " + std::to_string(report.input.skippedLines) + ",\n";
        appendAnalysisCounts(text, analysis, "  ");
    } else {
        text += "  \"skipped_lines\": " + std::to_string(report.input.skippedLines) + ",\n";
    }
    appendInput(text, report);
    appendSettings(text, report);
    appendWarnings(text, report);
    // The profile comes last because it can be by far the longest part; the short members then
    // stand at the top of the output. The closing brace follows here, as appendProfile ends at its
    // bracket.
    if (!report.grouped) {
        appendProfile(buffer, *report.groups.front().analysis, "  ", withProfiles);
        text += "\n}\n";
        return;
    }
    appendStringMember(text, "  ", "group_column", report.input.groupColumnName);
    text += "  \"groups\": [";
    for (std::size_t g = 0; g < report.groups.size(); ++g) {
        const GroupResult& group = report.groups[g];
        // The separator goes before each group, so analysed and failed groups can both end in a
        // bare brace.
        text += g ? ",\n    {\n" : "\n    {\n";
        appendJsonKey(text, "      ", "value");
        appendGroupValue(text, group.key);
        text += ",\n";
        appendCountMember(text, "      ", "rows", group.rows);
        // A failed group keeps its value and row count and has "error" where others have "fit", so
        // it still shows up in the list. The line is written even when it is 0.
        if (!group.analysis) {
            text += "      \"error\": {\"line\": " + std::to_string(group.errorLine) +
                    ", \"message\": ";
            appendJsonString(text, group.error);
            text += "}\n    }";
            continue;
        }
        text += "      \"fit\": ";
        appendJsonFit(text, *group.analysis, "      ");
        text += ",\n";
        appendAnalysisCounts(text, *group.analysis, "      ");
        appendProfile(buffer, *group.analysis, "      ", withProfiles);
        text += "\n    }";
        buffer.recordDone();
    }
    // With no groups the bracket closes directly after the opening one, otherwise on a line of its
    // own; both forms then end the report's object.
    text += report.groups.empty() ? "]\n}\n" : "\n  ]\n}\n";
}

}  // namespace junction::analysis
