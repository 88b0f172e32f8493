// The dialog on Qt 6 Widgets: the controls at their pixel positions, and
// the form logic behind them.
#pragma once

#include <QDialog>
#include <QPoint>

#include "Unit1/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class QtView : public QDialog, public TFormView {
    Q_OBJECT

public:
    explicit QtView(QWidget* parent = nullptr);
    ~QtView() override;

    // The form logic behind the window; the view owns it, so that the
    // form's reference to its view can never outlive the view.
    TForm1& Form() { return form_; }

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

public slots:
    void reject() override;  // Esc

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* LabelM = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox2 = nullptr;

    TForm1 form_;
    QPoint restored_;  // the window's position when last neither minimised
                       // nor maximised
    bool shown_ = false;
    bool closed_ = false;
};

// The layout's font where installed, else the default sans, at its height.
QFont DialogFont();
