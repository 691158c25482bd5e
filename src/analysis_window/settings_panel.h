#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "analysis/reading/measured_table.h"
#include "analysis_window/setting_texts.h"

namespace junction {

// Every option of junction-analyze as a control, grouped as the sample, the reading of the
// table, the fit and a sensor's options, their names and lists from the table of options. A change
// by the user is announced at once; a setting the command line would refuse is marked at its
// control with the command line's message.
class SettingsPanel : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    SettingTexts Texts() const;
    // Shows the texts; announces no change.
    void SetTexts(const SettingTexts& texts);

    // Marks each setting with its problem, or clears its mark where the problem is empty.
    void ShowProblems(const std::array<std::string, kSettingCount>& problems);
    void ShowProblem(Setting setting, const std::string& problem);
    const std::string& Problem(Setting setting) const {
        return problems_[static_cast<std::size_t>(setting)];
    }

    // What a table offers to choose from: its columns by header name (else by number), its
    // blocks, and the values of its other columns for --where and --group-by.
    void ShowTableChoices(const analysis::MeasuredTable& table);
    // While "自動" is on, the fields show the range the analysis chose.
    void ShowAutomaticFitRange(double minimum_V, double maximum_V);
    // A range dragged in a chart: "自動" off and the fields set; announces no change.
    void ShowFitRange(const std::string& minimum, const std::string& maximum);
    // A sensor's rise or plateau dragged in a chart: the ranges field set; announces no change.
    void ShowDepletionRanges(const std::string& ranges);

    // The control that holds the setting (the first of its controls), and its problem's label.
    QWidget* Control(Setting setting) const;
    QLabel* ProblemLabel(Setting setting) const;

    QLineEdit* permittivityEdit;
    QLineEdit* areaEdit;
    QComboBox* areaUnitBox;
    QLineEdit* temperatureEdit;
    QComboBox* deviceBox;
    QComboBox* voltageColumnBox;
    QComboBox* capacitanceColumnBox;
    QComboBox* capacitanceUnitBox;
    QComboBox* blockBox;
    QComboBox* whereBox;
    QComboBox* groupByBox;
    QCheckBox* skipBadLinesBox;
    QCheckBox* automaticFitRangeBox;
    QLineEdit* fitMinimumEdit;
    QLineEdit* fitMaximumEdit;
    QLineEdit* straightnessEdit;
    QLineEdit* profileWindowEdit;
    QComboBox* depletionMethodBox;
    QLineEdit* depletionRangesEdit;
    QComboBox* carrierBox;
    QLineEdit* mobilityEdit;
    QLineEdit* openEdit;
    QComboBox* modelBox;
    QLineEdit* frequencyEdit;
    QPushButton* copyCommandButton;

signals:
    void Changed(junction::Setting setting);
    void CopyCommandClicked();

private:
    struct Row {
        QWidget* control = nullptr;
        std::vector<QWidget*> marked;
        QLabel* problem = nullptr;
        std::vector<QWidget*> shown;  // what a hidden row hides
    };
    Row& row(Setting setting) { return rows_[static_cast<std::size_t>(setting)]; }
    const Row& row(Setting setting) const { return rows_[static_cast<std::size_t>(setting)]; }
    void columnChosen(QComboBox* chosen);
    void showChoiceRows();

    std::array<Row, kSettingCount> rows_;
    std::array<std::string, kSettingCount> problems_;
    // The header names of the table's columns, in order; empty without a header.
    std::vector<std::string> columnNames_;
    std::size_t blockCount_ = 0;
    bool hasValueColumns_ = false;
};

}  // namespace junction
