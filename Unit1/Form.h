// The tool's form, independent of any window toolkit. Each toolkit
// implements TFormView; the tests use a fake one.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "Unit1/PlaceChoice.h"

// A rectangle in screen pixels; right and bottom lie just outside it.
struct TScreenRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TScreenRect&) const = default;
};

// What the form needs to know of the screens to place its window.
struct TScreenLayout {
    std::vector<TScreenRect> workAreas;  // every monitor without task bars
    TScreenRect primaryWorkArea;         // the primary monitor's
    int32_t windowWidth = 0;             // the window with its frame
    int32_t windowHeight = 0;
    int32_t titleBarHeight = 0;  // top frame and caption
};

// Where the window goes for a saved left and top edge: there, when a part
// of its title bar big enough to grab with the mouse (kGrabWidth x
// kGrabHeight, or the whole bar where it is smaller) would lie on one
// monitor's work area; otherwise, as after a minimised save, with a
// monitor removed or with only a sliver left on screen, centred on the
// primary monitor's work area.
struct TWindowPos {
    int32_t left = 0, top = 0;
};
inline constexpr int32_t kGrabWidth = 50;
inline constexpr int32_t kGrabHeight = 20;
TWindowPos PlaceWindow(int32_t left, int32_t top, const TScreenLayout& screen);

// The controls' state as the form logic sees it.
class TFormView {
public:
    virtual ~TFormView() = default;
    // Radio group "作図タイプ": 1 checks RadioButton1 (点), 2 RadioButton2.
    virtual void CheckRadioButton(int which) = 0;
    virtual bool RadioButton2Checked() const = 0;
    // Marker shape list; an index outside the list leaves no selection.
    virtual void SetComboBox1Index(int32_t index) = 0;
    virtual int32_t ComboBox1Index() const = 0;  // -1 without selection
    // Colour list.
    virtual void ClearComboBox2() = 0;
    virtual void AddComboBox2Item(const std::u16string& item) = 0;
    virtual void SetComboBox2Index(int32_t index) = 0;
    virtual int32_t ComboBox2Index() const = 0;
    // Scale box.
    virtual void SetEdit1Text(const std::u16string& text) = 0;
    virtual std::u16string Edit1Text() const = 0;
    // Progress label.
    virtual void SetLabelMCaption(const std::u16string& caption) = 0;
    virtual void RepaintLabelM() = 0;
    // Window position in screen pixels. WindowLeft and WindowTop give the
    // position the window has when restored, also while it is minimised.
    virtual void MoveWindowTo(int32_t left, int32_t top) = 0;
    virtual int32_t WindowLeft() const = 0;
    virtual int32_t WindowTop() const = 0;
    virtual TScreenLayout Screen() const = 0;
    // Closes the window; the toolkit then calls TForm1::FormClose once.
    virtual void CloseWindow() = 0;
};

// The executable's folder with its trailing separator; set by FormShow.
// Empty when the system cannot tell where the executable is: the tool then
// reads and writes no file at all (never the current folder's).
extern std::u16string ExeDir;

class TForm1 {
public:
    explicit TForm1(TFormView& view);
    ~TForm1();

    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();

    void OpenDatFile();
    void SaveDatFile();
    void RunGaibuProc();

    // The run's progress clock; tests substitute it.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void SetClock(Clock clock);

    // The executable's full name that FormShow derives ExeDir and DatFile
    // from; empty (the default) asks the system. Tests point it elsewhere.
    // A name without a folder counts as not found.
    void SetExecutablePath(std::u16string path);

private:
    // The host's exchange file in ExeDir; empty without ExeDir.
    std::u16string ExchangeFile() const;

    TFormView& view_;
    Clock clock_;
    std::u16string exePath_;

    std::u16string DatFile;
    bool OKflag = false;
    int32_t Fmx = 50;
    int32_t Fmy = 50;
    TPlaceChoice choice;  // stp, tm1, tm2, col

public:
    std::unique_ptr<TJGdata> JG;

    friend struct TForm1Probe;  // test access to the private fields
};
