// The Qt dialog, driven headless: its controls as laid out, the keyboard
// (Enter, Esc, accelerators, Tab), and a screenshot to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QThreadPool>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "Unit1/DialogText.h"
#include "Unit1/QtView.h"
#include "tests/DialogExpected.h"

namespace {

QColor Colour(expected::Rgb c) { return QColor(c.r, c.g, c.b); }

// The length is passed along because a view need not end in a null; fromUtf16 copies, so the
// result does not depend on the view's storage.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// A fresh tool folder holding a small exchange file.
class Folder {
public:
    Folder() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folder, which the destructor deletes whole.
        dir_ = std::filesystem::temp_directory_path() /
               ("k327-qt-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        // Has to follow create_directories: an ofstream creates a file but not its folder.
        Write("JWC_TEMP.TXT", kExchange);
    }
    ~Folder() {
        // With an error_code remove_all reports a failure there instead of throwing, and an
        // exception leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A path inside the folder for the form to work from. The class creates no such file; the
    // tests look for JWC_TEMP.TXT and k327.dat beside it.
    std::u16string Exe() const { return (dir_ / "k327").u16string(); }
    void Write(const char* name, const std::string& bytes) const {
        // Binary, so that \r\n reaches the disk as written on every platform. The temporary stream
        // closes at the end of the statement, so the bytes can be read as soon as Write returns.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const char* name) const {
        return std::filesystem::exists(dir_ / name);
    }

    // Two ch lines at 10,20 and 30,40 and one cs line at 4,1. The caption of LabelM counts them as
    // 2 and 1, and the Enter test expects one pt line for each of the three positions, so a change
    // here must be carried into both tests.
    static inline const std::string kExchange =
        "ch 10 20 5 0 a\r\nch 30 40 5 0 b\r\nmsg\r\n0 0 9 0\r\n"
        "cs 4 1 5 1 9\r\n";

private:
    std::filesystem::path dir_;
};

// Processes events until done() holds or ten seconds have passed (the
// valgrind run on a busy machine needs far more than a second).
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    // Asked once more, so a condition that came true during the last round still counts after the
    // time is up.
    return done();
}

// The dialog shown on a tool folder, with keyboard focus.
class QtDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before show(), so that the dialog opens on this test's folder.
        dialog.Form().SetExecutablePath(folder.Exe());
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The result is not checked: without a focus widget Key() sends its keys to the dialog
        // itself. The exposure check above is fatal, and a fatal failure in SetUp skips the test
        // body.
        WaitFor([&] { return QApplication::focusWidget() != nullptr; });
    }

    template <class W>
    W* Control(const char* name) {
        // findChild searches all levels below the dialog, so the panel or group a control sits in
        // does not matter. A missing name or a type other than W gives null and a failed
        // expectation; the fatal ASSERT macros cannot be used in a function that returns a value.
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Sends a key to whichever control has the focus, as the user would.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Looked up again for each key, so a row of Key() calls follows the focus as it moves.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &dialog, key, mods);
    }

    std::string FocusName() const {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName().toStdString() : "(none)";
    }

    // Declared before the dialog and therefore destroyed after it: the folder is there for as long
    // as the dialog lives.
    Folder folder;
    QtView dialog;
};

}  // namespace

TEST_F(QtDialog, ControlsSitWhereTheyBelongWithTheirCaptions) {
    EXPECT_EQ(dialog.windowTitle(), Q(k327text::kTitle));
    EXPECT_EQ(dialog.size(),
              QSize(expected::kClientWidth, expected::kClientHeight));
    // Equal minimum and maximum sizes are what fixes the size of a Qt window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // not resizable
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The folder holds no k327.dat at this point, so this is the position used when none has been
    // saved.
    EXPECT_EQ(dialog.pos(), QPoint(50, 50));
    EXPECT_EQ(dialog.font().pixelSize(), 13);
    EXPECT_EQ(dialog.palette().color(QPalette::Window),
              Colour(expected::kFormColour));

    // What each control shows; the place comes from the views' common
    // expectation.
    const std::pair<std::string_view, std::u16string_view> captions[] = {
        {"Button1", k327text::kButton1},
        {"Button2", k327text::kButton2},
        {"LabelM", u"文字：2寸法図形：1"},
        {"Label3", k327text::kLabel3},
        {"GroupBox2", k327text::kGroupBox2},
        {"RadioButton1", k327text::kRadioButton1},
        {"RadioButton2", k327text::kRadioButton2},
        {"Label1", k327text::kLabel1},
        {"Label2", k327text::kLabel2},
    };
    for (const expected::Control& e : expected::kControls) {
        const std::string name(e.name);
        SCOPED_TRACE(name);
        QWidget* w = Control<QWidget>(name.c_str());
        ASSERT_NE(w, nullptr);
        // geometry() is relative to the parent, as the table is: Button1 at 4,4 in Panel2, itself
        // at 0,165, lies at 4,169 in the dialog. The numbers mean something only together with the
        // parent check below.
        EXPECT_EQ(w->geometry(), QRect(e.x, e.y, e.w, e.h));
        const QWidget* parent = w->parentWidget();
        // The table writes the dialog itself as an empty parent name, so it is mapped to that here
        // instead of using its object name.
        EXPECT_EQ(parent == &dialog ? std::string()
                                    : parent->objectName().toStdString(),
                  e.parent);
    }
    for (const auto& [name, caption] : captions) {
        SCOPED_TRACE(std::string(name));
        QWidget* w = Control<QWidget>(std::string(name).c_str());
        ASSERT_NE(w, nullptr);
        QString text;
        // Push buttons and radio buttons are both QAbstractButton. A control that is none of the
        // three types leaves the text empty and so fails against its caption.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        EXPECT_EQ(text, Q(caption));
    }

    EXPECT_TRUE(Control<QPushButton>("Button1")->isDefault());
    EXPECT_TRUE(Control<QLabel>("LabelM")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(Control<QRadioButton>("RadioButton1")->isChecked());

    auto* shapes = Control<QComboBox>("ComboBox1");
    ASSERT_EQ(shapes->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shapes->itemText(i), Q(k327text::kShapes[i]));
    EXPECT_EQ(shapes->currentIndex(), 0);
    EXPECT_FALSE(shapes->isEditable());
    EXPECT_FALSE(shapes->testAttribute(Qt::WA_InputMethodEnabled));

    auto* colours = Control<QComboBox>("ComboBox2");
    EXPECT_EQ(colours->count(), 266);
    EXPECT_EQ(colours->itemText(0), QStringLiteral("現在線色"));
    // Index 265 is the last of the 266 entries, so the first and the last text pin both ends of
    // the list.
    EXPECT_EQ(colours->itemText(265), QStringLiteral("SXF-256"));
    EXPECT_FALSE(colours->isEditable());

    auto* edit = Control<QLineEdit>("Edit1");
    EXPECT_EQ(edit->maxLength(), 16);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));

    auto* memo = Control<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Only the Tab bit is tested: a click may still focus the memo, and TabAndShiftTabLeaveTheMemo
    // relies on focusing it.
    EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(memo->palette().color(QPalette::Base),
              Colour(expected::kMemoColour));
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // Fatal, because the loop below indexes 20 lines. A newline after the last line would already
    // count as a 21st, empty one.
    ASSERT_EQ(lines.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lines[i], Q(k327text::kMemo1Lines[i])) << i;
}

TEST_F(QtDialog, TabVisitsTheControlsInOrder) {
    // The focus chain holds every tab stop in the dialog's order.
    std::vector<std::string> chain;
    QWidget* first = Control<QWidget>("RadioButton1");
    QWidget* w = first;
    // The focus chain is a ring through every widget of the window, labels and panels included.
    // The walk therefore ends on coming back to its start, and the test of the policy picks out
    // the tab stops.
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            chain.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != first);
    // Both radio buttons are in the chain, although pressing Tab stops at only one of them, as the
    // second half of the test shows.
    EXPECT_EQ(chain, (std::vector<std::string>{
                         "RadioButton1", "RadioButton2", "ComboBox1", "Edit1",
                         "ComboBox2", "Button1", "Button2"}));

    // Tab enters the radio group at its checked button; the arrow keys
    // move within the group, as in any dialog.
    Control<QRadioButton>("RadioButton2")->setChecked(true);
    Control<QPushButton>("Button2")->setFocus();
    std::vector<std::string> visited{FocusName()};
    // Six Tabs from Button2 go once round and end on Button2 again. RadioButton1 must not turn up,
    // since RadioButton2 is the checked one.
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Tab);
        visited.push_back(FocusName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{
                           "Button2", "RadioButton2", "ComboBox1", "Edit1",
                           "ComboBox2", "Button1", "Button2"}));
    Control<QComboBox>("ComboBox1")->setFocus();
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "RadioButton2");  // also entered backwards
    // The arrow key moves the focus and the check mark together, so RadioButton2 loses its mark in
    // the same step.
    Key(Qt::Key_Left);
    EXPECT_EQ(FocusName(), "RadioButton1");
    EXPECT_TRUE(Control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("RadioButton2")->isChecked());
    // The memo is no tab stop: Tab from the shape list skips past it too.
    Control<QComboBox>("ComboBox1")->setFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(QtDialog, TabAndShiftTabLeaveTheMemo) {
    // The memo, focused by a click, sits between the colour list and OK in
    // the Tab order; Ctrl does not change where Tab goes.
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        const char* expect;
    } cases[] = {
        {"Tab", Qt::NoModifier, "Button1"},
        {"Shift+Tab", Qt::ShiftModifier, "ComboBox2"},
        {"Ctrl+Tab", Qt::ControlModifier, "Button1"},
        {"Ctrl+Shift+Tab", Qt::ControlModifier | Qt::ShiftModifier,
         "ComboBox2"},
    };
    auto* memo = Control<QPlainTextEdit>("Memo1");
    const QString text = memo->toPlainText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because the Tab of the case before has moved the focus away, and
        // with the mouse as reason, since Tab does not lead into the memo.
        memo->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(FocusName(), "Memo1");
        Key(Qt::Key_Tab, c.modifiers);
        EXPECT_EQ(FocusName(), c.expect);
        // Tab may only move the focus to Button1, not press it, which would close the dialog.
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(memo->toPlainText(), text);  // nothing typed into it
}

TEST_F(QtDialog, EnterPressesOkEvenFromTheMemo) {
    Control<QPlainTextEdit>("Memo1")->setFocus();  // as by a click
    Control<QRadioButton>("RadioButton2")->setChecked(true);
    Key(Qt::Key_Return);
    // The dialog hides once OK has done its work, so the files are read only after that.
    ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    // The answer replaces the exchange file: nothing of kExchange is left but the three positions,
    // in their order there.
    EXPECT_EQ(folder.Read("JWC_TEMP.TXT"),
              "lg0\r\nly0\r\nlc1\r\npn1\r\nlt1\r\npt 10 20 1 0 -1\r\n"
              "pt 30 40 1 0 -1\r\npt 4 1 1 0 -1\r\n");
    // A UTF-8 mark, then one value a line. The first two are the window's position, still the
    // 50,50 at which it opened.
    EXPECT_EQ(folder.Read("k327.dat"),
              "\xEF\xBB\xBF"
              "50\r\n50\r\n1\r\n0\r\n1\r\n0\r\n");
    EXPECT_EQ(Control<QLabel>("LabelM")->text(),
              QStringLiteral("ファイル生成中です"));
}

TEST_F(QtDialog, EscapeAndAltNCancelWithoutWriting) {
    for (bool viaAltN : {false, true}) {
        SCOPED_TRACE(viaAltN ? "Alt+N" : "Esc");
        // Each pass closes its dialog, so each gets a new one on a folder that no other dialog
        // touches.
        Folder other;
        QtView second;
        second.Form().SetExecutablePath(other.Exe());
        second.show();
        second.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
        // Starts in the text field, so that both keys have to work while an input has the focus.
        second.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setFocus();
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) target = &second;
        if (viaAltN) {
            QTest::keyClick(target, Qt::Key_N, Qt::AltModifier);
        } else {
            QTest::keyClick(target, Qt::Key_Escape);
        }
        ASSERT_TRUE(WaitFor([&] { return !second.isVisible(); }));
        // Unchanged to the byte, and no settings file either: cancelling saves not even the
        // position.
        EXPECT_EQ(other.Read("JWC_TEMP.TXT"), Folder::kExchange);
        EXPECT_FALSE(other.Exists("k327.dat"));
    }
}

// A dialog shown on a folder of its own whose settings file holds the
// given position.
class PlacedDialog {
public:
    explicit PlacedDialog(const std::string& position) {
        // Written before the form learns its folder and before the dialog shows, so the position
        // is there to be found on opening. It has neither the UTF-8 mark nor the further lines
        // that OK writes, and is expected to be accepted all the same.
        folder.Write("k327.dat", position);
        dialog.Form().SetExecutablePath(folder.Exe());
        dialog.show();
    }
    // Before the dialog here too, so that it is removed last.
    Folder folder;
    QtView dialog;
};

TEST(QtDialogPlace, SavedPositionOffEveryScreenOpensCentred) {
    // The first position is off in both directions; the second has a usable y and only its x lies
    // beyond the screen, so one bad coordinate must be enough to centre the window.
    for (const char* saved : {"-32000\r\n-32000\r\n", "5000\r\n300\r\n"}) {
        SCOPED_TRACE(saved);
        PlacedDialog placed(saved);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed.dialog));
        const QRect screen =
            QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = placed.dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x();
        // Leaves 40 px for rounding and window frames: on an available area 800 wide from 0, QRect
        // puts the centre at 399, and the frame's may lie from 359 to 439.
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 40);
        EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 40);
    }
}

TEST(QtDialogPlace, OkWhileMinimisedSavesTheRestoredPosition) {
    PlacedDialog placed("120\r\n90\r\n");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed.dialog));
    // Also shows that a saved position on the screen is kept. Without that the comparison at the
    // end would prove nothing.
    ASSERT_EQ(placed.dialog.pos(), QPoint(120, 90));
    placed.dialog.showMinimized();
    ASSERT_TRUE(WaitFor([&] { return placed.dialog.isMinimized(); }));
    // Where a window system parks a minimised window.
    placed.dialog.move(-32000, -32000);
    // Clicked through the object, as a minimised window offers nothing to click or type into.
    placed.dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    ASSERT_TRUE(WaitFor([&] { return !placed.dialog.isVisible(); }));
    // 12 bytes are the mark (3), "120\r\n" (5) and "90\r\n" (4). The settings after them are not
    // this test's concern.
    EXPECT_EQ(placed.folder.Read("k327.dat").substr(0, 12),
              "\xEF\xBB\xBF"
              "120\r\n90\r\n");
}

TEST_F(QtDialog, AltSMovesIntoTheDrawingTypeGroup) {
    // ComboBox2 lies in Panel1, outside the group, so the wait below cannot succeed before Alt+S
    // has moved the focus.
    Control<QComboBox>("ComboBox2")->setFocus();
    Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr && w->parentWidget() != nullptr &&
               w->parentWidget()->objectName() == QStringLiteral("GroupBox2");
    })) << FocusName();
    // RadioButton1 is the checked button in a new dialog, and the group is entered there.
    EXPECT_EQ(FocusName(), "RadioButton1");
}

TEST_F(QtDialog, Screenshot) {
    // K327_SCREENSHOT_DIR is a macro the build has to define as a string literal. The picture goes
    // there and not into the test's folder, so it outlasts the run.
    const std::string path =
        std::string(K327_SCREENSHOT_DIR) + "/k327-dialog.png";
    // grab() renders the widget itself, so other windows over it do not show. save() returns false
    // if the file cannot be written.
    ASSERT_TRUE(dialog.grab().save(QString::fromStdString(path)));
    EXPECT_TRUE(std::filesystem::exists(path));
}

int main(int argc, char** argv) {
    // Comes before the tests because no QWidget may be created without a QApplication. It also
    // takes Qt's own options out of argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Kept in a variable so that the wait for the pool fits in between the last test and the end
    // of app.
    const int failed = RUN_ALL_TESTS();
    // Qt fills large areas on worker threads of its global pool; join them
    // while the application is still there, so none is cut off at exit.
    QThreadPool::globalInstance()->waitForDone();
    return failed;
}
