/*
 * Builds the option controls in the constructor, one row per setting, and carries their contents
 * to and from a SettingTexts. A user's edit goes out through the Changed signal, while the methods
 * that fill the controls in code stay silent, so outside code can answer a change without starting
 * another. The rows filled in the constructor are what ShowProblem and showChoiceRows later work
 * on to mark, show or hide a setting. ShowTableChoices fills the lists from a table just read and
 * stores the column names and counts that columnChosen and showChoiceRows depend on.
 */
#include "analysis_window/settings_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/option_table.h"
#include "analysis/report/report_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction {

namespace {

// Both overloads convert through UTF-8, so unit signs and Japanese headers survive the way to the
// controls and back.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::string text(const QString& value) {
    return value.toStdString();
}

// The value behind the shown item of a list whose items show other texts ("mm²" for mm2).
std::string chosenData(const QComboBox* box) {
    // An item added with an empty QString still holds valid data, so it yields an empty string and
    // not its label. The shown text is used only when there is no data at all, as when no item is
    // selected.
    const QVariant data = box->currentData();
    return data.isValid() ? text(data.toString()) : text(box->currentText());
}

// Selects the item of this value, adding it (shown as it is) when the list has none.
void chooseData(QComboBox* box, const std::string& value) {
    // An empty value finds the item whose data is QString(), since Qt compares null and empty
    // strings as equal. That is how an option left out selects "指定なし" or "すべて".
    int index = box->findData(text(value));
    if (index < 0) {
        // The value is stored as data as well as label, so chosenData gives back exactly what was
        // set, even when the list does not know it.
        box->addItem(text(value), text(value));
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// An editable list: its items, keeping the text typed.
void offer(QComboBox* box, const QStringList& items) {
    // The text has to be saved first, because clear() empties the line edit too.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(items);
    // Adding items to an empty box selects the first one and puts its text in the edit. Dropping
    // the selection and then restoring the typed text, in this order, keeps a refreshed list from
    // changing the setting.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

QComboBox* editableList(QWidget* parent, const QString& placeholder) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setPlaceholderText(placeholder);
    // The width follows the minimum length set below and not the longest item, so a table with
    // long header names does not widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    return box;
}

QLineEdit* numberField(QWidget* parent, const QString& placeholder = {}) {
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// The lookup's result is used unchecked: each Setting passed here must have an entry in the option
// table under the name optionOf gives.
const analysis::OptionEntry& entryOf(Setting setting) {
    return *analysis::optionNamed(optionOf(setting));
}

QString qtext(std::string_view value) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// A list of the option's choices, each shown by its label; with notGiven, first an item that
// leaves the option out.
QComboBox* choiceList(QWidget* parent, Setting setting, bool notGiven) {
    auto* box = new QComboBox(parent);
    // The first item added becomes the current one, so with notGiven the list starts out with the
    // option left out, and without it on the table's first choice.
    if (notGiven)
        box->addItem(QStringLiteral("指定なし"), QString());
    for (const analysis::OptionChoice& choice : entryOf(setting).choices)
        box->addItem(qtext(choice.label), qtext(choice.value));
    return box;
}

// The caption of a setting's row: the table's, shorter where its group names it already.
QString caption(Setting setting) {
    const analysis::OptionEntry& entry = entryOf(setting);
    return qtext(entry.caption.empty() ? entry.label : entry.caption);
}

// Tells a column given by number from one given by name. Empty text counts as neither, so callers
// test for it separately; "-1" or "1.5" count as names.
bool allDigits(const std::string& value) {
    return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Works in a fixed order: the controls, then the rows that hold them, then the connections, and
// last the visibility of the rows, which needs all rows filled. Each widget has a Qt parent that
// deletes it, so the members are plain pointers that are never deleted here.
SettingsPanel::SettingsPanel(QWidget* parent) : QWidget(parent) {
    permittivityEdit = numberField(this);
    areaEdit = numberField(this);
    areaUnitBox = new QComboBox(this);
    for (const analysis::OptionChoice& unit : entryOf(Setting::Area).choices)
        areaUnitBox->addItem(qtext(unit.label), qtext(unit.value));
    // The default is only a placeholder: the field itself stays empty, and Texts reports an empty
    // string until something is entered.
    temperatureEdit = numberField(this, qtext(entryOf(Setting::Temperature).defaultValue));
    deviceBox = choiceList(this, Setting::Device, false);
    voltageColumnBox = editableList(this, QStringLiteral("1"));
    capacitanceColumnBox = editableList(this, QStringLiteral("2"));
    capacitanceUnitBox = choiceList(this, Setting::CapacitanceUnit, false);
    blockBox = new QComboBox(this);
    // The item's data is empty, so "all blocks" is the same as no block set, which showChoiceRows
    // relies on.
    blockBox->addItem(QStringLiteral("すべて"), QString());
    whereBox = editableList(this, QStringLiteral("なし"));
    groupByBox = editableList(this, QStringLiteral("なし"));
    skipBadLinesBox = new QCheckBox(qtext(settingLabel(Setting::SkipBadLines)), this);
    automaticFitRangeBox = new QCheckBox(QStringLiteral("自動"), this);
    // Done before any connection exists. From here on the flag decides whether
    // ShowAutomaticFitRange may write to the two fields.
    automaticFitRangeBox->setChecked(true);
    fitMinimumEdit = numberField(this);
    fitMaximumEdit = numberField(this);
    straightnessEdit = numberField(this, qtext(entryOf(Setting::Straightness).defaultValue));
    profileWindowEdit = numberField(this, qtext(entryOf(Setting::ProfileWindow).defaultValue));
    depletionMethodBox = choiceList(this, Setting::DepletionMethod, true);
    depletionRangesEdit = numberField(this, QStringLiteral("-40:-5,-200:-60"));
    carrierBox = choiceList(this, Setting::Carrier, true);
    mobilityEdit = numberField(this);
    openEdit = numberField(this, QStringLiteral("0.35pF"));
    modelBox = choiceList(this, Setting::Model, true);
    frequencyEdit = numberField(this);
    copyCommandButton = new QPushButton(QStringLiteral("コマンドをコピー"), this);
    copyCommandButton->setToolTip(
        QStringLiteral("同じ結果を出す junction-analyze のコマンド行をクリップボードへ"));

    auto* layout = new QVBoxLayout(this);
    const auto section = [&](analysis::WindowGroup group) {
        auto* box = new QGroupBox(qtext(analysis::windowGroupLabel(group)), this);
        auto* grid = new QGridLayout(box);
        // Column 0 holds the captions and column 1 the controls, which take the spare width.
        grid->setColumnStretch(1, 1);
        layout->addWidget(box);
        return grid;
    };
    // A label, the controls in a row, and under them the line of the problem.
    const auto addRow = [&](QGridLayout* grid, Setting setting, const QString& caption,
                            std::vector<QWidget*> controls, std::vector<QWidget*> marked) {
        Row& r = row(setting);
        // Each setting takes two grid rows, the controls at this index and the problem's line
        // below. A new QGridLayout already counts one row, so the first setting lands on rows 1
        // and 2, the next on 3 and 4.
        const int at = grid->rowCount();
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, at, 0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* control : controls)
            line->addWidget(control, control == controls.front() ? 1 : 0);
        grid->addLayout(line, at, 1);
        // The problem's line keeps its place while empty: a message that appears moves no
        // field under the mouse. A long one is cut at the panel's edge; its control's tooltip
        // and the status line show it whole, wrapped.
        auto* place = new QWidget(this);
        auto* placeLayout = new QVBoxLayout(place);
        placeLayout->setContentsMargins(0, 0, 0, 0);
        r.problem = new QLabel(place);
        // Messages quote what was typed: plain text, never markup.
        r.problem->setTextFormat(Qt::PlainText);
        r.problem->setWordWrap(false);
        r.problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Ignoring the width hint lets a long message be cut, where it would otherwise push the
        // panel wider.
        r.problem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QPalette palette = r.problem->palette();
        palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
        r.problem->setPalette(palette);
        r.problem->hide();
        placeLayout->addWidget(r.problem);
        place->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Only the label inside is hidden; this fixed height, one text line plus 2 pixels, is what
        // holds the space open.
        place->setFixedHeight(r.problem->fontMetrics().height() + 2);
        grid->addWidget(place, at + 1, 0, 1, 2);
        // The first control given is the one Control() returns, so the order in the addRow calls
        // matters.
        r.control = controls.front();
        r.marked = std::move(marked);
        // The caption and the problem's place join the controls here, so hiding a row hides all
        // its parts and leaves no empty line behind.
        r.shown = controls;
        r.shown.push_back(label);
        r.shown.push_back(place);
    };

    using analysis::WindowGroup;
    QGridLayout* sample = section(WindowGroup::Sample);
    addRow(sample, Setting::Permittivity, caption(Setting::Permittivity), {permittivityEdit},
           {permittivityEdit});
    addRow(sample, Setting::Area, caption(Setting::Area), {areaEdit, areaUnitBox},
           {areaEdit, areaUnitBox});
    addRow(sample, Setting::Temperature, caption(Setting::Temperature), {temperatureEdit},
           {temperatureEdit});
    addRow(sample, Setting::Device, caption(Setting::Device), {deviceBox}, {deviceBox});

    QGridLayout* reading = section(WindowGroup::Reading);
    addRow(reading, Setting::Columns, caption(Setting::Columns),
           {voltageColumnBox, capacitanceColumnBox}, {voltageColumnBox, capacitanceColumnBox});
    addRow(reading, Setting::CapacitanceUnit, caption(Setting::CapacitanceUnit),
           {capacitanceUnitBox}, {capacitanceUnitBox});
    addRow(reading, Setting::Block, caption(Setting::Block), {blockBox}, {blockBox});
    addRow(reading, Setting::Where, caption(Setting::Where), {whereBox}, {whereBox});
    addRow(reading, Setting::GroupBy, caption(Setting::GroupBy), {groupByBox}, {groupByBox});
    // The check box names itself.
    addRow(reading, Setting::SkipBadLines, QString(), {skipBadLinesBox}, {skipBadLinesBox});

    QGridLayout* fit = section(WindowGroup::Fit);
    auto* to = new QLabel(QStringLiteral("〜"), this);
    // The row's items are the minimum at 0, the "〜" label at 1, the maximum at 2 and the check box
    // at 3. addRow stretches only item 0, so the maximum gets its stretch afterwards, in the
    // layout found at rowCount() - 2, the upper of the two grid rows just added. The label and the
    // check box are left out of the marked controls.
    addRow(fit, Setting::FitRange, caption(Setting::FitRange),
           {fitMinimumEdit, to, fitMaximumEdit, automaticFitRangeBox},
           {fitMinimumEdit, fitMaximumEdit});
    // Both fields share the stretch.
    static_cast<QHBoxLayout*>(fit->itemAtPosition(fit->rowCount() - 2, 1)->layout())
        ->setStretch(2, 1);
    addRow(fit, Setting::Straightness, caption(Setting::Straightness), {straightnessEdit},
           {straightnessEdit});
    addRow(fit, Setting::ProfileWindow, caption(Setting::ProfileWindow), {profileWindowEdit},
           {profileWindowEdit});

    QGridLayout* sensor = section(WindowGroup::Sensor);
    for (const auto& [setting, control] :
         {std::pair<Setting, QWidget*>{Setting::DepletionMethod, depletionMethodBox},
          {Setting::DepletionRanges, depletionRangesEdit},
          {Setting::Carrier, carrierBox},
          {Setting::Mobility, mobilityEdit},
          {Setting::Open, openEdit},
          {Setting::Model, modelBox},
          {Setting::Frequency, frequencyEdit}}) {
        addRow(sensor, setting, caption(setting), {control}, {control});
    }
    layout->addWidget(copyCommandButton);
    layout->addStretch(1);

    whereBox->setToolTip(QStringLiteral("列=値 (--where)。複数は ; で区切る"));
    groupByBox->setToolTip(QStringLiteral("列ごとに解析 (--group-by)"));

    // The user's changes only: what the window itself shows announces nothing.
    const auto announce = [this](Setting setting) {
        // This depends on the signals used below: textEdited, activated and clicked come from user
        // actions, not from setText, setEditText, setCurrentIndex or setChecked. With textChanged
        // or currentIndexChanged, SetTexts and ShowTableChoices would announce changes of their
        // own.
        return [this, setting] { emit Changed(setting); };
    };
    connect(permittivityEdit, &QLineEdit::textEdited, this, announce(Setting::Permittivity));
    connect(areaEdit, &QLineEdit::textEdited, this, announce(Setting::Area));
    connect(areaUnitBox, &QComboBox::activated, this, announce(Setting::Area));
    connect(temperatureEdit, &QLineEdit::textEdited, this, announce(Setting::Temperature));
    connect(deviceBox, &QComboBox::activated, this, announce(Setting::Device));
    // Typing in a column box leaves the other box alone; only picking from the list adjusts it.
    for (QComboBox* column : {voltageColumnBox, capacitanceColumnBox}) {
        connect(column->lineEdit(), &QLineEdit::textEdited, this, announce(Setting::Columns));
        connect(column, &QComboBox::activated, this, [this, column] {
            // Runs before the signal, so a receiver that calls Texts already sees both columns
            // given the same way.
            columnChosen(column);
            emit Changed(Setting::Columns);
        });
    }
    connect(capacitanceUnitBox, &QComboBox::activated, this, announce(Setting::CapacitanceUnit));
    connect(blockBox, &QComboBox::activated, this, announce(Setting::Block));
    connect(whereBox->lineEdit(), &QLineEdit::textEdited, this, announce(Setting::Where));
    connect(whereBox, &QComboBox::activated, this, announce(Setting::Where));
    connect(groupByBox->lineEdit(), &QLineEdit::textEdited, this, announce(Setting::GroupBy));
    connect(groupByBox, &QComboBox::activated, this, announce(Setting::GroupBy));
    connect(skipBadLinesBox, &QCheckBox::clicked, this, announce(Setting::SkipBadLines));
    connect(automaticFitRangeBox, &QCheckBox::clicked, this, announce(Setting::FitRange));
    for (QLineEdit* edge : {fitMinimumEdit, fitMaximumEdit}) {
        // Typing a range is choosing it.
        connect(edge, &QLineEdit::textEdited, this, [this] {
            // Unticked before the signal, so that Texts reports a range of the user's own and a
            // later ShowAutomaticFitRange does not overwrite what is being typed. setChecked sends
            // no clicked, so Changed goes out once.
            automaticFitRangeBox->setChecked(false);
            emit Changed(Setting::FitRange);
        });
    }
    connect(straightnessEdit, &QLineEdit::textEdited, this, announce(Setting::Straightness));
    connect(profileWindowEdit, &QLineEdit::textEdited, this, announce(Setting::ProfileWindow));
    for (const auto& [box, setting] :
         {std::pair{depletionMethodBox, Setting::DepletionMethod},
          std::pair{carrierBox, Setting::Carrier}, std::pair{modelBox, Setting::Model}})
        connect(box, &QComboBox::activated, this, announce(setting));
    for (const auto& [edit, setting] :
         {std::pair{depletionRangesEdit, Setting::DepletionRanges},
          std::pair{mobilityEdit, Setting::Mobility}, std::pair{openEdit, Setting::Open},
          std::pair{frequencyEdit, Setting::Frequency}})
        connect(edit, &QLineEdit::textEdited, this, announce(setting));
    connect(copyCommandButton, &QPushButton::clicked, this, &SettingsPanel::CopyCommandClicked);
    // No table has been shown yet and nothing is set, so this hides the block, where and group-by
    // rows.
    showChoiceRows();
}

// Gives the texts as entered, without checking them. Lists of choices give the stored value and
// not the label, so an area unit shown as "mm²" comes out as mm2.
SettingTexts SettingsPanel::Texts() const {
    SettingTexts texts;
    texts.permittivity = text(permittivityEdit->text());
    texts.areaValue = text(areaEdit->text());
    texts.areaUnit = chosenData(areaUnitBox);
    texts.temperature = text(temperatureEdit->text());
    texts.device = chosenData(deviceBox);
    texts.voltageColumn = text(voltageColumnBox->currentText());
    texts.capacitanceColumn = text(capacitanceColumnBox->currentText());
    texts.capacitanceUnit = chosenData(capacitanceUnitBox);
    texts.block = chosenData(blockBox);
    texts.where = text(whereBox->currentText());
    texts.groupBy = text(groupByBox->currentText());
    texts.skipBadLines = skipBadLinesBox->isChecked();
    // The two range fields are filled in either way, also with the range the analysis chose, so a
    // reader must look at this flag before taking them as the user's.
    texts.automaticFitRange = automaticFitRangeBox->isChecked();
    texts.fitMinimum = text(fitMinimumEdit->text());
    texts.fitMaximum = text(fitMaximumEdit->text());
    texts.straightness = text(straightnessEdit->text());
    texts.profileWindow = text(profileWindowEdit->text());
    texts.depletionMethod = chosenData(depletionMethodBox);
    texts.depletionRanges = text(depletionRangesEdit->text());
    texts.carrier = chosenData(carrierBox);
    texts.mobility = text(mobilityEdit->text());
    texts.open = text(openEdit->text());
    texts.model = chosenData(modelBox);
    texts.frequency = text(frequencyEdit->text());
    return texts;
}

void SettingsPanel::SetTexts(const SettingTexts& texts) {
    permittivityEdit->setText(text(texts.permittivity));
    areaEdit->setText(text(texts.areaValue));
    chooseData(areaUnitBox, texts.areaUnit);
    temperatureEdit->setText(text(texts.temperature));
    chooseData(deviceBox, texts.device);
    voltageColumnBox->setEditText(text(texts.voltageColumn));
    capacitanceColumnBox->setEditText(text(texts.capacitanceColumn));
    chooseData(capacitanceUnitBox, texts.capacitanceUnit);
    // A block set before its table is known, say "3", gets a bare item of its own;
    // ShowTableChoices later selects the described item for the same number.
    chooseData(blockBox, texts.block);
    whereBox->setEditText(text(texts.where));
    groupByBox->setEditText(text(texts.groupBy));
    skipBadLinesBox->setChecked(texts.skipBadLines);
    automaticFitRangeBox->setChecked(texts.automaticFitRange);
    fitMinimumEdit->setText(text(texts.fitMinimum));
    fitMaximumEdit->setText(text(texts.fitMaximum));
    straightnessEdit->setText(text(texts.straightness));
    profileWindowEdit->setText(text(texts.profileWindow));
    chooseData(depletionMethodBox, texts.depletionMethod);
    depletionRangesEdit->setText(text(texts.depletionRanges));
    chooseData(carrierBox, texts.carrier);
    mobilityEdit->setText(text(texts.mobility));
    openEdit->setText(text(texts.open));
    chooseData(modelBox, texts.model);
    frequencyEdit->setText(text(texts.frequency));
    // Needed after the fields are set: a where condition given here, for example, must bring its
    // row into view even without a table.
    showChoiceRows();
}

void SettingsPanel::ShowProblems(const std::array<std::string, kSettingCount>& problems) {
    // The index is the Setting's own number, so the problems must be in the order of the enum.
    // Every setting is visited, so each needs a row made by addRow, since ShowProblem uses the
    // row's label without a null check.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        ShowProblem(static_cast<Setting>(i), problems[i]);
}

void SettingsPanel::ShowProblem(Setting setting, const std::string& problem) {
    // The message is kept as given, before problemText words it for display, because Problem()
    // also decides in showChoiceRows whether a row must stay visible.
    problems_[static_cast<std::size_t>(setting)] = problem;
    Row& r = row(setting);
    const std::string shown = problem.empty() ? std::string() : problemText(setting, problem);
    r.problem->setText(text(shown));
    r.problem->setToolTip(
        shown.empty() ? QString() : Qt::convertFromPlainText(text(shown), Qt::WhiteSpaceNormal));
    r.problem->setVisible(!problem.empty());
    for (QWidget* control : r.marked) {
        if (problem.empty()) {
            // A default palette drops the widget's own colours, so it follows its parent and the
            // style again.
            control->setPalette(QPalette());
            control->setToolTip({});
        } else {
            // Starting from the present palette changes only two roles: Base, the background of
            // text fields, and Button, the one for lists that are not editable.
            QPalette palette = control->palette();
            palette.setColor(QPalette::Base, QColor(255, 222, 222));
            palette.setColor(QPalette::Button, QColor(255, 222, 222));
            control->setPalette(palette);
            // A tooltip takes what looks like markup as rich text: the message quotes what was
            // typed, so it goes as plain text made into rich text.
            control->setToolTip(Qt::convertFromPlainText(text(shown), Qt::WhiteSpaceNormal));
        }
    }
    // The block, where and group-by rows may be hidden, and a problem there must be seen. Clearing
    // a problem hides nothing here; that waits for the next showChoiceRows.
    if (!problem.empty()) {
        for (QWidget* shown : r.shown)
            shown->show();
    }
}

// Rebuilds the column, block, where and group-by lists for a table while keeping what is set in
// them, even where the new table does not offer it. No Changed is sent.
void SettingsPanel::ShowTableChoices(const analysis::MeasuredTable& table) {
    // The names of the header that the used rows came under, else the columns' numbers.
    columnNames_.clear();
    std::size_t fields = 0;
    blockCount_ = table.blocks.size();
    for (const analysis::TableBlock& block : table.blocks) {
        // Blocks may differ in width: with 3 and 5 fields, columns 1 to 5 are offered.
        fields = std::max(fields, block.fieldCount);
        // The first used block that has names decides; later headers are not merged in.
        if (columnNames_.empty() && block.used && !block.names.empty())
            columnNames_ = block.names;
    }
    // No rows in the columns chosen: the header that a hint would name.
    if (columnNames_.empty() && table.blocks.empty())
        columnNames_ = table.headerNames;
    // Names as the options take them (quoted where they hold a comma or are numbers); a column
    // without a name is chosen by number, and then the other one is too.
    if (std::any_of(columnNames_.begin(), columnNames_.end(),
                    [](const std::string& name) { return name.empty(); }))
        columnNames_.clear();
    // The names are stored in written form, the same form the lists show, so columnChosen can
    // compare them directly with the text in a box.
    for (std::string& name : columnNames_)
        name = analysis::writtenColumnName(name);
    QStringList columns;
    if (!columnNames_.empty()) {
        for (const std::string& name : columnNames_)
            columns.push_back(text(name));
    } else {
        for (std::size_t i = 1; i <= fields; ++i)
            columns.push_back(QString::number(i));
    }
    offer(voltageColumnBox, columns);
    // A wide table: every column but the voltage, one curve each.
    QStringList capacitances = columns;
    // With just two columns "*" could only mean the one left beside the voltage, so it is offered
    // from three columns on.
    if (columns.size() > 2)
        capacitances.push_back(QStringLiteral("*"));
    offer(capacitanceColumnBox, capacitances);

    // Read before clear(), which would lose the selection.
    const std::string block = chosenData(blockBox);
    blockBox->clear();
    blockBox->addItem(QStringLiteral("すべて"), QString());
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        const analysis::TableBlock& info = table.blocks[b];
        blockBox->addItem(
            QStringLiteral("%1 (%2 行目〜, %3 行)").arg(b + 1).arg(info.firstLine).arg(info.rows),
            QString::number(b + 1));
    }
    // If block 3 was chosen and the new table has two, "3" is added again and stays selected, so
    // the setting does not silently turn into all blocks.
    chooseData(blockBox, block);

    // Columns of a few values: a frequency, a temperature, a sweep number.
    QStringList conditions;
    QStringList groupings;
    hasValueColumns_ = false;
    for (const analysis::ColumnSummary& column : table.columns) {
        // A column with a single value cannot split the rows, and one with too many would flood
        // the list.
        if (column.tooMany || column.values.size() < 2)
            continue;
        hasValueColumns_ = true;
        // A nameless column is written by its number, so column 3 with the value 1000 gives the
        // condition "3=1000".
        const std::string name = column.name.empty() ? std::to_string(column.number)
                                                     : analysis::writtenColumnName(column.name);
        groupings.push_back(text(name));
        for (const analysis::ValueCount& value : column.values)
            conditions.push_back(text(name + "=" + value.text));
    }
    // The empty first item lets the user take a condition or grouping back from the list.
    conditions.prepend(QString());
    groupings.prepend(QString());
    offer(whereBox, conditions);
    offer(groupByBox, groupings);
    // Comes last because it reads blockCount_, hasValueColumns_ and the refreshed boxes.
    showChoiceRows();
}

void SettingsPanel::ShowAutomaticFitRange(double minimum_V, double maximum_V) {
    if (!automaticFitRangeBox->isChecked())
        return;
    // setText sends no textEdited, so the handler that unticks "自動" does not run and the fields
    // keep following the analysis.
    fitMinimumEdit->setText(text(fieldText(minimum_V)));
    fitMaximumEdit->setText(text(fieldText(maximum_V)));
}

void SettingsPanel::ShowFitRange(const std::string& minimum, const std::string& maximum) {
    // Keeps the next ShowAutomaticFitRange from replacing the range set here.
    automaticFitRangeBox->setChecked(false);
    fitMinimumEdit->setText(text(minimum));
    fitMaximumEdit->setText(text(maximum));
}

void SettingsPanel::ShowDepletionRanges(const std::string& ranges) {
    // Replaces the whole field, so the caller has to pass the complete list of ranges and not just
    // the one that moved.
    depletionRangesEdit->setText(text(ranges));
}

QWidget* SettingsPanel::Control(Setting setting) const {
    return row(setting).control;
}

QLabel* SettingsPanel::ProblemLabel(Setting setting) const {
    return row(setting).problem;
}

// A column picked by name while the other is still given by number (or not at all) takes the
// other by its name too, and the other way round: the command line takes both one way.
void SettingsPanel::columnChosen(QComboBox* chosen) {
    // Without usable header names there is nothing to translate between, and both columns stay
    // numbers.
    if (columnNames_.empty())
        return;
    QComboBox* other = chosen == voltageColumnBox ? capacitanceColumnBox : voltageColumnBox;
    const std::string picked = text(chosen->currentText());
    std::string otherText = text(other->currentText());
    // The column an empty box stands for, matching the placeholders: 1 for the voltage, 2 for the
    // capacitance.
    const std::size_t otherDefault = other == voltageColumnBox ? 1 : 2;
    if (!allDigits(picked)) {
        // Zero means "leave the other box alone", the case when it already holds a name or "*".
        // With the header V, C, f, picking "C" as the capacitance turns a voltage of "1", or an
        // empty one, into "V".
        std::size_t number = otherText.empty() ? otherDefault : 0;
        if (allDigits(otherText))
            number = std::stoul(otherText.substr(0, 9));
        // Rejects 0, whose index would wrap around, and numbers beyond the last column; the other
        // box then keeps its text.
        if (number >= 1 && number <= columnNames_.size())
            other->setEditText(text(columnNames_[number - 1]));
    } else if (!otherText.empty() && !allDigits(otherText)) {
        // The opposite direction: with the header V, C, f, the name "C" is found at index 1 and
        // becomes "2". Text not among the names, such as "*", stays as it is.
        const auto found = std::find(columnNames_.begin(), columnNames_.end(), otherText);
        if (found != columnNames_.end())
            other->setEditText(QString::number(found - columnNames_.begin() + 1));
    } else if (otherText.empty()) {
        other->setEditText(QString::number(otherDefault));
    }
}

// The choices of a table of several sweeps show where the table has them, or where they are set.
void SettingsPanel::showChoiceRows() {
    // A row with a problem stays visible whatever the table offers, so its message cannot
    // disappear with it.
    const auto show = [this](Setting setting, bool visible) {
        for (QWidget* widget : row(setting).shown)
            widget->setVisible(visible || !Problem(setting).empty());
    };
    // A single block leaves nothing to choose, but a block already set keeps the row in view so
    // that it can be seen and undone. The two rows below follow the same rule.
    show(Setting::Block, blockCount_ > 1 || !chosenData(blockBox).empty());
    show(Setting::Where, hasValueColumns_ || !whereBox->currentText().isEmpty());
    show(Setting::GroupBy, hasValueColumns_ || !groupByBox->currentText().isEmpty());
}

}  // namespace junction
