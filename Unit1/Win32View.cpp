// The dialog on Win32: one top-level window with two panels, created in
// code from the layout table, scaled to the resolution of the monitor the
// window is on (the manifest declares the program aware of it per monitor).
#include "Unit1/Win32View.h"

#include <commctrl.h>
#include <imm.h>

#include <string_view>

#include "Unit1/DialogText.h"

namespace {

constexpr wchar_t kFormClass[] = L"K327Form";
constexpr wchar_t kPanelClass[] = L"K327Panel";
constexpr UINT_PTR kGroupBoxSubclassId = 1;

// The form's window: fixed single border, system menu and minimise box.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

std::wstring Wide(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}

std::u16string FromWide(std::wstring_view s) {
    return std::u16string(s.begin(), s.end());
}

std::wstring WindowText(HWND h) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    text.resize(static_cast<size_t>(
        GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What only Win32 needs of a control, beside its layout: the window
// style (WS_GROUP starts a group; WS_TABSTOP comes from the layout) and
// whether the input method is off in it.
struct Win32Style {
    Ctl id;
    DWORD style;
    DWORD exStyle;
    bool imeOff;
};

constexpr Win32Style kStyles[] = {
    {Ctl::Panel1, 0, WS_EX_CONTROLPARENT, false},
    {Ctl::GroupBox2, BS_GROUPBOX, WS_EX_CONTROLPARENT, false},
    {Ctl::RadioButton1, BS_AUTORADIOBUTTON | WS_GROUP, 0, false},
    {Ctl::RadioButton2, BS_AUTORADIOBUTTON, 0, false},
    {Ctl::Label1, SS_LEFT | WS_GROUP, 0, false},
    {Ctl::ComboBox1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP, 0, true},
    {Ctl::Label2, SS_LEFT | WS_GROUP, 0, false},
    {Ctl::Edit1, ES_AUTOHSCROLL | WS_GROUP, WS_EX_CLIENTEDGE, true},
    {Ctl::Label3, SS_LEFT | WS_GROUP, 0, false},
    {Ctl::ComboBox2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP, 0, true},
    // No word wrap (ES_AUTOHSCROLL); Enter is not taken (no
    // ES_WANTRETURN), so it reaches the default button.
    {Ctl::Memo1,
     ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL | WS_GROUP,
     WS_EX_CLIENTEDGE, false},
    {Ctl::LabelM, SS_CENTER | SS_NOPREFIX | WS_GROUP, 0, false},
    {Ctl::Panel2, 0, WS_EX_CONTROLPARENT, false},
    {Ctl::Button1, BS_DEFPUSHBUTTON | WS_GROUP, 0, false},
    {Ctl::Button2, BS_PUSHBUTTON | BS_NOTIFY | WS_GROUP, 0, false},
};

// kStyles is indexed by Ctl, as the layout is.
constexpr bool StylesInCtlOrder() {
    if (std::size(kStyles) != k327layout::kControls.size()) return false;
    for (size_t i = 0; i < std::size(kStyles); ++i)
        if (static_cast<size_t>(kStyles[i].id) != i) return false;
    return true;
}
static_assert(StylesInCtlOrder());

const wchar_t* WindowClass(k327layout::Kind kind) {
    using k327layout::Kind;
    switch (kind) {
        case Kind::Panel:
            return kPanelClass;
        case Kind::Label:
            return WC_STATICW;
        case Kind::List:
            return WC_COMBOBOXW;
        case Kind::Edit:
        case Kind::Memo:
            return WC_EDITW;
        case Kind::GroupBox:
        case Kind::RadioButton:
        case Kind::Button:
            break;
    }
    return WC_BUTTONW;
}

// The background of the form, the panels and the group box; it belongs to
// the window classes and so lives as long as the process.
HBRUSH FormBrush() {
    static const HBRUSH brush = CreateSolidBrush(Win32View::kFormColor);
    return brush;
}

// The functions for the resolution per monitor, where the system has them
// (Windows 10 1607 and later); older systems have one resolution for all.
template <class F>
F User32Function(const char* name) {
    FARPROC f = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    // void (*)() converts to any function pointer type without a warning.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(f));
}

int DpiOf(HWND window) {
    static const auto getDpiForWindow =
        User32Function<decltype(&GetDpiForWindow)>("GetDpiForWindow");
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : k327layout::kLayoutDpi;
}

// The window's size for a client area of the layout's size at dpi.
SIZE FrameSize(int dpi) {
    static const auto adjustForDpi =
        User32Function<decltype(&AdjustWindowRectExForDpi)>(
            "AdjustWindowRectExForDpi");
    RECT r{0, 0, k327layout::Scaled(k327layout::kClientWidth, dpi),
           k327layout::Scaled(k327layout::kClientHeight, dpi)};
    if (!adjustForDpi || !adjustForDpi(&r, kFormStyle, FALSE, kFormExStyle,
                                       static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
    return {r.right - r.left, r.bottom - r.top};
}

Win32View* ViewOf(HWND form) {
    return reinterpret_cast<Win32View*>(GetWindowLongPtrW(form, GWLP_USERDATA));
}

// Messages that a container passes on to the form: notifications and
// colour requests of its children, and the dialog requests that the
// edit and button controls send to their parent.
bool ForwardedToForm(UINT msg) {
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case DM_GETDEFID:
        case WM_CLOSE:
            return true;
        default:
            return false;
    }
}

bool RegisterClasses(HINSTANCE instance, HICON icon, WNDPROC formProc,
                     WNDPROC panelProc) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = formProc;
    form.hInstance = instance;
    form.hIcon = icon;
    form.hIconSm = icon;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = FormBrush();
    form.lpszClassName = kFormClass;

    WNDCLASSEXW panel = form;
    panel.lpfnWndProc = panelProc;
    panel.hIcon = panel.hIconSm = nullptr;
    panel.lpszClassName = kPanelClass;

    // The classes outlive one view: the GUI tests create several.
    auto ok = [](const WNDCLASSEXW& wc) {
        return RegisterClassExW(&wc) != 0 ||
               GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    };
    return ok(form) && ok(panel);
}

}  // namespace

Win32View::Win32View(HINSTANCE instance) : instance_(instance), form_(*this) {
    formBrush_ = FormBrush();
    memoBrush_ = CreateSolidBrush(kMemoColor);
}

Win32View::~Win32View() {
    if (window_ && IsWindow(window_)) {
        closed_ = true;  // no close handler from a destructor
        DestroyWindow(window_);
    }
    DeleteObject(font_);
    DeleteObject(memoBrush_);
}

bool Win32View::Create() {
    HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
    if (!RegisterClasses(instance_, icon, &FormProc, &PanelProc)) return false;

    const SIZE frame = FrameSize(k327layout::kLayoutDpi);
    window_ = CreateWindowExW(kFormExStyle, kFormClass,
                              Wide(k327text::kTitle).c_str(), kFormStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy,
                              nullptr, nullptr, instance_, this);
    if (!window_) return false;
    CreateControls();
    // The monitor's resolution is known once the window is on it.
    ScaleTo(DpiOf(window_));
    return true;
}

// Font, control rectangles and window size for dpi; the window keeps its
// top left corner unless a new one is given.
void Win32View::ScaleTo(int dpi, const RECT* suggested) {
    dpi_ = dpi;
    LOGFONTW lf{};
    // The character height, without internal leading.
    lf.lfHeight = -Px(k327layout::kFontHeight);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, Wide(k327layout::kFontFace).c_str(), LF_FACESIZE);
    HFONT old = font_;
    font_ = CreateFontIndirectW(&lf);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    for (const k327layout::TControl& c : k327layout::kControls) {
        HWND h = Control(c.id);
        if (!h) continue;
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SetWindowPos(h, nullptr, Px(c.x), Px(c.y), Px(c.w), Px(c.h),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FitComboHeight(Ctl::ComboBox1, static_cast<int>(k327text::kShapes.size()));
    FitComboHeight(Ctl::ComboBox2, 8);
    if (old) DeleteObject(old);

    const SIZE frame = FrameSize(dpi);
    RECT now{};
    GetWindowRect(window_, &now);
    const POINT at = suggested ? POINT{suggested->left, suggested->top}
                               : POINT{now.left, now.top};
    SetWindowPos(window_, nullptr, at.x, at.y, frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A frame drawn otherwise than the system computed it beforehand (by
    // a window manager, say) must not cut the client area.
    RECT client{};
    GetClientRect(window_, &client);
    const int dx = Px(k327layout::kClientWidth) - client.right;
    const int dy = Px(k327layout::kClientHeight) - client.bottom;
    if (dx != 0 || dy != 0)
        SetWindowPos(window_, nullptr, 0, 0, frame.cx + dx, frame.cy + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32View::CreateControls() {
    for (const k327layout::TControl& c : k327layout::kControls) {
        const Win32Style& w = kStyles[static_cast<size_t>(c.id)];
        const DWORD style =
            WS_CHILD | WS_VISIBLE | w.style | (c.tabStop ? WS_TABSTOP : 0);
        HWND parent = c.parent == Ctl::Count ? window_ : Control(c.parent);
        HWND h = CreateWindowExW(
            w.exStyle, WindowClass(c.kind), Wide(c.caption).c_str(), style, c.x,
            c.y, c.w, c.h, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(CtlId(c.id))),
            instance_, nullptr);
        controls_[static_cast<int>(c.id)] = h;
        if (!h) continue;
        if (w.imeOff) ImmAssociateContextEx(h, nullptr, 0);
    }
    SyncRadioTabStop();
    // A group box does not pass its children's messages on by itself.
    SetWindowSubclass(Control(Ctl::GroupBox2), &GroupBoxProc,
                      kGroupBoxSubclassId, 0);

    HWND shapes = Control(Ctl::ComboBox1);
    for (std::u16string_view s : k327text::kShapes)
        SendMessageW(shapes, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Wide(s).c_str()));

    SendMessageW(Control(Ctl::Edit1), EM_SETLIMITTEXT, 16, 0);

    std::wstring memo;
    for (std::u16string_view line : k327text::kMemo1Lines) {
        if (!memo.empty()) memo += L"\r\n";
        memo += Wide(line);
    }
    SetWindowTextW(Control(Ctl::Memo1), memo.c_str());
}

// A drop-down list's window height is that of the open list; its closed
// height, the layout's, follows from the height of the selection field,
// measured once the list has its window height.
void Win32View::FitComboHeight(Ctl c, int visibleItems) {
    const k327layout::TControl& layout = k327layout::Layout(c);
    const int closedHeight = Px(layout.h);
    HWND h = Control(c);
    const auto place = [&] {
        const int item =
            static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT, 0, 0));
        SetWindowPos(h, nullptr, Px(layout.x), Px(layout.y), Px(layout.w),
                     closedHeight + visibleItems * item + 2,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place();
    const auto closed = [h] {
        RECT r{};
        GetWindowRect(h, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    int field =
        static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT, (WPARAM)-1, 0));
    if (field <= 0) return;
    // Corrected by what is measured, not read back: some systems report
    // the field's height otherwise than they take it.
    for (int tries = 0; tries < 3 && closed() != closedHeight; ++tries) {
        field += closedHeight - closed();
        SendMessageW(h, CB_SETITEMHEIGHT, (WPARAM)-1, field);
        place();
    }
}

void Win32View::Show(int showCommand) {
    form_.FormShow();
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(FirstFocus());
}

HWND Win32View::FirstFocus() const {
    return RadioButton2Checked() ? Control(Ctl::RadioButton2)
                                 : Control(Ctl::RadioButton1);
}

bool Win32View::PreTranslate(MSG& msg) {
    if (!window_ || !IsWindow(window_)) return false;
    if (msg.hwnd != window_ && !IsChild(window_, msg.hwnd)) return false;
    // Alt+letter accelerators of the captions.
    if (msg.message == WM_SYSKEYDOWN && (msg.lParam & (1 << 29))) {
        switch (msg.wParam) {
            case 'Y':
                SendMessageW(Control(Ctl::Button1), BM_CLICK, 0, 0);
                return true;
            case 'N':
                SendMessageW(Control(Ctl::Button2), BM_CLICK, 0, 0);
                return true;
            case 'S':
                SetFocus(FirstFocus());
                return true;
            default:
                break;
        }
    }
    // The read-only memo takes every key as a multi-line edit box does;
    // Enter and Esc go to the buttons instead.
    if (msg.message == WM_KEYDOWN && msg.hwnd == Control(Ctl::Memo1) &&
        (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        Ctl button = msg.wParam == VK_RETURN ? Ctl::Button1 : Ctl::Button2;
        SendMessageW(Control(button), BM_CLICK, 0, 0);
        return true;
    }
    // Tab too: the memo would hand it to its panel, which is no dialog
    // and would keep the focus in the memo. Shift goes back, as anywhere.
    if (msg.message == WM_KEYDOWN && msg.hwnd == Control(Ctl::Memo1) &&
        msg.wParam == VK_TAB) {
        const bool back = GetKeyState(VK_SHIFT) < 0;
        SetFocus(GetNextDlgTabItem(window_, Control(Ctl::Memo1), back));
        return true;
    }
    return IsDialogMessageW(window_, &msg) != FALSE;
}

int Win32View::RunMessageLoop(Win32View& view) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (view.PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

LRESULT CALLBACK Win32View::FormProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* created = static_cast<Win32View*>(cs->lpCreateParams);
        created->window_ = h;
        SetWindowLongPtrW(h, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(created));
    }
    Win32View* view = ViewOf(h);
    return view ? view->HandleFormMessage(msg, wp, lp)
                : DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK Win32View::PanelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (ForwardedToForm(msg))
        return SendMessageW(GetAncestor(h, GA_ROOT), msg, wp, lp);
    return DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK Win32View::GroupBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp,
                                         UINT_PTR, DWORD_PTR) {
    if (ForwardedToForm(msg) && msg != WM_CLOSE)
        return SendMessageW(GetAncestor(h, GA_ROOT), msg, wp, lp);
    if (msg == WM_ERASEBKGND) {
        // The group box paints only its frame; its inside is ours.
        RECT r;
        GetClientRect(h, &r);
        if (Win32View* view = ViewOf(GetAncestor(h, GA_ROOT)))
            FillRect(reinterpret_cast<HDC>(wp), &r, view->formBrush_);
        return 1;
    }
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(h, &GroupBoxProc, kGroupBoxSubclassId);
    return DefSubclassProc(h, msg, wp, lp);
}

LRESULT Win32View::HandleFormMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case DM_GETDEFID: {
            // The focused push button takes Enter; otherwise OK does.
            Ctl def = GetFocus() == Control(Ctl::Button2) ? Ctl::Button2
                                                          : Ctl::Button1;
            return MAKELRESULT(CtlId(def), DC_HASDEFID);
        }
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            bool memo = reinterpret_cast<HWND>(lp) == Control(Ctl::Memo1);
            SetBkColor(dc, memo ? kMemoColor : kFormColor);
            return reinterpret_cast<LRESULT>(memo ? memoBrush_ : formBrush_);
        }
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(formBrush_);
        case WM_DPICHANGED:
            // Moved to a monitor of another resolution: the new one is in
            // wp, the window's new place in lp.
            ScaleTo(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_ACTIVATE:
            // Keep the focused control across deactivation, as a dialog
            // does.
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(window_, focus)) savedFocus_ = focus;
            } else {
                HWND focus = savedFocus_ && IsWindow(savedFocus_)
                                 ? savedFocus_
                                 : FirstFocus();
                SetFocus(focus);
            }
            return 0;
        case WM_CLOSE:
            // Whatever closed the window: buttons, Esc, close box, Alt+F4.
            if (!closed_) {
                closed_ = true;
                form_.FormClose();
            }
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND h = window_;
            SetWindowLongPtrW(h, GWLP_USERDATA, 0);
            window_ = nullptr;
            controls_.fill(nullptr);
            return DefWindowProcW(h, msg, wp, lp);
        }
        default:
            return DefWindowProcW(window_, msg, wp, lp);
    }
}

void Win32View::OnCommand(int id, int code) {
    if (closed_) return;
    switch (id) {
        case CtlId(Ctl::Button1):
        case IDOK:
            if (code == BN_CLICKED) form_.Button1Click();
            return;
        case CtlId(Ctl::Button2):
        case IDCANCEL:
            if (code == BN_CLICKED)
                form_.Button2Click();
            else if (code == BN_SETFOCUS)
                SetDefaultButton(Ctl::Button2);
            else if (code == BN_KILLFOCUS)
                SetDefaultButton(Ctl::Button1);
            return;
        case CtlId(Ctl::RadioButton1):
        case CtlId(Ctl::RadioButton2):
            if (code == BN_CLICKED) SyncRadioTabStop();
            return;
        default:
            return;
    }
}

// Shows which push button Enter presses: Cancel while it has the focus.
void Win32View::SetDefaultButton(Ctl c) {
    Ctl other = c == Ctl::Button1 ? Ctl::Button2 : Ctl::Button1;
    SendMessageW(Control(c), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendMessageW(Control(other), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// Tab enters the radio group at its checked button, as in a dialog.
void Win32View::SyncRadioTabStop() {
    bool second = RadioButton2Checked();
    auto setTabStop = [](HWND h, bool on) {
        LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
        style = on ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongPtrW(h, GWL_STYLE, style);
    };
    setTabStop(Control(Ctl::RadioButton1), !second);
    setTabStop(Control(Ctl::RadioButton2), second);
}

void Win32View::CheckRadioButton(int which) {
    SendMessageW(Control(Ctl::RadioButton1), BM_SETCHECK,
                 which == 2 ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageW(Control(Ctl::RadioButton2), BM_SETCHECK,
                 which == 2 ? BST_CHECKED : BST_UNCHECKED, 0);
    SyncRadioTabStop();
}

bool Win32View::RadioButton2Checked() const {
    return SendMessageW(Control(Ctl::RadioButton2), BM_GETCHECK, 0, 0) ==
           BST_CHECKED;
}

namespace {

void SelectIndex(HWND combo, int32_t index) {
    auto count = static_cast<int32_t>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // An index outside the list leaves it without a selection.
    WPARAM sel = index >= 0 && index < count ? static_cast<WPARAM>(index)
                                             : static_cast<WPARAM>(-1);
    SendMessageW(combo, CB_SETCURSEL, sel, 0);
}

int32_t SelectedIndex(HWND combo) {
    LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return sel == CB_ERR ? -1 : static_cast<int32_t>(sel);
}

}  // namespace

void Win32View::SetComboBox1Index(int32_t index) {
    SelectIndex(Control(Ctl::ComboBox1), index);
}

int32_t Win32View::ComboBox1Index() const {
    return SelectedIndex(Control(Ctl::ComboBox1));
}

void Win32View::ClearComboBox2() {
    SendMessageW(Control(Ctl::ComboBox2), CB_SETCURSEL, (WPARAM)-1, 0);
    SendMessageW(Control(Ctl::ComboBox2), CB_RESETCONTENT, 0, 0);
}

void Win32View::AddComboBox2Item(const std::u16string& item) {
    SendMessageW(Control(Ctl::ComboBox2), CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

void Win32View::SetComboBox2Index(int32_t index) {
    SelectIndex(Control(Ctl::ComboBox2), index);
}

int32_t Win32View::ComboBox2Index() const {
    return SelectedIndex(Control(Ctl::ComboBox2));
}

void Win32View::SetEdit1Text(const std::u16string& text) {
    SetWindowTextW(Control(Ctl::Edit1), Wide(text).c_str());
}

std::u16string Win32View::Edit1Text() const {
    return FromWide(WindowText(Control(Ctl::Edit1)));
}

void Win32View::SetLabelMCaption(const std::u16string& caption) {
    SetWindowTextW(Control(Ctl::LabelM), Wide(caption).c_str());
}

void Win32View::RepaintLabelM() {
    HWND label = Control(Ctl::LabelM);
    RedrawWindow(label, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Win32View::MoveWindowTo(int32_t left, int32_t top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the window is when restored: while it is minimised (or
// maximised) its rectangle is not the one to remember.
POINT Win32View::RestoredTopLeft() const {
    RECT r{};
    GetWindowRect(window_, &r);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if ((!IsIconic(window_) && !IsZoomed(window_)) ||
        !GetWindowPlacement(window_, &wp))
        return {r.left, r.top};
    // The restored rectangle is in workspace coordinates: relative to the
    // work area of its monitor, which a task bar may shift.
    POINT p{wp.rcNormalPosition.left, wp.rcNormalPosition.top};
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR m =
        MonitorFromRect(&wp.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY);
    if (GetMonitorInfoW(m, &mi)) {
        p.x += mi.rcWork.left - mi.rcMonitor.left;
        p.y += mi.rcWork.top - mi.rcMonitor.top;
    }
    return p;
}

int32_t Win32View::WindowLeft() const { return RestoredTopLeft().x; }

int32_t Win32View::WindowTop() const { return RestoredTopLeft().y; }

namespace {

TScreenRect ScreenRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(monitor, &mi))
        reinterpret_cast<std::vector<TScreenRect>*>(list)->push_back(
            ScreenRect(mi.rcWork));
    return TRUE;
}

}  // namespace

TScreenLayout Win32View::Screen() const {
    TScreenLayout s;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea,
                        reinterpret_cast<LPARAM>(&s.workAreas));
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY),
                        &mi))
        s.primaryWorkArea = ScreenRect(mi.rcWork);
    RECT frame{};
    GetWindowRect(window_, &frame);
    POINT client{0, 0};
    ClientToScreen(window_, &client);
    s.windowWidth = frame.right - frame.left;
    s.windowHeight = frame.bottom - frame.top;
    s.titleBarHeight = client.y - frame.top;
    return s;
}

void Win32View::CloseWindow() {
    if (window_) SendMessageW(window_, WM_CLOSE, 0, 0);
}

int RunK327(HINSTANCE instance, int showCommand) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    Win32View view(instance);
    if (view.Create()) {
        view.Show(showCommand);
        Win32View::RunMessageLoop(view);
    }
    return 0;
}
