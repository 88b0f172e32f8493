// A window-free stand-in for the dialog, and a temporary tool folder, for
// the tests of the form logic.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Unit1/Form.h"

// Holds the controls' state as plain values; closing runs FormClose as a
// toolkit would.
class FakeFormView : public TFormView {
public:
    TForm1* form = nullptr;

    int checkedRadio = 0;  // 1 or 2
    int32_t combo1 = -1;
    int32_t combo2 = -1;
    std::vector<std::u16string> combo2Items;
    std::u16string edit1;
    std::u16string caption;
    std::vector<std::u16string> repainted;  // the caption at each repaint
    int32_t left = 0, top = 0;
    int closes = 0;

    void CheckRadioButton(int which) override { checkedRadio = which; }
    bool RadioButton2Checked() const override { return checkedRadio == 2; }
    void SetComboBox1Index(int32_t index) override {
        combo1 = index >= 0 && index < 7 ? index : -1;
    }
    int32_t ComboBox1Index() const override { return combo1; }
    void ClearComboBox2() override {
        combo2Items.clear();
        combo2 = -1;
    }
    void AddComboBox2Item(const std::u16string& item) override {
        combo2Items.push_back(item);
    }
    void SetComboBox2Index(int32_t index) override {
        const auto n = static_cast<int32_t>(combo2Items.size());
        combo2 = index >= 0 && index < n ? index : -1;
    }
    int32_t ComboBox2Index() const override { return combo2; }
    void SetEdit1Text(const std::u16string& text) override { edit1 = text; }
    std::u16string Edit1Text() const override { return edit1; }
    void SetLabelMCaption(const std::u16string& c) override { caption = c; }
    void RepaintLabelM() override { repainted.push_back(caption); }
    void MoveWindowTo(int32_t l, int32_t t) override {
        left = l;
        top = t;
    }
    int32_t WindowLeft() const override { return left; }
    int32_t WindowTop() const override { return top; }
    // One full-HD monitor with a task bar below, unless a test says else.
    TScreenLayout screen{
        {{0, 0, 1920, 1040}}, {0, 0, 1920, 1040}, 477, 235, 29};
    TScreenLayout Screen() const override { return screen; }
    void CloseWindow() override {
        ++closes;
        if (form != nullptr) form->FormClose();
    }
};

// A fresh folder standing for the tool's own folder, removed afterwards.
class ToolFolder {
public:
    ToolFolder() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("k327-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    ~ToolFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    std::filesystem::path Path(const std::string& name) const {
        return dir_ / name;
    }
    // The executable's full name as FormShow takes it.
    std::u16string Exe(const std::string& name = "k327") const {
        return Path(name).u16string();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(Path(name));
    }

private:
    std::filesystem::path dir_;
};

// Test access to the form's private fields.
struct TForm1Probe {
    static std::u16string& DatFile(TForm1& f) { return f.DatFile; }
    static bool& OKflag(TForm1& f) { return f.OKflag; }
    static int32_t& Fmx(TForm1& f) { return f.Fmx; }
    static int32_t& Fmy(TForm1& f) { return f.Fmy; }
    static int32_t& stp(TForm1& f) { return f.choice.stp; }
    static int32_t& tm1(TForm1& f) { return f.choice.tm1; }
    static double& tm2(TForm1& f) { return f.choice.tm2; }
    static int32_t& col(TForm1& f) { return f.choice.col; }
};

// One start of the tool on a folder: a fake dialog and the form behind it.
struct ToolRun {
    FakeFormView view;
    TForm1 form{view};
    explicit ToolRun(const ToolFolder& folder,
                     const std::string& exe = "k327") {
        view.form = &form;
        form.SetExecutablePath(folder.Exe(exe));
    }
};
