// The tool's dialog as a plain Win32 Unicode window, built in code.
// It shows the form logic of TForm1 and forwards the two buttons to it.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "Unit1/Form.h"

// The controls, in creation order: the order in which they are created
// is the window's Z order, and so also the Tab order.
enum class Ctl : int {
    Panel1,
    GroupBox2,
    RadioButton1,
    RadioButton2,
    Label1,
    ComboBox1,
    Label2,
    Edit1,
    Label3,
    ComboBox2,
    Memo1,
    LabelM,
    Panel2,
    Button1,
    Button2,
    Count
};

// Window identifier of a control (its GetDlgCtrlID).
constexpr int CtlId(Ctl c) { return 1000 + static_cast<int>(c); }

class Win32View final : public TFormView {
public:
    // Client area and colours of the dialog.
    static constexpr int kClientWidth = 471;
    static constexpr int kClientHeight = 206;
    static constexpr COLORREF kFormColor = RGB(192, 220, 192);
    static constexpr COLORREF kMemoColor = RGB(187, 235, 244);

    explicit Win32View(HINSTANCE instance);
    ~Win32View() override;
    Win32View(const Win32View&) = delete;
    Win32View& operator=(const Win32View&) = delete;

    // Creates the hidden window and its controls for the form; false when
    // the system refuses.
    bool Create(TForm1& form);
    // Runs the form's show handler, then shows the window and gives the
    // keyboard focus to the first control.
    void Show(int showCommand);
    // The dialog keys (Tab, Enter, Esc, arrows) and the Alt accelerators;
    // true when the message was handled and must not be dispatched.
    bool PreTranslate(MSG& msg);
    // Pumps messages until the window has been destroyed.
    static int RunMessageLoop(Win32View& view);

    HWND Window() const { return window_; }
    HWND Control(Ctl c) const { return controls_[static_cast<int>(c)]; }

    // TFormView
    void CheckRadioButton(int which) override;
    bool RadioButton2Checked() const override;
    void SetComboBox1Index(int32_t index) override;
    int32_t ComboBox1Index() const override;
    void ClearComboBox2() override;
    void AddComboBox2Item(const std::u16string& item) override;
    void SetComboBox2Index(int32_t index) override;
    int32_t ComboBox2Index() const override;
    void SetEdit1Text(const std::u16string& text) override;
    std::u16string Edit1Text() const override;
    void SetLabelMCaption(const std::u16string& caption) override;
    void RepaintLabelM() override;
    void MoveWindowTo(int32_t left, int32_t top) override;
    int32_t WindowLeft() const override;
    int32_t WindowTop() const override;
    TScreenLayout Screen() const override;
    void CloseWindow() override;

private:
    static LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK GroupBoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR,
                                         DWORD_PTR);
    LRESULT HandleFormMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code);
    void CreateControls();
    void FitComboHeight(Ctl c, int closedHeight, int visibleItems);
    void SetDefaultButton(Ctl c);
    void SyncRadioTabStop();
    HWND FirstFocus() const;
    POINT RestoredTopLeft() const;

    HINSTANCE instance_;
    TForm1* form_ = nullptr;
    HWND window_ = nullptr;
    std::array<HWND, static_cast<int>(Ctl::Count)> controls_{};
    HFONT font_ = nullptr;
    HBRUSH formBrush_ = nullptr;
    HBRUSH memoBrush_ = nullptr;
    HWND savedFocus_ = nullptr;
    bool closed_ = false;
};

// The program's entry, shared by wWinMain and the GUI tests: builds the
// form and its window, runs the dialog and returns the exit code.
int RunK327(HINSTANCE instance, int showCommand);
