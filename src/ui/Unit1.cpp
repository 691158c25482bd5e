#include "ui/Unit1.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <map>
#include <type_traits>
#include <variant>

#include "analysis_window/open_analysis_window.h"
#include "junction/junction_parameters.h"
#include "platform/application.h"
#include "results/characteristic_charts.h"
#include "results/chart_menu.h"
#include "ui/form_scaling.h"
#include "ui/window_sweep.h"

namespace junction {

TForm1* Form1 = nullptr;

namespace {

constexpr QPoint kWindowPosition{203, 170};
// The opening client area holds the controls' extent with the 8-pixel margin that the controls
// keep at the left and top; only the extent itself (the charts' right edge, Chart2's bottom)
// needs to be visible for the scroll bars to stay away.
constexpr QSize kClientSize{817, 385};
constexpr QSize kControlExtent{809, 377};

// A control of the form, reached through its field; the field's type is the control's class.
using ControlField = std::variant<TButton * TForm1::*, TEdit * TForm1::*, TMemo * TForm1::*,
                                  TLabel * TForm1::*, TChart * TForm1::*>;

constexpr int kNoTabStop = -1;

struct StoredControl {
    const char* name;
    ControlField field;
    Bounds bounds;  // in the client area, at 96 pixels per inch
    const char* text;
    int tabOrder;
};

// The stored layout, in the order of the form's fields.
// clang-format off
const StoredControl kStoredLayout[] = {
    // name     field              left  top  width height  text                         tab order
    {"Button1", &TForm1::Button1, {280,  24,  73,  41},   "C-V",                       0},
    {"Button2", &TForm1::Button2, {280,  80,  73,  49},   "1/c^2-V",                   1},
    {"Button3", &TForm1::Button3, {264, 160, 121,  41},   "Clear",                     2},
    {"Edit1",   &TForm1::Edit1,   {144,  32,  97,  20},   "",                          3},
    {"Edit2",   &TForm1::Edit2,   {144,  64,  97,  20},   "",                          4},
    {"Edit3",   &TForm1::Edit3,   {144,  96,  97,  20},   "",                          5},
    {"Edit4",   &TForm1::Edit4,   {144, 128,  97,  20},   "",                          6},
    {"Edit5",   &TForm1::Edit5,   {144, 160,  97,  20},   "-6",                        7},
    {"Edit6",   &TForm1::Edit6,   {144, 192,  97,  20},   "0",                         8},
    {"Memo1",   &TForm1::Memo1,   { 32, 232, 289, 137},   "Memo1",                     9},
    // The wide gaps are ideographic spaces; Label4's unit is the square-millimetre sign.
    {"Label1",  &TForm1::Label1,  {  8,  32, 125,  12},   "ドナー密度　Nd　(cm^-3)",   kNoTabStop},
    {"Label2",  &TForm1::Label2,  { 16,  64,  63,  12},   "比誘電率  E",               kNoTabStop},
    {"Label3",  &TForm1::Label3,  {  8, 104,  90,  12},   "拡散電位　Vd (V)",          kNoTabStop},
    {"Label4",  &TForm1::Label4,  {  8, 136,  85,  12},   "接触面積　(m㎡)",           kNoTabStop},
    {"Label5",  &TForm1::Label5,  {  8, 160,  88,  12},   "測定開始電圧(V)",           kNoTabStop},
    {"Label6",  &TForm1::Label6,  {  8, 192,  86,  12},   "測定終了電圧(v)",           kNoTabStop},
    {"Chart1",  &TForm1::Chart1,  {416,   8, 393, 177},   "",                          kNoTabStop},
    {"Chart2",  &TForm1::Chart2,  {416, 208, 393, 169},   "",                          kNoTabStop},
};
// clang-format on

// The stored text of each class of control; labels size themselves to it from their place.
void setStoredText(TButton& button, const QString& text) {
    button.setText(text);
}
void setStoredText(TEdit& edit, const QString& text) {
    edit.SetText(text);
}
void setStoredText(TMemo& memo, const QString& text) {
    memo.setPlainText(text);
}
void setStoredText(TLabel& label, const QString& text) {
    label.SetCaption(text);
}
void setStoredText(TChart&, const QString&) {}

QFont windowFont(int pixelsPerInch) {
    QFont font;
    // The design face where installed; IPA P Gothic is its metric-compatible stand-in.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPixelSize(scaledFontHeight(kDesignTextHeight, pixelsPerInch));
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

int screenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch()))
                  : kDesignPixelsPerInch;
}

// The charts' texts are 9 points: 12 pixels at the design resolution, more on a finer screen.
void scaleChartFonts(TChart& chart, int pixelsPerInch) {
    TChartSettings settings = chart.Settings();
    const int pixels = scaledFontHeight(settings.textFont.pixelSize(), pixelsPerInch);
    settings.textFont.setPixelSize(pixels);
    settings.titleFont.setPixelSize(
        scaledFontHeight(settings.titleFont.pixelSize(), pixelsPerInch));
    chart.SetSettings(std::move(settings));
}

void applyNumberSeparators(TChart& chart) {
    const NumberSeparators& separators = Application->Separators();
    chart.SetNumberSeparators(separators.decimal, separators.thousands);
}

}  // namespace

TForm1::TForm1(QWidget* owner) : TForm(owner) {
    setWindowTitle(QStringLiteral("Form1"));
    const int pixelsPerInch = screenPixelsPerInch();
    setFont(windowFont(pixelsPerInch));
    createStoredControls(QFontMetrics(font()).height());
    setUpCharts(pixelsPerInch);
    Button1->SetOnClick([this](TObject* sender) { Button1Click(sender); });
    Button2->SetOnClick([this](TObject* sender) { Button2Click(sender); });
    Button3->SetOnClick([this](TObject* sender) { Button3Click(sender); });
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::createStoredControls(int textHeight) {
    std::map<int, QWidget*> tabOrder;
    for (const StoredControl& stored : kStoredLayout) {
        QWidget* control = std::visit(
            [&](auto field) -> QWidget* {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*field)>>;
                auto* created = new Control(ClientArea());
                this->*field = created;
                const Bounds b = scaleBounds(stored.bounds, textHeight);
                created->setGeometry(b.left, b.top, b.width, b.height);
                setStoredText(*created, QString::fromUtf8(stored.text));
                return created;
            },
            stored.field);
        control->setObjectName(QString::fromLatin1(stored.name));
        if (stored.tabOrder != kNoTabStop)
            tabOrder[stored.tabOrder] = control;
    }
    // The Tab key visits the controls in their stored order; the charts take no focus.
    QWidget* previous = nullptr;
    for (const auto& [order, control] : tabOrder) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    // Scroll bars show only when the controls' extent is out of view; the window opens at its
    // stored place with room for the margin too. Both scale as the controls do.
    const Bounds extent =
        scaleBounds({0, 0, kControlExtent.width(), kControlExtent.height()}, textHeight);
    SetControlExtent(QSize(extent.width, extent.height));
    const Bounds client =
        scaleBounds({0, 0, kClientSize.width(), kClientSize.height()}, textHeight);
    resize(client.width, client.height);
    move(kWindowPosition);
}

void TForm1::setUpCharts(int pixelsPerInch) {
    Series2 = setUpCapacitanceChart(*Chart1);
    Series1 = setUpInverseSquareChart(*Chart2);
    for (TChart* chart : {Chart1, Chart2}) {
        if (pixelsPerInch != kDesignPixelsPerInch)
            scaleChartFonts(*chart, pixelsPerInch);
        // The menu's own items, then the way to measured data; the data items keep the one
        // series' form.
        installChartMenu(*chart, {ChartMenuData::FirstSeries,
                                  {{QStringLiteral("測定データを開く…"), openMeasuredData}}});
        // The value labels group thousands and mark decimals as the user's locale does.
        if (Application) {
            applyNumberSeparators(*chart);
            connect(Application, &TApplication::LocaleSettingsChanged, chart,
                    [chart] { applyNumberSeparators(*chart); });
        }
    }
}

namespace {

FieldTexts fieldTexts(const TForm1& form) {
    return {form.Edit1->Text(), form.Edit2->Text(), form.Edit3->Text(),
            form.Edit4->Text(), form.Edit5->Text(), form.Edit6->Text()};
}

}  // namespace

void TForm1::Button1Click(TObject*) {
    runWindowSweep(SweepKind::Capacitance, fieldTexts(*this), *Chart1, *Memo1);
}

void TForm1::Button2Click(TObject*) {
    runWindowSweep(SweepKind::InverseSquare, fieldTexts(*this), *Chart2, *Memo1);
}

void TForm1::Button3Click(TObject*) {
    clearResultLog(*Memo1);
    Chart1->Series(0)->ClearPoints();
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        edit->Clear();
}

}  // namespace junction
