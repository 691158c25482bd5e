#include "ui/Unit1.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <cmath>

#include "junction/junction_parameters.h"
#include "platform/application.h"
#include "results/characteristic_charts.h"
#include "ui/form_scaling.h"
#include "ui/window_sweep.h"

namespace junction {

TForm1* Form1 = nullptr;

namespace {

// The stored layout: positions and sizes in the client area at 96 pixels per inch.
constexpr QPoint kWindowPosition{203, 170};
// The opening client area holds the controls' extent with the 8-pixel margin that the controls
// keep at the left and top; only the extent itself (the charts' right edge, Chart2's bottom)
// needs to be visible for the scroll bars to stay away.
constexpr QSize kClientSize{817, 385};
constexpr QSize kControlExtent{809, 377};

constexpr Bounds kLabel1{8, 32, 125, 12};
constexpr Bounds kLabel2{16, 64, 63, 12};
constexpr Bounds kLabel3{8, 104, 90, 12};
constexpr Bounds kLabel4{8, 136, 85, 12};
constexpr Bounds kLabel5{8, 160, 88, 12};
constexpr Bounds kLabel6{8, 192, 86, 12};
constexpr Bounds kButton1{280, 24, 73, 41};
constexpr Bounds kButton2{280, 80, 73, 49};
constexpr Bounds kButton3{264, 160, 121, 41};
constexpr Bounds kEdit1{144, 32, 97, 20};
constexpr Bounds kEdit2{144, 64, 97, 20};
constexpr Bounds kEdit3{144, 96, 97, 20};
constexpr Bounds kEdit4{144, 128, 97, 20};
constexpr Bounds kEdit5{144, 160, 97, 20};
constexpr Bounds kEdit6{144, 192, 97, 20};
constexpr Bounds kMemo1{32, 232, 289, 137};
constexpr Bounds kChart1{416, 8, 393, 177};
constexpr Bounds kChart2{416, 208, 393, 169};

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
    const int textHeight = QFontMetrics(font()).height();
    auto place = [&](QWidget* control, const Bounds& design) {
        const Bounds b = scaleBounds(design, textHeight);
        control->setGeometry(b.left, b.top, b.width, b.height);
    };
    QWidget* client = ClientArea();

    Button1 = new TButton(client);
    Button2 = new TButton(client);
    Button3 = new TButton(client);
    Edit1 = new TEdit(client);
    Edit2 = new TEdit(client);
    Edit3 = new TEdit(client);
    Edit4 = new TEdit(client);
    Edit5 = new TEdit(client);
    Edit6 = new TEdit(client);
    Memo1 = new TMemo(client);
    Label1 = new TLabel(client);
    Label2 = new TLabel(client);
    Label3 = new TLabel(client);
    Label4 = new TLabel(client);
    Label5 = new TLabel(client);
    Label6 = new TLabel(client);
    Chart1 = new TChart(client);
    Series2 = setUpCapacitanceChart(*Chart1);
    Chart2 = new TChart(client);
    Series1 = setUpInverseSquareChart(*Chart2);

    const std::array<std::pair<TLabel*, std::pair<Bounds, const char*>>, 6> labels = {{
        {Label1, {kLabel1, "ドナー密度　Nd　(cm^-3)"}},
        {Label2, {kLabel2, "比誘電率  E"}},
        {Label3, {kLabel3, "拡散電位　Vd (V)"}},
        {Label4, {kLabel4, "接触面積　(m㎡)"}},
        {Label5, {kLabel5, "測定開始電圧(V)"}},
        {Label6, {kLabel6, "測定終了電圧(v)"}},
    }};
    for (const auto& [label, layout] : labels) {
        place(label, layout.first);
        // Labels size themselves to their caption from their stored position.
        label->SetCaption(QString::fromUtf8(layout.second));
    }

    place(Button1, kButton1);
    Button1->setText(QStringLiteral("C-V"));
    place(Button2, kButton2);
    Button2->setText(QStringLiteral("1/c^2-V"));
    place(Button3, kButton3);
    Button3->setText(QStringLiteral("Clear"));

    const std::array<std::pair<TEdit*, Bounds>, 6> edits = {{
        {Edit1, kEdit1},
        {Edit2, kEdit2},
        {Edit3, kEdit3},
        {Edit4, kEdit4},
        {Edit5, kEdit5},
        {Edit6, kEdit6},
    }};
    for (const auto& [edit, bounds] : edits)
        place(edit, bounds);
    Edit5->SetText(QStringLiteral("-6"));
    Edit6->SetText(QStringLiteral("0"));

    place(Memo1, kMemo1);
    Memo1->setPlainText(QStringLiteral("Memo1"));

    place(Chart1, kChart1);
    place(Chart2, kChart2);
    for (TChart* chart : {Chart1, Chart2}) {
        if (pixelsPerInch != kDesignPixelsPerInch)
            scaleChartFonts(*chart, pixelsPerInch);
        // The value labels group thousands and mark decimals as the user's locale does.
        if (Application) {
            applyNumberSeparators(*chart);
            connect(Application, &TApplication::LocaleSettingsChanged, chart,
                    [chart] { applyNumberSeparators(*chart); });
        }
    }

    // Tab order: the buttons, the fields, the log; the charts take no focus.
    QWidget* const tabOrder[] = {Button1, Button2, Button3, Edit1, Edit2,
                                 Edit3,   Edit4,   Edit5,   Edit6, Memo1};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }

    Button1->SetOnClick([this](TObject* sender) { Button1Click(sender); });
    Button2->SetOnClick([this](TObject* sender) { Button2Click(sender); });
    Button3->SetOnClick([this](TObject* sender) { Button3Click(sender); });

    const Bounds client0{0, 0, kClientSize.width(), kClientSize.height()};
    const Bounds clientScaled = scaleBounds(client0, textHeight);
    const Bounds extent =
        scaleBounds({0, 0, kControlExtent.width(), kControlExtent.height()}, textHeight);
    SetControlExtent(QSize(extent.width, extent.height));
    resize(clientScaled.width, clientScaled.height);
    move(kWindowPosition);
    Button1->setFocus(Qt::OtherFocusReason);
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
