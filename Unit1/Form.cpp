#include "Unit1/Form.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "MyFunc/Platform.h"
#include "Unit1/Placement.h"
#include "Unit1/Settings.h"

std::u16string ExeDir;

namespace {

// The colour list: the drawing's current colour, the host's nine line
// colours, then the 256 SXF colours; the index is the tool colour number.
std::vector<std::u16string> ColourItems() {
    std::vector<std::u16string> items{u"現在線色"};
    for (int32_t i = 1; i <= 9; ++i) items.push_back(u"線色" + IntToText(i));
    for (int32_t i = 1; i <= 256; ++i) items.push_back(u"SXF-" + IntToText(i));
    return items;
}

// The overlap of [a0, a1) and [b0, b1); 0 when they do not meet.
int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// The start of a span of length size centred in [from, to); its start
// when it does not fit.
int32_t Centred(int32_t from, int32_t to, int32_t size) {
    const int64_t start = (int64_t{from} + to - size) / 2;
    return static_cast<int32_t>(start < from ? from : start);
}

}  // namespace

TWindowPos PlaceWindow(int32_t left, int32_t top, const TScreenLayout& screen) {
    const int64_t right = int64_t{left} + screen.windowWidth;
    const int64_t bottom = int64_t{top} + screen.titleBarHeight;
    // At least one pixel, also for a window whose frame is not known.
    const int64_t grabWidth =
        std::clamp<int64_t>(screen.windowWidth, 1, kGrabWidth);
    const int64_t grabHeight =
        std::clamp<int64_t>(screen.titleBarHeight, 1, kGrabHeight);
    for (const TScreenRect& work : screen.workAreas) {
        if (Overlap(left, right, work.left, work.right) >= grabWidth &&
            Overlap(top, bottom, work.top, work.bottom) >= grabHeight)
            return {left, top};
    }
    const TScreenRect& work = screen.primaryWorkArea;
    return {Centred(work.left, work.right, screen.windowWidth),
            Centred(work.top, work.bottom, screen.windowHeight)};
}

TForm1::TForm1(TFormView& view)
    : view_(view), clock_([] { return std::chrono::steady_clock::now(); }) {}

TForm1::~TForm1() = default;

void TForm1::SetClock(Clock clock) { clock_ = std::move(clock); }

void TForm1::SetExecutablePath(std::u16string path) {
    exePath_ = std::move(path);
}

void TForm1::FormShow() {
    const std::u16string exe =
        exePath_.empty() ? plat::ExecutablePath() : exePath_;
    // Without its own folder the tool must not fall back on the current
    // one: it reads nothing, shows the defaults and writes nothing.
    ExeDir = FolderOf(exe);
    DatFile = ExeDir.empty() ? u"" : ChangeExtension(exe, u".dat");
    OpenDatFile();
    const TWindowPos at = PlaceWindow(Fmx, Fmy, view_.Screen());
    view_.MoveWindowTo(at.left, at.top);
    view_.SetLabelMCaption(u"");
    OKflag = false;

    JG = std::make_unique<TJGdata>();
    ReadSelection(*JG, ExchangeFile());

    view_.CheckRadioButton(choice.stp == 1 ? 2 : 1);
    view_.SetComboBox1Index(choice.tm1);
    view_.SetEdit1Text(FloatToText(choice.tm2));
    view_.ClearComboBox2();
    for (const std::u16string& item : ColourItems())
        view_.AddComboBox2Item(item);
    view_.SetComboBox2Index(choice.col);

    view_.SetLabelMCaption(u"文字：" + IntToText(JG->EntTextN) + u"寸法図形：" +
                           IntToText(JG->EntDimN));
    view_.RepaintLabelM();
}

void TForm1::Button1Click() {
    choice.stp = view_.RadioButton2Checked() ? 1 : 0;
    choice.tm1 = view_.ComboBox1Index();
    choice.tm2 = TextToFloat(view_.Edit1Text());
    // 1 for a scale that is zero, negative, empty or unreadable
    if (!(choice.tm2 > 0)) choice.tm2 = 1.0;
    choice.col = view_.ComboBox2Index();
    OKflag = true;
    view_.CloseWindow();
}

void TForm1::Button2Click() {
    OKflag = false;
    view_.CloseWindow();
}

void TForm1::FormClose() {
    if (OKflag && JG && !ExeDir.empty()) {
        RunGaibuProc();
        Fmx = view_.WindowLeft();
        Fmy = view_.WindowTop();
        SaveDatFile();
    }
    JG.reset();
}

void TForm1::OpenDatFile() {
    const TSettings s = ReadSettings(DatFile);
    Fmx = s.Fmx;
    Fmy = s.Fmy;
    choice = s.choice;
}

void TForm1::SaveDatFile() { WriteSettings(DatFile, {Fmx, Fmy, choice}); }

void TForm1::RunGaibuProc() {
    // Nothing was read (FormShow never ran), or there is no folder to
    // answer in.
    if (!JG || ExeDir.empty()) return;
    TProgressLabel progress(
        [this](const std::u16string& caption) {
            view_.SetLabelMCaption(caption);
            view_.RepaintLabelM();
        },
        clock_);
    PlaceAnswer(*JG, choice, progress, ExchangeFile());
}

std::u16string TForm1::ExchangeFile() const {
    return ExeDir.empty() ? u"" : ExeDir + std::u16string(kExchangeFile);
}
