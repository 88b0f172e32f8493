// The tool's dialog as a plain Win32 Unicode window, built in code.
// It shows the form logic of TForm1 and forwards the two buttons to it.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "Unit1/DialogLayout.h"
#include "Unit1/Form.h"

using k327layout::Ctl;

// Window identifier of a control (its GetDlgCtrlID).
constexpr int CtlId(Ctl c) { return 1000 + static_cast<int>(c); }

class Win32View final : public TFormView {
public:
    static constexpr COLORREF kFormColor =
        RGB(k327layout::kFormColour.r, k327layout::kFormColour.g,
            k327layout::kFormColour.b);
    static constexpr COLORREF kMemoColor =
        RGB(k327layout::kMemoColour.r, k327layout::kMemoColour.g,
            k327layout::kMemoColour.b);

    explicit Win32View(HINSTANCE instance);
    ~Win32View() override;
    Win32View(const Win32View&) = delete;
    Win32View& operator=(const Win32View&) = delete;

    // The form logic behind the window; the view owns it, so that the
    // form's reference to its view can never outlive the view.
    TForm1& Form() { return form_; }

    // Creates the hidden window and its controls; false when the system
    // refuses.
    bool Create();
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
    void ScaleTo(int dpi, const RECT* suggested = nullptr);
    // A length of the layout in the window's pixels.
    int Px(int layoutPixels) const {
        return k327layout::Scaled(layoutPixels, dpi_);
    }
    void FitComboHeight(Ctl c, int visibleItems);
    void SetDefaultButton(Ctl c);
    void SyncRadioTabStop();
    HWND FirstFocus() const;
    POINT RestoredTopLeft() const;

    HINSTANCE instance_;
    TForm1 form_;
    HWND window_ = nullptr;
    std::array<HWND, static_cast<int>(Ctl::Count)> controls_{};
    int dpi_ = k327layout::kLayoutDpi;  // the resolution laid out for
    HFONT font_ = nullptr;
    HBRUSH formBrush_ = nullptr;
    HBRUSH memoBrush_ = nullptr;
    HWND savedFocus_ = nullptr;
    bool closed_ = false;
};

// The program's entry, shared by wWinMain and the GUI tests: builds the
// form and its window, runs the dialog and returns the exit code.
int RunK327(HINSTANCE instance, int showCommand);
