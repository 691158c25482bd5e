#pragma once

#include "platform/chart/tchart.h"
#include "platform/controls.h"

namespace junction {

// The main window: six labelled fields, three command buttons, the result log and the two
// characteristic charts, laid out from the stored layout.
class TForm1 : public TForm {
    Q_OBJECT

public:
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TMemo* Memo1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TChart* Chart1;
    TFastLineSeries* Series2;
    TChart* Chart2;
    TFastLineSeries* Series1;

    explicit TForm1(QWidget* owner);

    // "C-V": the capacitance-voltage sweep into Chart1 and the log.
    void Button1Click(TObject* Sender);
    // "1/c^2-V": the inverse-square sweep into Chart2 and the log.
    void Button2Click(TObject* Sender);
    // "Clear": empties the log, Chart1 and the six fields; Chart2 stays.
    void Button3Click(TObject* Sender);

private:
    void createStoredControls(int textHeight);
    void setUpCharts(int pixelsPerInch);
};

extern TForm1* Form1;

}  // namespace junction
