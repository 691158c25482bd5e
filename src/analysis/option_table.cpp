/*
 * Describes the program's options in one constant table and answers from it: lookup by
 * command-line name or by keyword, the help text, and the labels of the window's groups. The
 * lookups hand out pointers into the table, which stay valid for the whole run because it never
 * changes or moves. The table's order is also the order of the help text, which starts a new
 * heading wherever the section changes. The choice lists stand first because the entries refer to
 * them.
 */
#include "analysis/option_table.h"

namespace junction::analysis {

namespace {

// Each choice pairs the word that the entry's argument and help use with a label to show. An entry
// names its default by that word, as --device does with "schottky", so renaming a word here means
// changing the entry's defaultValue and help too.
constexpr OptionChoice kDevices[] = {{"schottky", "ショットキー障壁"}, {"pn", "p-n 接合"}};
// The help of --area spells out these four words by hand, so a unit added here has to be added
// there as well.
constexpr OptionChoice kAreaUnits[] = {
    {"mm2", "mm²"}, {"cm2", "cm²"}, {"m2", "m²"}, {"um2", "µm²"}};
// The word has a plain u where the label shows µ. Case tells units apart: "F" is the farad, "fF"
// the femtofarad.
constexpr OptionChoice kCapacitanceUnits[] = {{"F", "F"},   {"mF", "mF"}, {"uF", "µF"},
                                              {"nF", "nF"}, {"pF", "pF"}, {"fF", "fF"}};
constexpr OptionChoice kDepletionMethods[] = {{"inverse-square", "1/C² の折れ点"},
                                              {"log-log", "log C と log |V| の折れ点"}};
// The help of --mobility gives a default for each of these: 480 for holes, 1350 for electrons. A
// further carrier needs a mobility of its own.
constexpr OptionChoice kCarriers[] = {{"holes", "正孔"}, {"electrons", "電子"}};
// The --model entry names no default, unlike the other entries of kind Choice: leaving the option
// out is a third case, in which the capacitance column is taken as it is.
constexpr OptionChoice kModels[] = {{"parallel", "並列 (Cp)"}, {"series", "直列 (Cs)"}};
// The labels are empty here and in kCharts because the options that use these lists are for the
// program alone and belong to no window group.
constexpr OptionChoice kFormats[] = {{"text", ""}, {"csv", ""}, {"json", ""}};
constexpr OptionChoice kCharts[] = {{"ms", ""}, {"cv", ""}, {"profile", ""}, {"all", ""}};

using enum OptionKind;
using enum OptionUse;
using enum HelpSection;

// Designated initialisers must follow the order in which OptionEntry declares its members. Entries
// with use Analysis carry a keyword, a label and a group; those with use Program carry none of
// them, so optionOfKeyword cannot find them. Entries of one section must stand together, because
// optionHelp compares an entry only with the one before it and would print the heading of a split
// section twice. A default stands both in defaultValue and in the wording of the help: change the
// two together. Line breaks in the help are set by hand, without any indent.
constexpr OptionEntry kOptions[] = {
    {.name = "--permittivity",
     .argument = "ER",
     .kind = Number,
     .use = Analysis,
     .section = Sample,
     .help = "relative permittivity of the semiconductor (required)",
     .keyword = "permittivity",
     .label = "比誘電率 ER",
     .group = WindowGroup::Sample},
    {.name = "--area",
     .argument = "AREA",
     .kind = Area,
     .use = Analysis,
     .section = Sample,
     .choices = kAreaUnits,
     .unit = "m2",
     .help = "contact area with its unit (required): mm2, cm2, m2 or um2,\n"
             "as in 0.785mm2, 1e-3cm2, 7.85e-7m2 or 2500um2",
     .keyword = "area",
     .otherKeyword = "area_m2",
     .label = "接触面積",
     .group = WindowGroup::Sample},
    {.name = "--temperature",
     .argument = "KELVIN",
     .kind = Number,
     .use = Analysis,
     .section = Sample,
     .defaultValue = "300",
     .unit = "K",
     .help = "temperature of the thermal term of the built-in potential\n"
             "(default 300)",
     .keyword = "temperature_K",
     .label = "温度 (K)",
     .group = WindowGroup::Sample},
    {.name = "--device",
     .argument = "schottky|pn",
     .kind = Choice,
     .use = Analysis,
     .section = Sample,
     .choices = kDevices,
     .defaultValue = "schottky",
     .help = "the thermal term is kT/q for a Schottky barrier (the\n"
             "default), 2kT/q for a one-sided abrupt p-n junction",
     .keyword = "device",
     .label = "接合",
     .group = WindowGroup::Sample},
    {.name = "--columns",
     .argument = "V,C",
     .kind = Columns,
     .use = Analysis,
     .section = Reading,
     .defaultValue = "1,2",
     .help = "the voltage and capacitance columns, by 1-based number\n"
             "(default 1,2) or by their names in a header line; a name\n"
             "in double quotes may hold a comma or be a number\n"
             "('V,\"Cp [F, 1kHz]\"', 'Bias/Temp,\"300\"'), and beside a\n"
             "name a bare number is a name too (Bias/Temp,300);\n"
             "a wide table, one capacitance column per temperature or\n"
             "frequency: list several (1,2-8 or V,C@1kHz,C@10kHz) or all\n"
             "but the voltage (V,*), and each column is a group, named\n"
             "after its header (not with --group-by)",
     .keyword = "columns",
     .label = "電圧 / 容量の列",
     .group = WindowGroup::Reading},
    {.name = "--capacitance-unit",
     .argument = "UNIT",
     .kind = Choice,
     .use = Analysis,
     .section = Reading,
     .choices = kCapacitanceUnits,
     .defaultValue = "F",
     .help = "unit of the capacitance column: F (default), mF, uF, nF,\n"
             "pF or fF",
     .keyword = "capacitance_unit",
     .label = "容量の単位",
     .group = WindowGroup::Reading},
    {.name = "--where",
     .argument = "COLUMN=VALUE",
     .kind = Condition,
     .use = Analysis,
     .section = Reading,
     .help = "use only the rows with that value in that column (by number\n"
             "or header name, quoted as for --columns; numbers compare to\n"
             "6 significant digits);\n"
             "repeatable: one column twice means either value, different\n"
             "columns must all hold",
     .keyword = "where",
     .label = "行の条件",
     .group = WindowGroup::Reading},
    {.name = "--group-by",
     .argument = "COLUMN",
     .kind = Column,
     .use = Analysis,
     .section = Reading,
     .help = "analyse each value of that column on its own (a C-V per\n"
             "frequency, per temperature); a column empty in some rows\n"
             "is refused",
     .keyword = "group_by",
     .label = "グループ分け",
     .group = WindowGroup::Reading},
    {.name = "--block",
     .argument = "N",
     .kind = WholeNumber,
     .use = Analysis,
     .section = Reading,
     .help = "use only the N-th block of rows (a file of several sweeps)",
     .keyword = "block",
     .label = "ブロック",
     .group = WindowGroup::Reading},
    {.name = "--skip-bad-lines",
     .kind = Flag,
     .use = Analysis,
     .section = Reading,
     .help = "skip data lines that cannot be read, and report how many,\n"
             "instead of stopping at the first",
     .keyword = "skip_bad_lines",
     .label = "読めない行を飛ばす",
     .group = WindowGroup::Reading},
    {.name = "--inspect",
     .kind = Flag,
     .use = Program,
     .section = Reading,
     .help = "print what the reader sees in FILE (blocks, headers, units,\n"
             "metadata lines, the values of the other columns) and stop"},
    {.name = "--fit-range",
     .argument = "VMIN:VMAX",
     .kind = VoltageRange,
     .use = Analysis,
     .section = Fit,
     .unit = "V",
     .help = "fit the points with VMIN <= V <= VMAX (volts); without it the\n"
             "widest straight run of 1/C^2 is chosen",
     .keyword = "fit_range",
     .label = "フィットの範囲 (V)",
     .caption = "範囲 (V)",
     .group = WindowGroup::Fit},
    {.name = "--straightness",
     .argument = "PERCENT",
     .kind = Number,
     .use = Analysis,
     .section = Fit,
     .defaultValue = "10",
     .unit = "%",
     .help = "the largest change of the slope of 1/C^2 (about the change\n"
             "of N) from one end of a range to the other that still counts\n"
             "as straight, with two standard errors to spare (default 10)",
     .keyword = "straightness_percent",
     .label = "直線性の許容 (%)",
     .group = WindowGroup::Fit},
    {.name = "--profile-window",
     .argument = "N",
     .kind = WholeNumber,
     .use = Analysis,
     .section = Fit,
     .defaultValue = "5",
     .help = "points in the least-squares derivative of the profile: odd,\n"
             "at least 3 (default 5); 3 gives the central difference;\n"
             "truncated at the ends of the voltage range",
     .keyword = "profile_window",
     .label = "プロファイルの点数",
     .group = WindowGroup::Fit},
    {.name = "--depletion-method",
     .argument = "M",
     .kind = Choice,
     .use = Analysis,
     .section = Sensor,
     .choices = kDepletionMethods,
     .defaultValue = "inverse-square",
     .help = "inverse-square (default: lines on 1/C^2 against |V|) or\n"
             "log-log (lines on log C against log |V|): full depletion\n"
             "V_fd where the rise meets the plateau; an LGAD's gain layer\n"
             "V_gl where the flat foot meets the steep drop, on 1/C^2",
     .keyword = "depletion_method",
     .label = "空乏電圧の求め方",
     .group = WindowGroup::Sensor},
    {.name = "--depletion-ranges",
     .argument = "RISE,PLATEAU",
     .kind = VoltageRanges,
     .use = Analysis,
     .section = Sensor,
     .unit = "V",
     .help = "the two ranges of V_fd, each VMIN:VMAX as --fit-range\n"
             "(5:40,60:200 or -40:-5,-200:-60); without it they are\n"
             "chosen from the data, and a plateau is claimed only where\n"
             "its slope is below 10 % of the rise's by two errors",
     .keyword = "depletion_ranges",
     .label = "立ち上がり, 平坦部の範囲 (V)",
     .group = WindowGroup::Sensor},
    {.name = "--carrier",
     .argument = "C",
     .kind = Choice,
     .use = Analysis,
     .section = Sensor,
     .choices = kCarriers,
     .defaultValue = "holes",
     .help = "holes (default) or electrons, for the resistivity\n"
             "1 / (q mu N_eff); N_eff = 2 eps (V_fd - V_gl) / (q d^2)",
     .keyword = "carrier",
     .label = "キャリア",
     .group = WindowGroup::Sensor},
    {.name = "--mobility",
     .argument = "MU",
     .kind = Number,
     .use = Analysis,
     .section = Sensor,
     .unit = "cm^2/(V s)",
     .help = "in cm^2/(V s) (default 480 for holes, 1350 for electrons,\n"
             "silicon at 300 K, not scaled with the temperature)",
     .keyword = "mobility",
     .label = "移動度 (cm²/(V s))",
     .group = WindowGroup::Sensor},
    {.name = "--open",
     .argument = "OPEN",
     .kind = CapacitanceOrFile,
     .use = Analysis,
     .section = Sensor,
     .unit = "F",
     .help = "the open capacitance with its unit (0.35pF), or the file of\n"
             "an open measurement (read as FILE is, holding every voltage\n"
             "of FILE; a voltage it lacks is an error naming it), taken\n"
             "from every point before the fit, the profile and the\n"
             "depletion voltages",
     .keyword = "open_capacitance",
     .otherKeyword = "open_measurement",
     .label = "オープン容量 / ファイル",
     .group = WindowGroup::Sensor},
    {.name = "--model",
     .argument = "parallel|series",
     .kind = Choice,
     .use = Analysis,
     .section = Impedance,
     .choices = kModels,
     .help = "the capacitance of that model, converted from the columns\n"
             "the file carries (Cs = Cp (1 + D^2); D from G or Rs needs\n"
             "the frequency); without it the capacitance column is taken\n"
             "as it is. Where D over the fit range exceeds 0.1, a warning\n"
             "says a resistance distorts C, and with several frequencies\n"
             "whether a series resistance or a leakage is the likely one",
     .keyword = "model",
     .label = "容量のモデル",
     .group = WindowGroup::Sensor},
    {.name = "--frequency",
     .argument = "HZ",
     .kind = Number,
     .use = Analysis,
     .section = Impedance,
     .unit = "Hz",
     .help = "the measurement frequency where no column gives it; the\n"
             "frequency is printed where the file's column (or --where on\n"
             "it) gives one value to the curve, or where it is given",
     .keyword = "frequency_Hz",
     .label = "測定周波数 (Hz)",
     .group = WindowGroup::Sensor},
    {.name = "--format",
     .argument = "FORMAT",
     .kind = Choice,
     .use = Program,
     .section = Output,
     .choices = kFormats,
     .defaultValue = "text",
     .help = "text (the default: a few lines to read), csv (the profile)\n"
             "or json (the fit, the profile and the account of the input)"},
    {.name = "--plot",
     .argument = "FILE",
     .kind = File,
     .use = Program,
     .section = Output,
     .help = "also draw the Mott-Schottky plot, the measured 1/C^2 points\n"
             "and the fitted line down to its intercept V_i, into FILE:\n"
             "PNG, SVG or PDF by its extension; the charts are the\n"
             "analysis window's"},
    {.name = "--chart",
     .argument = "CHART",
     .kind = Choice,
     .use = Program,
     .section = Output,
     .choices = kCharts,
     .defaultValue = "ms",
     .help = "what --plot draws: ms (the Mott-Schottky plot, the\n"
             "default), cv (C-V with the ideal curve of the fit), profile\n"
             "(N against depth) or all (the three side by side)"},
    {.name = "--size",
     .argument = "WxH",
     .kind = Text,
     .use = Program,
     .section = Output,
     .defaultValue = "480x300",
     .help = "the plot's size in screen pixels (default 480x300, for all\n"
             "1440x420); a PNG has twice as many pixels each way"},
    {.name = "--window",
     .kind = Flag,
     .use = Program,
     .section = Output,
     .help = "show the FILEs in the analysis window instead, each with\n"
             "the settings of these options; --permittivity and --area\n"
             "may be left out there (the values of the last run are\n"
             "taken); needs a display"},
    {.name = "--help",
     .kind = Flag,
     .use = Program,
     .section = Output,
     .help = "display this help and exit"},
    {.name = "--version",
     .kind = Flag,
     .use = Program,
     .section = Output,
     .help = "output version information and exit"},
};

// The switch has no default label, so a compiler that checks switches over enums can report a
// section that lacks a case. Such a section would reach the return at the end, and optionHelp
// would print an empty line as its heading.
std::string_view sectionHeading(HelpSection section) {
    switch (section) {
        case Sample:
            return "The sample:";
        case Reading:
            return "Reading the table:";
        case Fit:
            return "The analysis:";
        case Sensor:
            return "A silicon sensor (any of these adds its depletion voltages to the output):";
        case Impedance:
            // The only heading of two lines: the break after "Rp," puts the rest at the left edge,
            // as optionHelp indents descriptions but not headings.
            return "The capacitance of an LCR meter (columns named in a header line: Cp, Cs, D, "
                   "G, Rp,\nRs, X, Z, theta, Freq, each with an optional unit as in \"Cp "
                   "[pF]\"):";
        case Output:
            return "Output:";
    }
    return {};
}

// Where the descriptions start: an option too long to leave two blanks before it has its
// description on the lines below.
constexpr std::size_t kDescriptionColumn = 27;

}  // namespace

// This is the same array that the lookups search, so a pointer from optionNamed, less the span's
// data(), gives the entry's index.
std::span<const OptionEntry> optionTable() {
    return kOptions;
}

// Compares the full name, dashes included: "--area" is found, while "area" and the shortened
// "--are" are not. A value joined to the name, as in "--area=1cm2", must be split off before the
// call. An unknown name gives null, so test the result before using it.
const OptionEntry* optionNamed(std::string_view name) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

const OptionEntry* optionOfKeyword(std::string_view keyword) {
    // Most entries have no otherKeyword and the program's own options have no keyword either, so
    // an empty text would match the very first entry, --permittivity, instead of nothing.
    if (keyword.empty())
        return nullptr;
    for (const OptionEntry& entry : kOptions) {
        // Two keywords may lead to one entry: "area" and "area_m2" both give --area,
        // "open_capacitance" and "open_measurement" both give --open. The pointer does not tell
        // which one matched; a caller that treats them differently has to look at its keyword
        // again.
        if (entry.keyword == keyword || entry.otherKeyword == keyword)
            return &entry;
    }
    return nullptr;
}

// Builds the text in one pass over the table. Each entry becomes a head of two blanks, name and
// argument, followed by its description in a second column; the text ends with a line break.
std::string optionHelp() {
    std::string help;
    bool first = true;
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const OptionEntry& entry = kOptions[i];
        // i == 0 is tested first because the first entry has no predecessor: kOptions[i - 1] would
        // lie before the array.
        if (i == 0 || kOptions[i - 1].section != entry.section) {
            if (!first)
                help += '\n';
            first = false;
            help += sectionHeading(entry.section);
            help += '\n';
        }
        std::string head = "  " + std::string(entry.name);
        if (!entry.argument.empty())
            head += " " + std::string(entry.argument);
        const std::string indent(kDescriptionColumn, ' ');
        // The 2 is the gap that must remain after the head, so a head of up to 25 characters
        // shares its line with the description. "  --permittivity ER" has 19 and is padded with 8
        // blanks; "  --depletion-ranges RISE,PLATEAU" has 33 and gets a line to itself.
        if (head.size() + 2 > kDescriptionColumn) {
            help += head + "\n" + indent;
        } else {
            // The head is at most 25 long in this branch, so the unsigned subtraction cannot wrap.
            help += head + std::string(kDescriptionColumn - head.size(), ' ');
        }
        // Every break inside a description is followed by the indent, which lines up its further
        // lines with the first. A description must therefore not end in a break, or a line of
        // blanks would follow it.
        for (const char c : entry.help) {
            help += c;
            if (c == '\n')
                help += indent;
        }
        help += '\n';
    }
    return help;
}

// The groups are written in full because the bare names Sample, Reading, Fit and Sensor mean
// sections of the help here. Groups and sections do not match one to one: --model and --frequency
// are in the help's Impedance section but in the window's Sensor group. None gives an empty label.
std::string_view windowGroupLabel(WindowGroup group) {
    switch (group) {
        case WindowGroup::None:
            return {};
        case WindowGroup::Sample:
            return "試料";
        case WindowGroup::Reading:
            return "表の読み込み";
        case WindowGroup::Fit:
            return "フィット";
        case WindowGroup::Sensor:
            return "センサー";
    }
    return {};
}

}  // namespace junction::analysis
