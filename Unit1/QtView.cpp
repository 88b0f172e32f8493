/*
 * Implements TFormView with a fixed-size Qt dialog and passes the window's events on to the form
 * logic in TForm1. The constructor builds the controls from the layout table, and the first show
 * event runs FormShow, which fills them through the setters below. Both buttons and reject() end
 * in CloseWindow, whose close event runs FormClose; after OK the placement run therefore takes
 * place while the window is closing. The flags shown_ and closed_ keep those two calls to one
 * each, and restored_ holds the last position of the window in its normal state, for saving.
 */
#include "Unit1/QtView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <array>
#include <vector>

#include "Unit1/DialogLayout.h"
#include "Unit1/DialogText.h"

namespace {

// The length is passed along because a string view need not end in a null character.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

using k327layout::Ctl;
using k327layout::Kind;

QColor Colour(k327layout::TColour c) { return QColor(c.r, c.g, c.b); }

// The palette colour alone is not enough: a plain child widget leaves its background unpainted
// until auto-fill is on.
void FillBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A new control of the given kind; its caption where it shows one.
QWidget* NewControl(Kind kind, const QString& caption, QWidget* parent) {
    switch (kind) {
        case Kind::Panel:
            return new QWidget(parent);
        case Kind::GroupBox:
            return new QGroupBox(caption, parent);
        case Kind::RadioButton:
            return new QRadioButton(caption, parent);
        case Kind::Label:
            return new QLabel(caption, parent);
        case Kind::List:
            return new QComboBox(parent);
        case Kind::Edit:
            return new QLineEdit(parent);
        case Kind::Memo:
            return new QPlainTextEdit(parent);
        case Kind::Button:
            // Leaves the switch for the return below it, so that every path returns a control.
            break;
    }
    return new QPushButton(caption, parent);
}

void NoInputMethod(QWidget* w) {
    w->setAttribute(Qt::WA_InputMethodEnabled, false);
}

}  // namespace

// Qt scales by the screen's resolution itself: the table's pixels are its
// device-independent pixels.
QFont DialogFont() {
    // The pixel height is set on either font, so the table's positions fit about as well with the
    // system font.
    const QString face = Q(k327layout::kFontFace);
    QFont font = QFontDatabase::families().contains(face)
                     ? QFont(face)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(k327layout::kFontHeight);
    return font;
}

// form_ receives the dialog before any control exists. That works because TForm1's constructor
// only stores the reference and calls nothing on it.
QtView::QtView(QWidget* parent) : QDialog(parent), form_(*this) {
    // A fixed single border with system menu and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Q(k327text::kTitle));
    setFont(DialogFont());
    FillBackground(this, Colour(k327layout::kFormColour));
    setFixedSize(k327layout::kClientWidth, k327layout::kClientHeight);
    BuildControls();
}

QtView::~QtView() = default;

void QtView::BuildControls() {
    // Each control at its pixel position, with an object name that tests
    // and style sheets can find it by.
    std::array<QWidget*, k327layout::kControls.size()> widgets{};
    // Every control that can take the focus, in the table's order: Tab
    // from one that is no Tab stop (the memo, clicked into) then goes on
    // from its place.
    std::vector<QWidget*> focusChain;
    // A parent must come before its children in the table, since its widget is looked up here
    // while the loop runs; its entry would still be null otherwise. Ctl::Count as parent stands
    // for the dialog itself.
    for (const k327layout::TControl& c : k327layout::kControls) {
        QWidget* parent = c.parent == Ctl::Count
                              ? this
                              : widgets[static_cast<size_t>(c.parent)];
        QWidget* w = NewControl(c.kind, Q(c.caption), parent);
        w->setObjectName(QString::fromLatin1(
            c.name.data(), static_cast<qsizetype>(c.name.size())));
        w->setGeometry(c.x, c.y, c.w, c.h);
        // Such a control can still be clicked into, so it stays in the focus chain, but Tab passes
        // over it.
        if (!c.tabStop && (w->focusPolicy() & Qt::TabFocus))
            w->setFocusPolicy(Qt::ClickFocus);
        if (w->focusPolicy() != Qt::NoFocus) focusChain.push_back(w);
        widgets[static_cast<size_t>(c.id)] = w;
    }
    // Written as i + 1 < size because size - 1 would wrap round for an empty chain. The pairs must
    // be linked from first to last, each one building on the one before.
    for (size_t i = 0; i + 1 < focusChain.size(); ++i)
        setTabOrder(focusChain[i], focusChain[i + 1]);

    // The cast is unchecked: the kind a control has in the table must match the type of its member
    // here.
    const auto get = [&widgets]<class W>(Ctl c, W*& member) {
        member = static_cast<W*>(widgets[static_cast<size_t>(c)]);
    };
    get(Ctl::Panel1, Panel1);
    get(Ctl::Panel2, Panel2);
    get(Ctl::Button1, Button1);
    get(Ctl::Button2, Button2);
    get(Ctl::LabelM, LabelM);
    get(Ctl::Label3, Label3);
    get(Ctl::Memo1, Memo1);
    get(Ctl::GroupBox2, GroupBox2);
    get(Ctl::RadioButton1, RadioButton1);
    get(Ctl::RadioButton2, RadioButton2);
    get(Ctl::Label1, Label1);
    get(Ctl::ComboBox1, ComboBox1);
    get(Ctl::Label2, Label2);
    get(Ctl::Edit1, Edit1);
    get(Ctl::ComboBox2, ComboBox2);

    FillBackground(Panel1, Colour(k327layout::kFormColour));
    FillBackground(Panel2, Colour(k327layout::kFormColour));
    Button1->setDefault(true);
    // The default button has the first focus: Qt's dialog gives it that
    // focus only when the focus chain happens to start at it.
    Button1->setFocus();
    LabelM->setAlignment(Qt::AlignCenter);

    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sees the memo's key presses before the memo does, which is what lets eventFilter
    // take Tab away from it.
    Memo1->installEventFilter(this);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Base, Colour(k327layout::kMemoColour));
    Memo1->setPalette(memo);
    QStringList lines;
    for (std::u16string_view line : k327text::kMemo1Lines) lines << Q(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    // The list index becomes tm1 and the marker code is -(tm1 + 1), so the order matters: the
    // third shape has index 2 and code -3.
    for (std::u16string_view shape : k327text::kShapes)
        ComboBox1->addItem(Q(shape));
    NoInputMethod(ComboBox1);
    // The limit also cuts text set by the program, such as the saved scale that FormShow puts in.
    Edit1->setMaxLength(16);
    NoInputMethod(Edit1);
    NoInputMethod(ComboBox2);

    connect(Button1, &QPushButton::clicked, this,
            [this] { form_.Button1Click(); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { form_.Button2Click(); });
}

void QtView::showEvent(QShowEvent* event) {
    // A window can be shown more than once, and a second FormShow would read the settings and
    // selection again and overwrite what the user has chosen.
    if (!shown_) {
        shown_ = true;
        form_.FormShow();
    }
    QDialog::showEvent(event);
}

void QtView::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        form_.FormClose();
    }
    // The base class is not called: its closeEvent would go through reject() and so run
    // Button2Click in the middle of closing.
    event->accept();
}

// Esc arrives here and takes the cancel button's path, so OKflag is false when FormClose runs.
void QtView::reject() { form_.Button2Click(); }

// Tab, with Ctrl or Shift or not, leaves the memo as it leaves any other
// control; Qt lets a text box keep Ctrl+Tab.
bool QtView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier; both mean backwards.
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->modifiers() & Qt::ShiftModifier);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Tab enters the radio group at its checked button, as dialogs do; Qt
// itself would enter at the first button of the group.
bool QtView::focusNextPrevChild(bool next) {
    // Qt moves the focus first; only then is it known whether it landed on the unchecked radio
    // button and has to go to the other one.
    const bool moved = QDialog::focusNextPrevChild(next);
    QWidget* const focus = focusWidget();
    if (focus == RadioButton1 && RadioButton2->isChecked()) {
        RadioButton2->setFocus(Qt::TabFocusReason);
    } else if (focus == RadioButton2 && RadioButton1->isChecked()) {
        RadioButton1->setFocus(Qt::TabFocusReason);
    }
    return moved;
}

void QtView::CheckRadioButton(int which) {
    (which == 2 ? RadioButton2 : RadioButton1)->setChecked(true);
}

bool QtView::RadioButton2Checked() const { return RadioButton2->isChecked(); }

void QtView::SetComboBox1Index(int32_t index) {
    // Adding items must come before selecting one, as the bound is the current count. With the
    // seven shapes, 6 is the last valid index and 7 gives -1, no selection.
    ComboBox1->setCurrentIndex(index < ComboBox1->count() ? index : -1);
}

int32_t QtView::ComboBox1Index() const { return ComboBox1->currentIndex(); }

void QtView::ClearComboBox2() { ComboBox2->clear(); }

void QtView::AddComboBox2Item(const std::u16string& item) {
    ComboBox2->addItem(Q(item));
}

void QtView::SetComboBox2Index(int32_t index) {
    // FormShow adds 1 + 9 + 256 = 266 items, so valid colours are 0 to 265 and a saved 266 clears
    // the selection.
    ComboBox2->setCurrentIndex(index < ComboBox2->count() ? index : -1);
}

int32_t QtView::ComboBox2Index() const { return ComboBox2->currentIndex(); }

void QtView::SetEdit1Text(const std::u16string& text) {
    Edit1->setText(Q(text));
}

std::u16string QtView::Edit1Text() const {
    // The local copy keeps the buffer alive while the result is built from it.
    const QString text = Edit1->text();
    return {reinterpret_cast<const char16_t*>(text.utf16()),
            static_cast<size_t>(text.size())};
}

void QtView::SetLabelMCaption(const std::u16string& caption) {
    LabelM->setText(Q(caption));
}

// Paints at once instead of queueing an update: the run keeps the event loop waiting, so queued
// captions would not appear until it ends.
void QtView::RepaintLabelM() { LabelM->repaint(); }

void QtView::MoveWindowTo(int32_t left, int32_t top) {
    // move() and pos() both refer to the window's frame, so a saved position comes back unchanged.
    // It is recorded here without waiting for a move event.
    move(left, top);
    restored_ = pos();
}

namespace {

bool Restored(const QWidget& w) {
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                Qt::WindowFullScreen));
}

TScreenRect ScreenRect(const QRect& r) {
    // QRect's own right() and bottom() lie one pixel inside the edge: for left 0 and width 1920
    // right() is 1919, while TScreenRect needs 1920.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

void QtView::moveEvent(QMoveEvent* event) {
    // Moves reported while minimised, maximised or full screen are ignored, or they would replace
    // the position to be saved.
    if (Restored(*this)) restored_ = pos();
    QDialog::moveEvent(event);
}

int32_t QtView::WindowLeft() const {
    return Restored(*this) ? x() : restored_.x();
}

int32_t QtView::WindowTop() const {
    return Restored(*this) ? y() : restored_.y();
}

TScreenLayout QtView::Screen() const {
    TScreenLayout s;
    for (const QScreen* screen : QGuiApplication::screens())
        s.workAreas.push_back(ScreenRect(screen->availableGeometry()));
    // Without a primary screen the rectangle stays all zero, and PlaceWindow's centring then
    // yields 0, 0.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        s.primaryWorkArea = ScreenRect(primary->availableGeometry());
    // Before the window is first shown its frame is not known yet; the
    // style's title bar then stands for it.
    const QRect frame = frameGeometry();
    s.windowWidth = frame.width();
    s.windowHeight = frame.height();
    // The distance from the frame's top to the client area's top: 100 and 131 give 31. It is 0
    // while the frame is unknown.
    s.titleBarHeight = geometry().top() - frame.top();
    if (s.titleBarHeight <= 0) {
        s.titleBarHeight =
            style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        // The frame height held only the client area in this case, so the title bar is added for
        // the centring to count it.
        s.windowHeight += s.titleBarHeight;
    }
    return s;
}

// close() delivers the close event before it returns, so FormClose has finished by the time the
// button's handler goes on.
void QtView::CloseWindow() { close(); }
