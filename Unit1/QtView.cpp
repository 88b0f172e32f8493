#include "Unit1/QtView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "Unit1/DialogText.h"

namespace {

QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

const QColor kWindowColour(192, 220, 192);
const QColor kMemoColour(187, 235, 244);

void FillBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Creates a child at its pixel position and size, with an object name
// that tests and style sheets can find it by.
template <class W, class... Args>
W* Place(QWidget* parent, const char* name, int x, int y, int w, int h,
         Args&&... args) {
    W* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

void NoInputMethod(QWidget* w) {
    w->setAttribute(Qt::WA_InputMethodEnabled, false);
}

}  // namespace

QFont DialogFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                     ? QFont(QStringLiteral("Tahoma"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    return font;
}

TQtForm1::TQtForm1(QWidget* parent) : QDialog(parent), form_(*this) {
    // A fixed single border with system menu and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Q(k327text::kTitle));
    setFont(DialogFont());
    FillBackground(this, kWindowColour);
    setFixedSize(471, 206);
    BuildControls();
}

TQtForm1::~TQtForm1() = default;

void TQtForm1::BuildControls() {
    Panel2 = Place<QWidget>(this, "Panel2", 0, 165, 471, 41);
    FillBackground(Panel2, kWindowColour);
    Button1 = Place<QPushButton>(Panel2, "Button1", 4, 4, 85, 35,
                                 Q(k327text::kButton1));
    Button1->setDefault(true);
    Button2 = Place<QPushButton>(Panel2, "Button2", 100, 4, 130, 35,
                                 Q(k327text::kButton2));

    Panel1 = Place<QWidget>(this, "Panel1", 0, 0, 471, 165);
    FillBackground(Panel1, kWindowColour);
    LabelM = Place<QLabel>(Panel1, "LabelM", 1, 148, 469, 16);
    LabelM->setAlignment(Qt::AlignCenter);
    Label3 =
        Place<QLabel>(Panel1, "Label3", 88, 124, 30, 16, Q(k327text::kLabel3));

    Memo1 = Place<QPlainTextEdit>(Panel1, "Memo1", 272, 8, 193, 137);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    Memo1->setTabChangesFocus(true);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Base, kMemoColour);
    Memo1->setPalette(memo);
    QStringList lines;
    for (std::u16string_view line : k327text::kMemo1Lines) lines << Q(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    GroupBox2 = Place<QGroupBox>(Panel1, "GroupBox2", 8, 8, 249, 105,
                                 Q(k327text::kGroupBox2));
    RadioButton1 = Place<QRadioButton>(GroupBox2, "RadioButton1", 8, 24, 89, 17,
                                       Q(k327text::kRadioButton1));
    RadioButton2 = Place<QRadioButton>(GroupBox2, "RadioButton2", 112, 24, 113,
                                       17, Q(k327text::kRadioButton2));
    Label1 = Place<QLabel>(GroupBox2, "Label1", 112, 52, 38, 16,
                           Q(k327text::kLabel1));
    ComboBox1 = Place<QComboBox>(GroupBox2, "ComboBox1", 160, 48, 73, 24);
    for (std::u16string_view shape : k327text::kShapes)
        ComboBox1->addItem(Q(shape));
    NoInputMethod(ComboBox1);
    Label2 = Place<QLabel>(GroupBox2, "Label2", 112, 76, 38, 16,
                           Q(k327text::kLabel2));
    Edit1 = Place<QLineEdit>(GroupBox2, "Edit1", 160, 72, 73, 24);
    Edit1->setMaxLength(16);
    NoInputMethod(Edit1);

    ComboBox2 = Place<QComboBox>(Panel1, "ComboBox2", 128, 120, 113, 24);
    NoInputMethod(ComboBox2);

    QWidget* const order[] = {RadioButton1, RadioButton2, ComboBox1, Edit1,
                              ComboBox2,    Button1,      Button2};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(Button1, &QPushButton::clicked, this,
            [this] { form_.Button1Click(); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { form_.Button2Click(); });
}

void TQtForm1::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        form_.FormShow();
    }
    QDialog::showEvent(event);
}

void TQtForm1::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        form_.FormClose();
    }
    event->accept();
}

void TQtForm1::reject() { form_.Button2Click(); }

// Tab enters the radio group at its checked button, as dialogs do; Qt
// itself would enter at the first button of the group.
bool TQtForm1::focusNextPrevChild(bool next) {
    const bool moved = QDialog::focusNextPrevChild(next);
    QWidget* const focus = focusWidget();
    if (focus == RadioButton1 && RadioButton2->isChecked()) {
        RadioButton2->setFocus(Qt::TabFocusReason);
    } else if (focus == RadioButton2 && RadioButton1->isChecked()) {
        RadioButton1->setFocus(Qt::TabFocusReason);
    }
    return moved;
}

void TQtForm1::CheckRadioButton(int which) {
    (which == 2 ? RadioButton2 : RadioButton1)->setChecked(true);
}

bool TQtForm1::RadioButton2Checked() const { return RadioButton2->isChecked(); }

void TQtForm1::SetComboBox1Index(int32_t index) {
    ComboBox1->setCurrentIndex(index < ComboBox1->count() ? index : -1);
}

int32_t TQtForm1::ComboBox1Index() const { return ComboBox1->currentIndex(); }

void TQtForm1::ClearComboBox2() { ComboBox2->clear(); }

void TQtForm1::AddComboBox2Item(const std::u16string& item) {
    ComboBox2->addItem(Q(item));
}

void TQtForm1::SetComboBox2Index(int32_t index) {
    ComboBox2->setCurrentIndex(index < ComboBox2->count() ? index : -1);
}

int32_t TQtForm1::ComboBox2Index() const { return ComboBox2->currentIndex(); }

void TQtForm1::SetEdit1Text(const std::u16string& text) {
    Edit1->setText(Q(text));
}

std::u16string TQtForm1::Edit1Text() const {
    const QString text = Edit1->text();
    return {reinterpret_cast<const char16_t*>(text.utf16()),
            static_cast<size_t>(text.size())};
}

void TQtForm1::SetLabelMCaption(const std::u16string& caption) {
    LabelM->setText(Q(caption));
}

void TQtForm1::RepaintLabelM() { LabelM->repaint(); }

void TQtForm1::MoveWindowTo(int32_t left, int32_t top) {
    move(left, top);
    restored_ = pos();
}

namespace {

bool Restored(const QWidget& w) {
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                Qt::WindowFullScreen));
}

TScreenRect ScreenRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

void TQtForm1::moveEvent(QMoveEvent* event) {
    if (Restored(*this)) restored_ = pos();
    QDialog::moveEvent(event);
}

int32_t TQtForm1::WindowLeft() const {
    return Restored(*this) ? x() : restored_.x();
}

int32_t TQtForm1::WindowTop() const {
    return Restored(*this) ? y() : restored_.y();
}

TScreenLayout TQtForm1::Screen() const {
    TScreenLayout s;
    for (const QScreen* screen : QGuiApplication::screens())
        s.monitors.push_back(ScreenRect(screen->geometry()));
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        s.primaryWorkArea = ScreenRect(primary->availableGeometry());
    // Before the window is first shown its frame is not known yet; the
    // style's title bar then stands for it.
    const QRect frame = frameGeometry();
    s.windowWidth = frame.width();
    s.windowHeight = frame.height();
    s.titleBarHeight = geometry().top() - frame.top();
    if (s.titleBarHeight <= 0) {
        s.titleBarHeight =
            style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        s.windowHeight += s.titleBarHeight;
    }
    return s;
}

void TQtForm1::CloseWindow() { close(); }
