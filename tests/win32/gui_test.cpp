// Drives the real Win32 dialog in-process with window messages: layout,
// keyboard, and what OK, Cancel and the other ways of closing write.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <imm.h>  // after windows.h
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Unit1/Win32View.h"
#include "tests/DialogExpected.h"

namespace fs = std::filesystem;

namespace {

COLORREF Rgb(expected::Rgb c) { return RGB(c.r, c.g, c.b); }

// A Unix path of the build tree as Wine sees it (drive Z: is the root).
std::wstring WinePath(std::string_view unixPath) {
    std::wstring p = L"Z:";
    for (char c : unixPath) p += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return p;
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::wstring TextOf(HWND h) {
    std::wstring s(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    s.resize(static_cast<size_t>(
        GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

std::wstring ClassOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::wstring ComboItem(HWND combo, int i) {
    auto len = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
    if (len == CB_ERR) return L"<none>";
    std::wstring s(static_cast<size_t>(len) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(len));
    return s;
}

COLORREF BrushColor(LRESULT brush) {
    LOGBRUSH lb{};
    GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
    return lb.lbColor;
}

// The host's file: the current layer group 2 and layer 5, colour 3,
// widths allowed; three texts (two at one base point) and a dimension.
const std::string kExchange =
    "\xEF\xBB\xBF"
    "lg2\r\nly5\r\nlc3\r\nlt2\r\nlw1\r\n"
    "ch 10 20 1 0 \"\xE6\x96\x87\xE5\xAD\x97\r\n"  // 文字
    "ch 10 20 1 0 \"\xE9\x87\x8D\xE8\xA4\x87\r\n"  // 重複
    "ch 30.5 -4 1 0 \"B\r\n"
    "msg\r\n0 0 100 0\r\ncs 50 5 1 0 \"100\r\n#\r\n";

const std::string kBom = "\xEF\xBB\xBF";

std::string Lines(std::initializer_list<const char*> lines) {
    std::string s = kBom;
    for (const char* l : lines) (s += l) += "\r\n";
    return s;
}

// The helpers are public so that the tables of cases below can call them.
class GuiTest : public testing::Test {
public:
    void SetUp() override {
        const auto* info =
            testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(WinePath(K327_GUI_WORK_DIR)) / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(Exchange(), kExchange);
    }

    void TearDown() override {
        view_.reset();
        Pump();
    }

    fs::path Exchange() const { return dir_ / "JWC_TEMP.TXT"; }
    fs::path Settings() const { return dir_ / "k327.dat"; }

    void Start() {
        view_ = std::make_unique<Win32View>(GetModuleHandleW(nullptr));
        view_->Form().SetExecutablePath((dir_ / "k327.exe").u16string());
        ASSERT_TRUE(view_->Create());
        view_->Show(SW_SHOWNORMAL);
        Pump();
    }

    HWND Form() const { return view_->Window(); }
    HWND C(Ctl c) const { return view_->Control(c); }
    bool Open() const { return Form() && IsWindow(Form()); }

    // Processes what is queued, through the dialog's own key handling.
    void Pump() {
        for (int idle = 0; idle < 3;) {
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ++idle;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            idle = 0;
            if (msg.message == WM_QUIT) continue;
            if (view_ && view_->PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    HWND Focus() const {
        HWND f = GetFocus();
        return f ? f : Form();
    }

    // A key pressed while `target` (default: the focused window) has the
    // keyboard focus; alt sets the context bit of a system key.
    void Key(UINT vk, bool alt = false, HWND target = nullptr) {
        if (target) SetFocus(target);
        HWND to = target ? target : Focus();
        LPARAM lp = 1 | (alt ? (1 << 29) : 0);
        PostMessageW(to, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp);
        PostMessageW(to, alt ? WM_SYSKEYUP : WM_KEYUP, vk,
                     lp | (1u << 30) | (1u << 31));
        Pump();
    }

    void Click(Ctl c) {
        SendMessageW(C(c), BM_CLICK, 0, 0);
        Pump();
    }

    fs::path dir_;
    std::unique_ptr<Win32View> view_;
};

// The answer with points, the defaults' colour ("現在線色": the host's 3).
const std::string kPointAnswer =
    Lines({"lg2", "ly5", "lc3", "pn3", "lt1", "lw0", "pt 10 20", "pt 30.5 -4",
           "pt 50 5"});

TEST_F(GuiTest, WindowHasTheFixedFrameTitleAndClientArea) {
    Start();
    EXPECT_EQ(TextOf(Form()), L"k327－文字の基点位置に点を作図");
    RECT client{};
    GetClientRect(Form(), &client);
    EXPECT_EQ(client.right, expected::kClientWidth);
    EXPECT_EQ(client.bottom, expected::kClientHeight);
    auto style = GetWindowLongPtrW(Form(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // not resizable
    RECT frame{};
    GetWindowRect(Form(), &frame);
    EXPECT_EQ(frame.left, 50);  // no settings file: the default position
    EXPECT_EQ(frame.top, 50);
}

TEST_F(GuiTest, EveryControlHasItsClassCaptionPlaceAndStyle) {
    Start();
    // Win32's own part; the place comes from the views' common expectation.
    struct Win32Expected {
        std::string_view name;
        Ctl id;
        const wchar_t* cls;
        const wchar_t* caption;  // nullptr: not checked
        int type;          // the style's low four bits (control type); -1: any
        LONG_PTR on, off;  // style bits that must be set, must be clear
    };
    const Win32Expected win32[] = {
        {"Panel1", Ctl::Panel1, L"K327Panel", L"", -1, 0, 0},
        {"Panel2", Ctl::Panel2, L"K327Panel", L"", -1, 0, 0},
        {"Button1", Ctl::Button1, L"Button", L"ＯＫ (&Y)", BS_DEFPUSHBUTTON,
         WS_TABSTOP, 0},
        {"Button2", Ctl::Button2, L"Button", L"キャンセル (&N)", BS_PUSHBUTTON,
         WS_TABSTOP, 0},
        {"LabelM", Ctl::LabelM, L"Static", nullptr, SS_CENTER, 0, WS_TABSTOP},
        {"Label3", Ctl::Label3, L"Static", L"線色", SS_LEFT, 0, WS_TABSTOP},
        {"Memo1", Ctl::Memo1, L"Edit", nullptr, -1,
         ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOHSCROLL,
         WS_TABSTOP | ES_WANTRETURN},
        {"GroupBox2", Ctl::GroupBox2, L"Button", L"作図タイプ(&S)", BS_GROUPBOX,
         0, WS_TABSTOP},
        {"RadioButton1", Ctl::RadioButton1, L"Button", L"点",
         BS_AUTORADIOBUTTON, WS_GROUP, 0},
        {"RadioButton2", Ctl::RadioButton2, L"Button", L"点マーカー",
         BS_AUTORADIOBUTTON, 0, WS_GROUP},
        {"Label1", Ctl::Label1, L"Static", L"種類：", SS_LEFT, 0, WS_TABSTOP},
        {"ComboBox1", Ctl::ComboBox1, L"ComboBox", nullptr, CBS_DROPDOWNLIST,
         WS_TABSTOP, CBS_SORT},
        {"Label2", Ctl::Label2, L"Static", L"倍率：", SS_LEFT, 0, WS_TABSTOP},
        {"Edit1", Ctl::Edit1, L"Edit", nullptr, -1, WS_TABSTOP,
         ES_MULTILINE | ES_READONLY},
        {"ComboBox2", Ctl::ComboBox2, L"ComboBox", nullptr, CBS_DROPDOWNLIST,
         WS_TABSTOP, CBS_SORT},
    };
    ASSERT_EQ(std::size(win32), std::size(expected::kControls));
    for (const expected::Control& e : expected::kControls) {
        SCOPED_TRACE(e.name);
        const Win32Expected* found = nullptr;
        for (const Win32Expected& w : win32)
            if (w.name == e.name) found = &w;
        ASSERT_NE(found, nullptr);
        const Win32Expected& s = *found;
        HWND h = C(s.id);
        ASSERT_TRUE(IsWindow(h));
        HWND parent = Form();
        for (const Win32Expected& w : win32)
            if (w.name == e.parent) parent = C(w.id);
        EXPECT_EQ(GetParent(h), parent);
        EXPECT_EQ(_wcsicmp(ClassOf(h).c_str(), s.cls), 0) << ClassOf(h).c_str();
        if (s.caption) {
            EXPECT_EQ(TextOf(h), s.caption);
        }
        RECT r{};
        GetWindowRect(h, &r);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, e.x);
        EXPECT_EQ(r.top, e.y);
        EXPECT_EQ(r.right - r.left, e.w);
        EXPECT_EQ(r.bottom - r.top, e.h);
        auto style = GetWindowLongPtrW(h, GWL_STYLE);
        EXPECT_TRUE(style & WS_VISIBLE);
        if (s.type >= 0) {
            EXPECT_EQ(style & 0x0F, s.type);
        }
        EXPECT_EQ(style & s.on, s.on);
        EXPECT_EQ(style & s.off, 0);

        if (e.parent.empty()) continue;  // panels show no text
        LOGFONTW lf{};
        auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
        ASSERT_TRUE(font);
        GetObjectW(font, sizeof lf, &lf);
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        EXPECT_EQ(lf.lfHeight, -13);
    }
}

TEST_F(GuiTest, ListsMemoAndLabelsHoldTheirTexts) {
    Start();
    const wchar_t* shapes[] = {L"＊", L"○", L"・", L"＋", L"□", L"△", L"×"};
    HWND c1 = C(Ctl::ComboBox1);
    ASSERT_EQ(SendMessageW(c1, CB_GETCOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ComboItem(c1, i), shapes[i]);

    HWND c2 = C(Ctl::ComboBox2);
    ASSERT_EQ(SendMessageW(c2, CB_GETCOUNT, 0, 0), 266);
    EXPECT_EQ(ComboItem(c2, 0), L"現在線色");
    EXPECT_EQ(ComboItem(c2, 1), L"線色1");
    EXPECT_EQ(ComboItem(c2, 9), L"線色9");
    EXPECT_EQ(ComboItem(c2, 10), L"SXF-1");
    EXPECT_EQ(ComboItem(c2, 265), L"SXF-256");

    const wchar_t* memo[] = {L"○現在のレイヤ",
                             L"（書込みレイヤ）に",
                             L"　作図します",
                             L"○選択した文字、",
                             L"　寸法図形の寸法文字",
                             L"　の基点に点/点マーカを",
                             L"　作図します",
                             L"○寸法図形の寸法文字",
                             L"　の基点は左下固定と",
                             L"　なるようです",
                             L"　",
                             L"◆ブロック図形内のもの",
                             L"　は処理出来ませんので",
                             L"　御注意下さい。",
                             L"　ブロック編集内で行う",
                             L"　場合には、本ソフトを",
                             L"　Jw_cadのインストール・",
                             L"　フォルダに配置して",
                             L"　実行を行う必要がある",
                             L"　場合があります。"};
    std::wstring joined;
    for (const wchar_t* line : memo)
        (joined += joined.empty() ? L"" : L"\r\n") += line;
    EXPECT_EQ(TextOf(C(Ctl::Memo1)), joined);

    // The show handler's defaults and counts (3 texts, 1 dimension).
    EXPECT_EQ(TextOf(C(Ctl::LabelM)), L"文字：3寸法図形：1");
    EXPECT_EQ(SendMessageW(C(Ctl::RadioButton1), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    EXPECT_EQ(SendMessageW(c1, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(c2, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(C(Ctl::Edit1)), L"1");
}

TEST_F(GuiTest, ColoursFontLimitAndInputMethod) {
    Start();
    HDC dc = GetDC(Form());
    auto colourFor = [&](Ctl c) {
        return BrushColor(SendMessageW(GetParent(C(c)), WM_CTLCOLORSTATIC,
                                       reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(C(c))));
    };
    EXPECT_EQ(colourFor(Ctl::Memo1), Rgb(expected::kMemoColour));
    EXPECT_EQ(colourFor(Ctl::Label1), Rgb(expected::kFormColour));
    EXPECT_EQ(colourFor(Ctl::RadioButton1), Rgb(expected::kFormColour));
    EXPECT_EQ(BrushColor(GetClassLongPtrW(C(Ctl::Panel1), GCLP_HBRBACKGROUND)),
              Rgb(expected::kFormColour));
    // What is on the screen: the panel between the group box and the memo,
    // and the memo right of a short line.
    UpdateWindow(Form());
    EXPECT_EQ(GetPixel(dc, 264, 60), Rgb(expected::kFormColour));
    EXPECT_EQ(GetPixel(dc, 272 + 150, 8 + 5), Rgb(expected::kMemoColour));
    ReleaseDC(Form(), dc);

    EXPECT_EQ(SendMessageW(C(Ctl::Edit1), EM_GETLIMITTEXT, 0, 0), 16);
    SetFocus(C(Ctl::Edit1));
    SendMessageW(C(Ctl::Edit1), EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"12345678901234567890"))
        PostMessageW(C(Ctl::Edit1), WM_CHAR, ch, 1);
    Pump();
    EXPECT_EQ(TextOf(C(Ctl::Edit1)), L"1234567890123456");

    for (Ctl c : {Ctl::ComboBox1, Ctl::ComboBox2, Ctl::Edit1}) {
        HIMC imc = ImmGetContext(C(c));
        EXPECT_EQ(imc, nullptr) << static_cast<int>(c);
        if (imc) ImmReleaseContext(C(c), imc);
    }
}

TEST_F(GuiTest, TabVisitsTheControlsInOrderAndSkipsTheMemo) {
    // With "点" checked and then with "点マーカー" checked (settings line 3):
    // Tab enters the radio group at the checked button.
    for (bool marker : {false, true}) {
        SCOPED_TRACE(marker);
        if (marker) WriteBytes(Settings(), "50\n50\n1\n0\n1\n0\n");
        Start();
        Ctl radio = marker ? Ctl::RadioButton2 : Ctl::RadioButton1;
        EXPECT_EQ(GetFocus(), C(radio));
        for (Ctl next : {Ctl::ComboBox1, Ctl::Edit1, Ctl::ComboBox2,
                         Ctl::Button1, Ctl::Button2, radio}) {
            Key(VK_TAB);
            EXPECT_EQ(GetFocus(), C(next)) << static_cast<int>(next);
        }
        // Alt+S moves into the group from anywhere.
        SetFocus(C(Ctl::Button1));
        Key('S', true);
        EXPECT_EQ(GetFocus(), C(radio));
        view_.reset();
        Pump();
    }
}

TEST_F(GuiTest, TabAndShiftTabLeaveTheMemo) {
    // The memo, focused by a click, sits between the colour list and OK in
    // the Tab order; Ctrl does not change where Tab goes.
    const struct {
        const char* name;
        bool shift, ctrl;
        Ctl expect;
    } cases[] = {
        {"Tab", false, false, Ctl::Button1},
        {"Shift+Tab", true, false, Ctl::ComboBox2},
        {"Ctrl+Tab", false, true, Ctl::Button1},
        {"Ctrl+Shift+Tab", true, true, Ctl::ComboBox2},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        Key(VK_TAB, false, C(Ctl::Memo1));
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(GetFocus(), C(c.expect));
        EXPECT_TRUE(Open());
    }
    // Nothing was typed into the memo on the way.
    EXPECT_EQ(TextOf(C(Ctl::Memo1)).find(L'\t'), std::wstring::npos);
}

TEST_F(GuiTest, EnterAltYAndOkRunThePlacementAndSaveTheSettings) {
    struct Case {
        const char* name;
        void (*act)(GuiTest&);
    };
    const Case cases[] = {
        {"Enter on the radio button", [](GuiTest& t) { t.Key(VK_RETURN); }},
        {"Enter in the memo",
         [](GuiTest& t) { t.Key(VK_RETURN, false, t.C(Ctl::Memo1)); }},
        {"Enter in the scale box",
         [](GuiTest& t) { t.Key(VK_RETURN, false, t.C(Ctl::Edit1)); }},
        {"Alt+Y", [](GuiTest& t) { t.Key('Y', true); }},
        {"OK clicked", [](GuiTest& t) { t.Click(Ctl::Button1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Exchange(), kExchange);
        fs::remove(Settings());
        Start();
        c.act(*this);
        EXPECT_FALSE(Open());
        EXPECT_EQ(ReadBytes(Exchange()), kPointAnswer);
        EXPECT_EQ(ReadBytes(Settings()),
                  Lines({"50", "50", "0", "0", "1", "0"}));
        view_.reset();
    }
}

TEST_F(GuiTest, EscCancelAndTheCloseBoxWriteNothing) {
    struct Case {
        const char* name;
        void (*act)(GuiTest&);
    };
    const Case cases[] = {
        {"Esc", [](GuiTest& t) { t.Key(VK_ESCAPE); }},
        {"Esc in the memo",
         [](GuiTest& t) { t.Key(VK_ESCAPE, false, t.C(Ctl::Memo1)); }},
        {"Esc in a list",
         [](GuiTest& t) { t.Key(VK_ESCAPE, false, t.C(Ctl::ComboBox2)); }},
        {"Cancel clicked", [](GuiTest& t) { t.Click(Ctl::Button2); }},
        {"Enter on Cancel",
         [](GuiTest& t) { t.Key(VK_RETURN, false, t.C(Ctl::Button2)); }},
        {"Alt+N", [](GuiTest& t) { t.Key('N', true); }},
        {"close box",
         [](GuiTest& t) {
             PostMessageW(t.Form(), WM_SYSCOMMAND, SC_CLOSE, 0);
             t.Pump();
         }},
        {"Alt+F4", [](GuiTest& t) { t.Key(VK_F4, true, t.Form()); }},
    };
    // A settings file with choices of its own: it must stay as it is.
    const std::string settings = "120\r\n80\r\n1\r\n3\r\n2\r\n5\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Exchange(), kExchange);
        WriteBytes(Settings(), settings);
        Start();
        // Changed choices are forgotten.
        Click(Ctl::RadioButton1);
        SendMessageW(C(Ctl::ComboBox2), CB_SETCURSEL, 20, 0);
        c.act(*this);
        EXPECT_FALSE(Open());
        EXPECT_EQ(ReadBytes(Exchange()), kExchange);
        EXPECT_EQ(ReadBytes(Settings()), settings);
        view_.reset();
    }
}

TEST_F(GuiTest, ChoicesReachTheRunAndTheSettings) {
    Start();
    Click(Ctl::RadioButton2);
    EXPECT_EQ(SendMessageW(C(Ctl::RadioButton1), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    SendMessageW(C(Ctl::ComboBox1), CB_SETCURSEL, 2, 0);  // "・": code -3
    SetWindowTextW(C(Ctl::Edit1), L" 2.5");
    SendMessageW(C(Ctl::ComboBox2), CB_SETCURSEL, 12, 0);  // SXF-3: 103
    // A window moved by the user is remembered.
    SetWindowPos(Form(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    Key(VK_RETURN);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ReadBytes(Exchange()),
              Lines({"lg2", "ly5", "lc103", "pn103", "lt1", "lw0",
                     "pt 10 20 2.5 0 -3", "pt 30.5 -4 2.5 0 -3",
                     "pt 50 5 2.5 0 -3"}));
    EXPECT_EQ(ReadBytes(Settings()),
              Lines({"200", "150", "1", "2", "2.5", "12"}));
}

TEST_F(GuiTest, SettingsFillTheDialogAndUnselectedListsPassThrough) {
    // Marker chosen, a shape index beyond the list, scale 0, colour 300.
    WriteBytes(Settings(), "130\n90\n1\n9\n0\n300\n");
    Start();
    RECT frame{};
    GetWindowRect(Form(), &frame);
    EXPECT_EQ(frame.left, 130);
    EXPECT_EQ(frame.top, 90);
    EXPECT_EQ(SendMessageW(C(Ctl::RadioButton2), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    EXPECT_EQ(SendMessageW(C(Ctl::ComboBox1), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(C(Ctl::ComboBox2), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(TextOf(C(Ctl::Edit1)), L"0");
    Key(VK_RETURN);
    // No shape: marker code 0; no colour: the host's current one; the
    // scale 0 becomes 1.
    EXPECT_EQ(ReadBytes(Exchange()),
              Lines({"lg2", "ly5", "lc3", "pn3", "lt1", "lw0", "pt 10 20 1 0 0",
                     "pt 30.5 -4 1 0 0", "pt 50 5 1 0 0"}));
    EXPECT_EQ(ReadBytes(Settings()),
              Lines({"130", "90", "1", "-1", "1", "-1"}));
}

TEST_F(GuiTest, OkWhileMinimisedSavesTheRestoredPosition) {
    WriteBytes(Settings(), "120\r\n90\r\n");
    Start();
    ShowWindow(Form(), SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(Form()));
    // OK as the task bar's window menu or a key would reach it.
    SendMessageW(Form(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump();
    EXPECT_FALSE(Open());
    EXPECT_EQ(ReadBytes(Settings()).substr(0, 12), kBom + "120\r\n90\r\n");
}

TEST_F(GuiTest, SavedPositionOffEveryMonitorOpensCentred) {
    for (const char* saved :
         {"-32000\r\n-32000\r\n", "5000\r\n300\r\n", "100\r\n-200\r\n"}) {
        SCOPED_TRACE(saved);
        WriteBytes(Settings(), saved);
        Start();
        RECT frame{}, work{};
        GetWindowRect(Form(), &frame);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_NE(MonitorFromRect(&frame, MONITOR_DEFAULTTONULL), nullptr);
        EXPECT_LE(
            std::abs((frame.left + frame.right) - (work.left + work.right)), 2);
        EXPECT_LE(
            std::abs((frame.top + frame.bottom) - (work.top + work.bottom)), 2);
        view_.reset();
    }
}

// The tests that hold at any resolution of the screen; run-gui.sh sets it
// (K327_DPI, 96 unless set).
class AnyDpi : public GuiTest {
public:
    static int ScreenDpi() {
        const char* dpi = std::getenv("K327_DPI");
        return dpi ? std::atoi(dpi) : 96;
    }

    HWND Named(std::string_view name) const {
        for (const auto& c : k327layout::kControls)
            if (c.name == name) return C(c.id);
        return Form();  // the empty name: the form itself
    }

    // Every control is its rectangle at 96 dots per inch times dpi / 96,
    // give or take a pixel, and shows its whole caption in the font
    // scaled alike.
    void ExpectLaidOutFor(int dpi) {
        const double f = dpi / 96.0;
        auto scaledFrom96 = [f](int actual, int at96) {
            return std::abs(actual - at96 * f) <= 1.0;
        };
        EXPECT_EQ(static_cast<int>(GetDpiForWindow(Form())), ScreenDpi());
        RECT client{};
        GetClientRect(Form(), &client);
        EXPECT_PRED2(scaledFrom96, client.right, expected::kClientWidth);
        EXPECT_PRED2(scaledFrom96, client.bottom, expected::kClientHeight);
        for (const expected::Control& e : expected::kControls) {
            SCOPED_TRACE(e.name);
            HWND h = Named(e.name);
            RECT r{};
            GetWindowRect(h, &r);
            MapWindowPoints(HWND_DESKTOP, Named(e.parent),
                            reinterpret_cast<POINT*>(&r), 2);
            EXPECT_PRED2(scaledFrom96, r.left, e.x);
            EXPECT_PRED2(scaledFrom96, r.top, e.y);
            EXPECT_PRED2(scaledFrom96, r.right - r.left, e.w);
            EXPECT_PRED2(scaledFrom96, r.bottom - r.top, e.h);
            if (e.parent.empty()) continue;  // panels show no text

            auto font =
                reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
            LOGFONTW lf{};
            GetObjectW(font, sizeof lf, &lf);
            EXPECT_PRED2(scaledFrom96, -lf.lfHeight, 13);
            const std::wstring caption = TextOf(h);
            if (caption.empty() || ClassOf(h) == L"Edit") continue;
            // The caption's size in the control's own font.
            HDC dc = GetDC(h);
            HGDIOBJ old = SelectObject(dc, font);
            RECT text{0, 0, 0, 0};
            DrawTextW(dc, caption.c_str(), -1, &text,
                      DT_CALCRECT | DT_SINGLELINE);
            SelectObject(dc, old);
            ReleaseDC(h, dc);
            // Room beside the text: a radio button's circle and gap, a
            // push button's or group box's frame.
            const auto style = GetWindowLongPtrW(h, GWL_STYLE) & 0x0F;
            int beside = 0;
            if (ClassOf(h) == L"Button") {
                beside = style == BS_AUTORADIOBUTTON
                             ? GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) +
                                   static_cast<int>(3 * f)
                             : static_cast<int>(16 * f);
            }
            EXPECT_LE(text.right + beside, r.right - r.left) << text.right;
            EXPECT_LE(text.bottom, r.bottom - r.top) << text.bottom;
        }
    }
};

TEST_F(AnyDpi, ControlsAreTheLayoutScaledAndCaptionsFit) {
    Start();
    ExpectLaidOutFor(ScreenDpi());
}

TEST_F(AnyDpi, MovingToAMonitorOfAnotherResolutionRescales) {
    Start();
    const int home = ScreenDpi();
    RECT before{};
    GetWindowRect(Form(), &before);
    // To a monitor at 120 dots per inch, then back, as Windows tells it.
    for (int dpi : {120, home}) {
        SCOPED_TRACE(dpi);
        RECT to{200, 100, 200 + MulDiv(before.right - before.left, dpi, home),
                100 + MulDiv(before.bottom - before.top, dpi, home)};
        SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&to));
        Pump();
        RECT now{};
        GetWindowRect(Form(), &now);
        EXPECT_EQ(now.left, 200);
        EXPECT_EQ(now.top, 100);
        // The window's own resolution stays that of its monitor here:
        // check the layout against the one it was told.
        RECT client{};
        GetClientRect(Form(), &client);
        EXPECT_LE(
            std::abs(client.right - MulDiv(expected::kClientWidth, dpi, 96)),
            1);
        HWND memo = C(Ctl::Memo1);
        RECT r{};
        GetWindowRect(memo, &r);
        EXPECT_LE(std::abs((r.right - r.left) - MulDiv(193, dpi, 96)), 1);
        LOGFONTW lf{};
        GetObjectW(
            reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)),
            sizeof lf, &lf);
        EXPECT_LE(std::abs(-lf.lfHeight - MulDiv(13, dpi, 96)), 1);
    }
    // Back home, every rectangle as at the start.
    ExpectLaidOutFor(home);
}

// The release executable's resources, read back as Windows reads them.
// (Its version record: version_test.cpp.)
TEST(Executable, CarriesIconAndManifest) {
    std::wstring exe = WinePath(K327_EXE);
    HMODULE mod =
        LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(mod);
    EXPECT_TRUE(FindResourceW(mod, MAKEINTRESOURCEW(1), RT_GROUP_ICON));
    HRSRC manifest = FindResourceW(mod, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_TRUE(manifest);
    std::string text(
        static_cast<const char*>(LockResource(LoadResource(mod, manifest))),
        SizeofResource(mod, manifest));
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"),
              std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    // Aware of the resolution per monitor, with the older form as fallback.
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos);
    EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
    FreeLibrary(mod);
}

}  // namespace
