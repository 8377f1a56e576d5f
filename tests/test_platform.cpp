// SPDX-License-Identifier: MIT
// The platform layer on its own: forms, boxes, the timer and the controls.
#include "TestSupport.h"

#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Signals.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTranslator>
#include <QWheelEvent>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Two colours of the 24-bit blue-high form that the layer takes.
constexpr int kTestBackground = 12298922; // (170, 170, 187)
// 0xBB9999, that is 187 * 65536 + 153 * 256 + 153: blue is in the highest byte and red in the
// lowest, the reverse of QRgb.
constexpr int kTestPanel = 12294553;      // (153, 153, 187)

// The size is set in pixels and not in points, so that it does not change with the screen's
// resolution.
QFont PixelFont(const char* family, int pixelSize) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    return font;
}

// The plain window most tests use. Nothing in it exists until BuildLayout has run, so a test must
// build the form before it touches `button`, which is null until then.
class TestForm : public TForm {
public:
    void BuildLayout() override {
        SetDesignBounds(100, 50, 300, 200);
        SetDesign(QStringLiteral("Testi"), kTestBackground, PixelFont("MS Sans Serif", 11));
        button = new TButton(this, {10, 10, 80, 30}, QStringLiteral("Nappi"));
    }
    TButton* button = nullptr;
};

// Throws before it has made anything, for the case where the main window itself cannot be built.
class FailingForm : public TForm {
public:
    void BuildLayout() override { throw std::runtime_error("ei rakennu"); }
};

} // namespace

TEST(Form, ShowRunsOnShowBeforeTheWindowAppearsAndOnlyWhenHidden) {
    TestForm form;
    form.EnsureBuilt();
    int shows = 0;
    // Starts as true, so that the check below also fails if the handler never ran.
    bool visibleDuringOnShow = true;
    form.OnShow = [&](TObject*) {
        ++shows;
        visibleDuringOnShow = form.isVisible();
    };
    form.Show();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(visibleDuringOnShow);
    EXPECT_TRUE(form.isVisible());
    form.Show();
    EXPECT_EQ(shows, 1) << "an open window is only raised";
    // hide() goes past Close and its handler; what counts for the next Show is that the window is
    // hidden.
    form.hide();
    form.Show();
    EXPECT_EQ(shows, 2);
}

TEST(Form, CloseBoxAndCloseHideASecondaryWindowThroughOnClose) {
    TestForm form;
    form.EnsureBuilt();
    int closes = 0;
    // The action comes by reference and already set to caHide. The handler leaves it alone, and
    // that hides the window instead of ending anything.
    form.OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        EXPECT_EQ(action, TCloseAction::caHide);
    };
    form.Show();
    form.button->setText(QStringLiteral("tila"));
    // Close is the layer's own call, while close further down is QWidget's. Both have to reach
    // OnClose exactly once, which is why the count goes from 1 to 2.
    form.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.isVisible());
    form.Show();
    form.close(); // the title bar's close box and the window manager come this way
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.button->text(), QStringLiteral("tila")) << "a hidden window keeps its state";
}

TEST(Form, DesignBoundsPlaceTheFrameAndSizeTheClientArea) {
    TestForm form;
    form.EnsureBuilt();
    // For a window, pos() is the corner of the frame and size() the area inside it, so the two
    // checks look at different rectangles.
    EXPECT_EQ(form.pos(), QPoint(100, 50));
    // The design size of 300 x 200 includes the frame: 300 - 8 = 292 across and 200 - 27 = 173
    // down are left for the client area.
    EXPECT_EQ(form.size(), QSize(292, 173));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Testi"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(170, 170, 187));
}

TEST(Application, AFailureInBuildingAWindowLeavesItsReferenceEmpty) {
    TFormRef<FailingForm> reference;
    // A made-up address that is never followed. With it in place, the null found below must have
    // been written by CreateForm and cannot be a leftover from the start.
    reference = reinterpret_cast<FailingForm*>(0x1);
    EXPECT_THROW(TheApplication().CreateForm(reference), std::runtime_error);
    EXPECT_EQ(reference, nullptr);
    // The window that failed must not stay behind as the main window either. This also relies on
    // earlier tests having left no main window.
    EXPECT_EQ(TheApplication().MainForm(), nullptr);
}

// ---- Windows built when first needed

// Records when its layout is built and when its creation and show handlers run.
class RecordingForm : public TForm {
public:
    // Each run adds a "build" to the events, so a layout built twice shows up in the list. The
    // creation handler is set in here, which means it can run only once the layout has got this
    // far.
    void BuildLayout() override {
        events.push_back("build");
        SetDesign(QStringLiteral("Kirjaava"), kTestBackground, PixelFont("MS Sans Serif", 11));
        button = new TButton(this, {10, 10, 80, 30}, QStringLiteral("Nappi"));
        // Counts real paintings, which lets a test tell a window that was merely built from one
        // that has had a frame drawn.
        auto* surface = new TPaintBox(this, {10, 50, 80, 30});
        surface->OnPaint = [this](TObject*) { ++paints; };
        OnCreate = [this](TObject*) { events.push_back("create"); };
        OnShow = [this](TObject*) {
            events.push_back(button ? "show with its button" : "show without its button");
        };
    }
    TButton* button = nullptr;
    std::vector<std::string> events;
    int paints = 0;
};

// Fails halfway: one button is already on the window when the exception leaves. A second run would
// add a second button, so the tests use `attempts` to check that there is none.
class BrokenLayoutForm : public TForm {
public:
    void BuildLayout() override {
        ++attempts;
        new TButton(this, {10, 10, 80, 30}, QStringLiteral("Puolikas"));
        throw std::runtime_error("ei rakennu");
    }
    int attempts = 0;
};

// Each test starts with two windows known to the application: `main`, built at once, and `second`,
// which waits. The application object outlives the tests, so TearDown has to clear its windows or
// the next test's first window would not become the main one.
class FormsBuiltWhenNeeded : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the first window created becomes the main window and is built
        // straight away, the next one is left unbuilt.
        TheApplication().CreateForm(main);
        TheApplication().CreateForm(second);
    }
    void TearDown() override { TheApplication().DestroyForms(); }

    // References outlive each test's body: DestroyForms empties them in TearDown.
    TFormRef<RecordingForm> main;
    TFormRef<RecordingForm> second;
    // This one and `broken` stay empty until a test that needs them calls CreateForm.
    TFormRef<RecordingForm> third;
    TFormRef<BrokenLayoutForm> broken;
};

TEST_F(FormsBuiltWhenNeeded, TheMainWindowIsBuiltAtOnceTheOthersWaitUntilNeeded) {
    // Peek hands out the window without building it. The arrow, the star and the conversion to a
    // pointer all build, so a check of the unbuilt state has to go through Peek.
    ASSERT_NE(main.Peek(), nullptr);
    ASSERT_NE(second.Peek(), nullptr);
    EXPECT_TRUE(main.Peek()->IsBuilt());
    EXPECT_EQ(main.Peek()->events, (std::vector<std::string>{"build", "create"}));
    EXPECT_EQ(TheApplication().MainForm(), main.Peek());
    EXPECT_FALSE(second.Peek()->IsBuilt());
    EXPECT_TRUE(second.Peek()->events.empty());
    // Comparing with null and converting to bool are the uses of a reference that leave the window
    // unbuilt; the line after this one proves it.
    EXPECT_TRUE(second != nullptr && static_cast<bool>(second)) << "testing the reference builds";
    EXPECT_FALSE(second.Peek()->IsBuilt());
}

TEST_F(FormsBuiltWhenNeeded, ReachingAWindowThroughItsReferenceBuildsItOnce) {
    // The arrow is the first use, so the layout is built here. The star and the pointer conversion
    // below find it ready, and the events must still hold a single "build".
    EXPECT_EQ(second->button->text(), QStringLiteral("Nappi"));
    EXPECT_EQ((*second).windowTitle(), QStringLiteral("Kirjaava"));
    const QWidget* asPointer = second;
    EXPECT_EQ(asPointer, second.Peek());
    EXPECT_EQ(second.Peek()->events, (std::vector<std::string>{"build", "create"}));
    EXPECT_FALSE(second.Peek()->isVisible());
}

TEST_F(FormsBuiltWhenNeeded, EveryWayOfShowingBuildsBeforeTheShowHandlerRuns) {
    // Taken with Peek, so that it is Show and not the reference that has to build the window.
    RecordingForm* const form = second.Peek();
    form->Show();
    EXPECT_EQ(form->events, (std::vector<std::string>{"build", "create", "show with its button"}));
    EXPECT_TRUE(form->isVisible());
    form->Close();

    // A main window exists already, so this one is not built here and show() below has to do it.
    TheApplication().CreateForm(third);
    third.Peek()->show(); // the way the toolkit itself shows a window
    EXPECT_TRUE(third.Peek()->IsBuilt());
    EXPECT_NE(third.Peek()->button, nullptr);
    EXPECT_TRUE(third.Peek()->isVisible());
}

TEST_F(FormsBuiltWhenNeeded, AWindowThatCannotBeBuiltFailsEachTimeAndIsNeverShown) {
    TheApplication().CreateForm(broken);
    // CreateForm did not throw, since a window other than the main one has its layout left for
    // later. The comparison itself does not build either.
    ASSERT_NE(broken, nullptr) << "only the main window's failure empties its reference";
    BrokenLayoutForm* const form = broken.Peek();
    // Three ways in: through the reference, through QWidget's show and by a direct build. The
    // first runs the layout and fails; the others must fail as well without running it again, so
    // the failure is remembered.
    EXPECT_THROW(broken->Show(), std::runtime_error);
    EXPECT_THROW(form->show(), std::runtime_error);
    EXPECT_THROW(form->EnsureBuilt(), std::runtime_error);
    EXPECT_EQ(form->attempts, 1) << "a half-built layout is never built over again";
    EXPECT_FALSE(form->isVisible());

    // Must exist before the click. The box opened for the failure is modal, and the click does not
    // return until something has closed it.
    MessageBoxCloser boxes;
    // The exception leaves the handler, and the button turns it into a message box: the text "ei
    // rakennu" gets a full stop and becomes "ei rakennu.".
    main->button->OnClick = [&](TObject*) { broken->Show(); };
    main->Show();
    QTest::mouseClick(main->button, Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("ei rakennu.")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main->isVisible()) << "the program goes on";
}

// Turns the event loop one pass at a time until every window is prepared; false if it
// takes more than `most` passes.
bool TurnUntilPrepared(int most = 20) {
    // The question comes before each pass, so nothing is turned when all windows are ready
    // already. By default the loop gives up after 20 passes.
    for (int turn = 0; turn < most && !TheApplication().FormsPrepared(); ++turn)
        QApplication::processEvents();
    // Asked once more, because the last pass allowed may be the one that finished the work.
    return TheApplication().FormsPrepared();
}

TEST_F(FormsBuiltWhenNeeded, AfterTheMainWindowsFirstFrameTheOthersArePreparedWithoutShowing) {
    // Gives the application the chance to start too early; a single pass could miss work that is
    // put off to a later one.
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_FALSE(second.Peek()->IsBuilt()) << "nothing is prepared before the main window shows";

    main->Show();
    int passes = 0;
    // Turns one pass at a time to catch the very pass in which the second window gets built. By
    // then the main window must have painted, or the preparing would have delayed what the player
    // sees first. The counter stops the loop after 20 passes.
    while (!second.Peek()->IsBuilt() && passes++ < 20) {
        QApplication::processEvents();
        if (second.Peek()->IsBuilt()) {
            EXPECT_GT(main->paints, 0) << "prepared before the main window's first frame";
        }
    }
    // A window can be built and still not be prepared, since its painting may come in a later
    // pass. So the loop is turned on until the application reports everything done.
    ASSERT_TRUE(TurnUntilPrepared());
    RecordingForm* const form = second.Peek();
    EXPECT_TRUE(form->IsPrepared());
    EXPECT_EQ(form->events, (std::vector<std::string>{"build", "create"})) << "no show handler";
    // The paint box has run its handler although the window was never on the screen.
    EXPECT_EQ(form->paints, 1) << "painted once off the screen";
    EXPECT_NE(form->windowHandle(), nullptr) << "its native window exists";
    ASSERT_NE(form->backingStore(), nullptr);
    // The drawing surface already has the window's full size, so it need not be made anew when the
    // window is opened.
    EXPECT_EQ(form->backingStore()->size(), form->size());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->windowHandle()->isVisible());
    EXPECT_TRUE(main->isVisible());

    // Showing a prepared window adds the show handler's event and nothing else: no second build
    // and no second creation.
    form->Show();
    EXPECT_EQ(form->events, (std::vector<std::string>{"build", "create", "show with its button"}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormsBuiltWhenNeeded, AWindowOpenedBeforeItsTurnIsBuiltWhenShownAndTheRestFollow) {
    TheApplication().CreateForm(third);
    main->Show();
    // No event has been handled yet, so the build cannot come from the preparing in idle time;
    // Show has to do it itself.
    third.Peek()->Show(); // before the event loop has turned once
    EXPECT_EQ(third.Peek()->events,
              (std::vector<std::string>{"build", "create", "show with its button"}));
    EXPECT_FALSE(second.Peek()->IsBuilt());
    // The preparing still reaches `second`, although the window created after it has overtaken it.
    ASSERT_TRUE(TurnUntilPrepared());
    EXPECT_EQ(second.Peek()->events, (std::vector<std::string>{"build", "create"}));
    EXPECT_EQ(third.Peek()->events,
              (std::vector<std::string>{"build", "create", "show with its button"}))
        << "a shown window is not prepared over again";
}

TEST_F(FormsBuiltWhenNeeded, AWindowThatCannotBeBuiltFailsQuietlyInIdleTimeAndLoudlyWhenOpened) {
    TheApplication().CreateForm(broken);
    MessageBoxCloser boxes;
    main->Show();
    // A window whose build failed counts as dealt with. If it did not, the passes would run out
    // here and the answer would be false.
    ASSERT_TRUE(TurnUntilPrepared());
    EXPECT_TRUE(boxes.texts.isEmpty()) << "the player has asked for nothing yet";
    EXPECT_EQ(broken.Peek()->attempts, 1);
    EXPECT_TRUE(second.Peek()->IsBuilt()) << "the windows after it are prepared too";
    // Idle time kept quiet about the failure but did not forget it. Opening the window throws it
    // again, and the count below stays at 1 because the layout is not tried a second time.
    EXPECT_THROW(broken->Show(), std::runtime_error);
    EXPECT_EQ(broken.Peek()->attempts, 1);
}

TEST_F(FormsBuiltWhenNeeded, NothingIsPreparedWhilePreparingIsOff) {
    TheApplication().SetPrepareWhenIdle(false);
    main->Show();
    // With preparing off this uses up all its passes and answers false, which is the result wanted
    // here.
    EXPECT_FALSE(TurnUntilPrepared());
    EXPECT_FALSE(second.Peek()->IsBuilt());
    // The switch sits in the one application object that all tests share, so it is put back. The
    // checks above are EXPECTs, which do not return early and skip this line.
    TheApplication().SetPrepareWhenIdle(true);
}

TEST(ImageList, ProducesItsPicturesOnceWhenOneIsFirstNeeded) {
    int produced = 0;
    // The list is given a function and not pictures. Constructing it must not call the function,
    // so the count is still 0 below.
    TImageList list(nullptr, [&] {
        ++produced;
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue(2, 2, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        return std::vector<QImage>{red, blue};
    });
    EXPECT_EQ(produced, 0);
    QImage canvas(4, 2, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // The arguments are x = 2, y = 0 and picture 1, the blue one. It covers columns 2 and 3, so
    // (3, 1) turns blue and (0, 0) stays white.
    list.Draw(canvas, 2, 0, 1);
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(canvas.pixelColor(3, 1), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
    // Picture 0, the red one, goes to columns 0 and 1. The blue at (3, 1) must survive, and the
    // pictures must not be produced again.
    list.Draw(canvas, 0, 0, 0);
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(3, 1), QColor(Qt::blue));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(produced, 1);
}

TEST(Application, AFailureInAHandlerIsShownWithAFullStopAndTheProgramGoesOn) {
    TheApplication().SetTitle(QStringLiteral("Otsikko"));
    TestForm form;
    form.EnsureBuilt();
    int clicks = 0;
    // Throws on the first click only. The second click then shows that the handler still runs and
    // that no box comes without a failure.
    form.button->OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw std::runtime_error("Jotain meni rikki");
    };
    form.Show();
    MessageBoxCloser boxes;
    QTest::mouseClick(form.button, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Jotain meni rikki."));
    // The box takes its title from the application's title, set at the start of the test.
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Otsikko"));
    EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
    QTest::mouseClick(form.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST(MessageBox, HasOneOkCentredOnTheScreenWhileTimersTickAndOtherWindowsTakeNoInput) {
    TheApplication().SetTitle(QStringLiteral("Otsikko"));
    TestForm form;
    form.EnsureBuilt();
    form.Show();
    int clicks = 0;
    form.button->OnClick = [&](TObject*) { ++clicks; };
    // A 5 ms timer makes it quick to see whether time stands still while a box is open.
    TTimer timer(nullptr, 5);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetEnabled(true);

    MessageBoxCloser boxes;
    // Runs while the box is open. ShowMessage returns only after the box has closed, so the checks
    // that need an open box have to be made in here.
    boxes.onBox = [&](QMessageBox* box) {
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // A distance of one pixel is let through because QRect::center rounds down when a side has
        // an even number of pixels.
        EXPECT_LE((box->frameGeometry().center() - screenCentre).manhattanLength(), 1);
        // Waiting turns the event loop, which is what lets the timer fire. Three ticks need about
        // 15 ms; the 5 seconds are for a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000)) << "timer stopped";
        // Sent to the window and not to the button, so that it passes through the application's
        // own handling of the mouse, where a modal box keeps input from other windows. An event
        // handed straight to the button would not test that.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          form.button->geometry().center());
    };
    ShowMessage(QStringLiteral("Hei"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Hei")});
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Otsikko"));
    EXPECT_EQ(clicks, 0) << "a window behind the box took a click";
}

// An interval of an hour: no tick comes while the test runs, however slowly, and the time to
// the tick tells whether an interval was started afresh.
TEST(Timer, EnablingAgainDoesNotRestartAndDisablingStopsAtOnce) {
    constexpr int kHour = 3600 * 1000;
    TTimer timer(nullptr, kHour);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    EXPECT_FALSE(timer.Enabled());
    // -1 stands for a timer that is not running, both before it is first enabled and after it is
    // disabled.
    EXPECT_EQ(timer.RemainingTime(), -1);
    timer.SetEnabled(true);
    // One minute of slack: anything above 3,540,000 ms shows that a whole interval lies ahead.
    EXPECT_GT(timer.RemainingTime(), kHour - 60 * 1000) << "the first tick comes one interval later";
    // Until some of the interval has gone by.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.RemainingTime() < kHour - 20; }));
    // Holds the time still left, less than 3,599,980 ms, and not the time that has passed. A
    // restart would lift the remaining time back towards 3,600,000 ms, above this value, so the
    // next check would fail.
    const int gone = timer.RemainingTime();
    timer.SetEnabled(true);
    EXPECT_LE(timer.RemainingTime(), gone) << "enabling again restarted the interval";
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.RemainingTime(), -1);
    // Gives a tick that might have been waiting the chance to arrive after the timer was disabled.
    ProcessEvents();
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    EXPECT_GT(timer.RemainingTime(), gone) << "enabling a disabled timer starts afresh";
}

TEST(Label, KeepsItsDesignedSizeUntilItsTextOrFontChanges) {
    TestForm form;
    form.EnsureBuilt();
    const QFont font = PixelFont("Times New Roman", 37);
    // Lives on the stack with the form as its parent, so it must be declared after the form. It is
    // then destroyed first and takes itself off the form; the other way round the form would
    // delete an object it cannot delete.
    TLabel label(&form, {136, 16, 73, 42}, QStringLiteral("0"), font, kTestPanel);
    // 73 x 42 is kept although the text "0" would have another size: the designed rectangle counts
    // until something changes.
    EXPECT_EQ(label.geometry(), QRect(136, 16, 73, 42));

    // The expected size is measured with the same font, so the test holds even where the system
    // puts another font in place of the one named.
    const QFontMetrics metrics(font);
    label.SetCaption(QStringLiteral("1234"));
    EXPECT_EQ(label.geometry(),
              QRect(136, 16, metrics.horizontalAdvance(QStringLiteral("1234")), metrics.height()));

    TLabel coloured(&form, {16, 16, 200, 42}, QStringLiteral("0"), font, kTestPanel);
    coloured.SetFontColor(Qt::gray);
    EXPECT_EQ(coloured.geometry(),
              QRect(16, 16, metrics.horizontalAdvance(QStringLiteral("0")), metrics.height()))
        << "a colour change sizes it too";

    // The bottom left corner shows the label's own background, kTestPanel, and not the form's
    // (170, 170, 187).
    const QImage picture = coloured.grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, picture.height() - 1), QColor(153, 153, 187)) << "opaque";
}

TEST(ScrollBar, ClampsAndReportsOnlyRealChanges) {
    TestForm form;
    form.EnsureBuilt();
    // The range is 15 to 250 and the bar starts at the lower end, which is why setting 15 below is
    // no change.
    TScrollBar bar(&form, {0, 0, 200, 16}, 15, 250, 1, 15);
    int changes = 0;
    bar.OnChange = [&](TObject*) { ++changes; };
    bar.SetPosition(15);
    EXPECT_EQ(changes, 0);
    bar.SetPosition(1000);
    EXPECT_EQ(bar.Position(), 250);
    EXPECT_EQ(changes, 1);
    // 999 is cut to 250, where the bar already stands. The comparison has to be made with the
    // clamped value, or the handler would run for nothing.
    bar.SetPosition(999);
    EXPECT_EQ(changes, 1) << "clamped to where it already was";
    // -4 is raised to 15. That is a real move from 250, so it is reported.
    bar.SetPosition(-4);
    EXPECT_EQ(bar.Position(), 15);
    EXPECT_EQ(changes, 2);
}

TEST(CheckBox, RunsOnClickOnlyWhenItsStateChanges) {
    TestForm form;
    form.EnsureBuilt();
    TCheckBox box(&form, {0, 0, 97, 17}, QStringLiteral("Aikaraja"), kTestPanel);
    int clicks = 0;
    bool stateSeen = false;
    // Runs for changes made by the program as well, since the test never clicks. A handler that
    // sets the box itself ends there, as setting the same state again does not call it.
    box.OnClick = [&](TObject*) {
        ++clicks;
        stateSeen = box.Checked();
    };
    box.SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(stateSeen) << "the handler sees the new state";
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
}

namespace {

// One call of a mouse handler, with the position counted from the picture's top left corner.
struct MouseRecord {
    TMouseButton button;
    int x, y;
};

// A white picture of 360 x 360 at (16, 80) in a window of 600 x 500. To turn a window position
// into one on the picture, subtract 16 and 80. The picture ends at x 376 and y 440, which leaves
// room for points beside and below it.
class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form.EnsureBuilt();
        QImage surface(360, 360, QImage::Format_RGB32);
        surface.fill(Qt::white);
        image = new TImage(&form, {16, 80}, surface);
        image->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            downs.push_back({b, x, y});
        };
        image->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            ups.push_back({b, x, y});
        };
        // The designed client area is 292 x 173, smaller than the picture, so the window is
        // enlarged before it is shown.
        form.resize(600, 500);
        form.Show();
        // Several tests send events through the native window, which needs to be on the screen
        // first. If this fails, the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TestForm form;
    TImage* image = nullptr;
    std::vector<MouseRecord> downs, ups;
};

} // namespace

TEST_F(ImageFixture, ReportsEveryButtonWithPositionsRelativeToThePicture) {
    const std::vector<std::pair<Qt::MouseButton, TMouseButton>> buttons = {
        {Qt::LeftButton, TMouseButton::mbLeft},
        {Qt::RightButton, TMouseButton::mbRight},
        {Qt::MiddleButton, TMouseButton::mbMiddle}};
    for (const auto& [qtButton, button] : buttons) {
        downs.clear();
        ups.clear();
        // (359, 0) is the last column of the first row, so the edge is tested too. The events go
        // straight to the picture, and no capture is needed for them to arrive.
        QTest::mousePress(image, qtButton, {}, {359, 0});
        QTest::mouseRelease(image, qtButton, {}, {359, 0});
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(downs[0].button, button);
        EXPECT_EQ(std::make_pair(downs[0].x, downs[0].y), std::make_pair(359, 0));
    }
}

TEST_F(ImageFixture, ALeftPressCapturesTheOtherButtonsWhereverThePointerIs) {
    // Real events through the window, so that they go where the mouse capture sends them.
    QWindow* window = form.windowHandle();
    // Window position (16, 80) is the picture's (0, 0). This press starts the capture that the
    // rest of the test depends on.
    QTest::mousePress(window, Qt::LeftButton, {}, {16, 80});
    // Positions relative to the picture, off it to the left and below.
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1].button, TMouseButton::mbRight);
    // 4 - 16 = -12 and 470 - 80 = 390. While captured, a position can be negative or beyond the
    // picture's size, so a handler must not use it as an index unchecked.
    EXPECT_EQ(std::make_pair(downs[1].x, downs[1].y), std::make_pair(-12, 390));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].button, TMouseButton::mbRight);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, {4, 470});
    ASSERT_EQ(ups.size(), 2u) << "the left release ends the capture wherever it is";
    EXPECT_EQ(ups[1].button, TMouseButton::mbLeft);

    // The same press as before at the same place. With the left button up it belongs to the form,
    // so neither list grows.
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    EXPECT_EQ(downs.size(), 2u) << "without the capture, events off the picture are not ours";
}

TEST_F(ImageFixture, WithoutALeftPressOnlyEventsOverThePictureAreReported) {
    QWindow* window = form.windowHandle();
    QTest::mousePress(window, Qt::RightButton, {}, {16 + 5, 80 + 5});
    // Qt keeps sending the mouse to the widget on which a button went down, whichever button it
    // was. The picture therefore has to leave out this release itself, by its position.
    QTest::mouseRelease(window, Qt::RightButton, {}, {4, 470});
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_TRUE(ups.empty()) << "a right release off the picture";
}

TEST_F(ImageFixture, DrawingIntoThePictureShowsAfterARefresh) {
    TImageList tiles(nullptr, [] {
        QImage red(30, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        return std::vector<QImage>{red};
    });
    // Covers 330 to 359 both ways, the last 30 x 30 cell of the picture. So (345, 345) is inside
    // it and (329, 329) just outside.
    tiles.Draw(image->Canvas(), 330, 330, 0);
    EXPECT_EQ(image->Picture().pixelColor(345, 345), QColor(Qt::red));
    EXPECT_EQ(image->Picture().pixelColor(329, 329), QColor(Qt::white));
    // Drawing on the canvas changes the picture alone; Refresh is what asks for it to be painted
    // on the window again.
    image->Refresh();
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(359, 359), QColor(Qt::red));
}

TEST_F(ImageFixture, AClickIsALeftPressAndReleaseOverThePicture) {
    int clicks = 0;
    image->OnClick = [&](TObject*) { ++clicks; };
    QTest::mouseClick(image, Qt::RightButton, {}, {5, 5});
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(image, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(image, Qt::LeftButton, {}, {5, 5});
    // x 590 lies beyond the picture's right edge at 376, so the press is not completed into a
    // click.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, {590, 5});
    EXPECT_EQ(clicks, 1) << "released off the picture";
}

// A box that takes the mouse while buttons pressed on the picture are held reports their
// releases, with capture or without: their real releases would go to the box.
TEST_F(ImageFixture, ABoxThatOpensWhileButtonsAreHeldReportsTheirReleases) {
    struct Case {
        const char* name;
        std::vector<Qt::MouseButton> pressed;  // on the picture, in this order
        std::vector<Qt::MouseButton> released; // before the box opens, off the picture
        std::vector<TMouseButton> reported;    // by the box
    };
    const Case cases[] = {
        {"left, with the capture", {Qt::LeftButton}, {}, {TMouseButton::mbLeft}},
        {"right, without the capture", {Qt::RightButton}, {}, {TMouseButton::mbRight}},
        {"middle", {Qt::MiddleButton}, {}, {TMouseButton::mbMiddle}},
        {"left and right",
         {Qt::LeftButton, Qt::RightButton},
         {},
         {TMouseButton::mbLeft, TMouseButton::mbRight}},
        {"right let go off the picture", {Qt::RightButton}, {Qt::RightButton}, {}},
        {"nothing held", {}, {}, {}},
    };
    QWindow* window = form.windowHandle();
    // Window position (56, 130), which the handlers must see as (40, 50).
    const QPoint onPicture(16 + 40, 80 + 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Qt::MouseButton b : c.pressed)
            QTest::mousePress(window, b, {}, onPicture);
        for (Qt::MouseButton b : c.released)
            QTest::mouseRelease(window, b, {}, {590, 5});
        // Drops what the steps above have reported, so that `ups` holds only releases that come
        // from opening the box.
        ups.clear();
        std::vector<MouseRecord> reportedByTheBox;
        MessageBoxCloser boxes;
        // Copied while the box is open, to show that the releases are reported by then and not
        // after it has closed.
        boxes.onBox = [&](QMessageBox*) { reportedByTheBox = ups; };
        ShowMessage(QStringLiteral("Laatikko"));
        ASSERT_EQ(boxes.texts.size(), 1);
        ASSERT_EQ(reportedByTheBox.size(), c.reported.size());
        for (std::size_t i = 0; i < c.reported.size(); ++i) {
            EXPECT_EQ(reportedByTheBox[i].button, c.reported[i]);
            EXPECT_EQ(std::make_pair(reportedByTheBox[i].x, reportedByTheBox[i].y),
                      std::make_pair(40, 50))
                << "at the last reported position";
        }
        // The real releases come after the box; none of them is reported a second time.
        for (Qt::MouseButton b : c.pressed)
            QTest::mouseRelease(window, b, {}, onPicture);
        // Here the buttons really come up. Had the box left them marked as held, each would be
        // reported twice.
        EXPECT_EQ(ups.size(), c.reported.size());
        // A second box would report again whatever the picture still believed to be held, so an
        // unchanged count shows that its record is empty.
        ShowMessage(QStringLiteral("Toinen"));
        EXPECT_EQ(ups.size(), c.reported.size()) << "nothing held any more";
    }
}

// A tile whose every pixel differs from its neighbours, so that a tile drawn one pixel off
// shows.
QImage PatternTile(bool translucent) {
    // No channel overflows: red reaches 29 * 8 = 232, green 19 * 12 = 228 and blue 48 * 5 = 240.
    // The alpha of the translucent tile runs from 40 to 40 + 29 * 7 = 243, so none of its pixels
    // is fully opaque.
    QImage tile(30, 20, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgba(x * 8, y * 12, (x + y) * 5, translucent ? 40 + x * 7 : 255));
    return tile;
}

TEST(TiledImage, ShowsTheSamePixelsBeforeAndAfterThePictureIsPutTogether) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent tile" : "opaque tile");
        TestForm form;
        form.EnsureBuilt();
        form.resize(400, 300);
        const QImage tile = PatternTile(translucent);
        // Not a whole number of tiles across, so the last column and row are cut off.
        auto* image = new TImage(&form, {7, 9}, QSize(100, 70), tile);
        // With tiles of 30 x 20, a picture of 100 x 70 holds three whole ones each way, plus 10
        // columns and 10 rows of a fourth.
        EXPECT_EQ(image->geometry(), QRect(7, 9, 100, 70));
        // The attribute tells Qt not to paint what lies behind. That is right for opaque tiles,
        // but through translucent ones the form's background has to show.
        EXPECT_EQ(image->testAttribute(Qt::WA_OpaquePaintEvent), !translucent);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Must be taken before the call of Picture below, which puts the whole picture together.
        // Until then the tiles are painted directly.
        const QImage shownBefore = form.grab().toImage();

        const QImage& picture = image->Picture();
        ASSERT_EQ(picture.size(), QSize(100, 70));
        EXPECT_EQ(picture.hasAlphaChannel(), translucent);
        // The tile is brought to the picture's format first. Converting translucent colours can
        // round them, and the exact comparison below would then fail for a reason that has nothing
        // to do with the tiling.
        const QImage expected = tile.convertToFormat(picture.format());
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(picture.pixel(x, y), expected.pixel(x % 30, y % 20)) << x << "," << y;

        image->Refresh();
        EXPECT_EQ(form.grab().toImage(), shownBefore) << "the screen did not change";
    }
}

TEST(TiledImage, DrawingIntoItStartsFromTheTiles) {
    TestForm form;
    form.EnsureBuilt();
    const QImage tile = PatternTile(false);
    auto* image = new TImage(&form, {0, 0}, QSize(60, 40), tile);
    // (31, 21) lies in the second tile across and down. The canvas must already hold the tiles, so
    // its neighbour (32, 22) still shows the tile's pixel (32 - 30, 22 - 20) = (2, 2).
    image->Canvas().setPixel(31, 21, qRgb(1, 2, 3));
    EXPECT_EQ(image->Picture().pixel(31, 21), qRgb(1, 2, 3));
    EXPECT_EQ(image->Picture().pixel(32, 22), tile.pixel(2, 2));
    EXPECT_EQ(image->grab().toImage().pixel(31, 21), qRgb(1, 2, 3)) << "shown from the picture";
}

// The frame shows only while the picture has the focus: never a second focus mark.
TEST_F(ImageFixture, AFrameIsDrawnOverThePictureWithoutChangingIt) {
    // A grey that is neither of the frame's two colours, so each pixel tells whether it belongs to
    // the frame or to the picture.
    const QColor grey(160, 160, 160);
    image->Canvas().fill(grey);
    // QImage shares its pixels until one copy is written to, so this keeps the old state even if
    // the picture were drawn on later.
    const QImage before = image->Picture();
    image->SetFrame({30, 60, 30, 30});
    EXPECT_EQ(image->Frame(), QRect(30, 60, 30, 30));
    EXPECT_EQ(image->Picture(), before) << "the frame is not drawn into the picture";
    QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 60), grey) << "no frame without the focus";
    EXPECT_EQ(shown.pixelColor(33, 63), grey);
    image->setFocusPolicy(Qt::StrongFocus);
    // A widget has the keyboard focus only in the active window, so without this hasFocus would
    // stay false.
    ASSERT_TRUE(ActivateWindow(&form));
    image->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(image->hasFocus());
    shown = image->grab().toImage();
    // The frame covers x 30 to 59 and y 60 to 89. The points are two opposite corners and two
    // places one pixel further in, so the light ring is at least two pixels wide.
    for (const QPoint edge : {QPoint(30, 60), QPoint(59, 89), QPoint(31, 75), QPoint(45, 88)})
        EXPECT_EQ(shown.pixelColor(edge), QColor(Qt::white)) << edge.x() << ", " << edge.y();
    EXPECT_EQ(shown.pixelColor(33, 63), QColor(Qt::black)) << "a dark ring inside the light one";
    // Three pixels in from the far corner (59, 89), matching (33, 63) at the near one.
    EXPECT_EQ(shown.pixelColor(56, 86), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(45, 75), grey) << "the cell itself shows";
    EXPECT_EQ(shown.pixelColor(29, 60), grey) << "nothing outside the frame";
    EXPECT_EQ(shown.pixelColor(60, 90), grey);
    // An empty rectangle takes the frame away, even while the picture keeps the focus.
    image->SetFrame({});
    shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 60), grey);
    EXPECT_EQ(shown.pixelColor(33, 63), grey);
}

TEST_F(ImageFixture, KeysGoToTheHandlerAndThoseItLeavesToTheWindow) {
    std::vector<std::pair<int, bool>> keys;
    // The key comes by reference. Setting it to 0 marks it as taken; a key left as it was travels
    // on from the picture to the window.
    image->OnKeyDown = [&](TObject*, int& key, TShiftState, bool repeat) {
        keys.emplace_back(key, repeat);
        if (key == Qt::Key_Space)
            key = 0;
    };
    struct WindowKeys : QObject {
        int seen = 0;
        // Counts the key presses that reach the form and returns false, so that it watches without
        // stopping them.
        bool eventFilter(QObject*, QEvent* e) override {
            seen += e->type() == QEvent::KeyPress;
            return false;
        }
    } windowKeys;
    form.installEventFilter(&windowKeys);
    image->setFocusPolicy(Qt::StrongFocus);
    image->setFocus();
    QTest::keyClick(image, Qt::Key_Space);
    EXPECT_EQ(windowKeys.seen, 0) << "a key taken stays with the picture";
    QTest::keyClick(image, Qt::Key_X);
    EXPECT_EQ(windowKeys.seen, 1) << "a key left goes on to the window";
    QTest::sendKeyEvent(QTest::Press, image, Qt::Key_Space, QString(' '), {}, 0);
    // What a held key sends: a press marked as a repeat. It is built by hand so that the repeat
    // flag is set for certain.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "), true);
    QApplication::sendEvent(image, &repeated);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], std::make_pair(int(Qt::Key_Space), false));
    EXPECT_EQ(keys[1].first, int(Qt::Key_X));
    // The fourth record. Before it come Space, X and the plain press of Space, and only this one
    // carries the repeat flag.
    EXPECT_EQ(keys[3], std::make_pair(int(Qt::Key_Space), true));
    form.removeEventFilter(&windowKeys);
}

TEST_F(ImageFixture, OnKeyFocusRunsWhenTabBringsTheFocusOnly) {
    int entered = 0;
    image->OnKeyFocus = [&](TObject*) { ++entered; };
    SetTabOrder({form.button, image});
    ASSERT_TRUE(ActivateWindow(&form));
    form.button->setFocus();
    QTest::keyClick(form.button, Qt::Key_Tab);
    EXPECT_TRUE(image->hasFocus());
    EXPECT_EQ(entered, 1);
    QTest::keyClick(image, Qt::Key_Backtab);
    // The first Shift+Tab led from the picture back to the button. This one goes backwards from
    // the button and comes round to the picture again.
    QTest::keyClick(form.button, Qt::Key_Backtab);
    EXPECT_TRUE(image->hasFocus());
    EXPECT_EQ(entered, 2) << "Shift+Tab too";
    // The focus is moved away first; otherwise the click would not bring it to the picture and the
    // check would prove nothing.
    form.button->setFocus();
    QTest::mouseClick(image, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(image->hasFocus());
    EXPECT_EQ(entered, 2) << "not a click";
}

TEST(ScrollBar, OneNotchOfTheWheelIsOneSmallChange) {
    TestForm form;
    form.BuildLayout();
    TScrollBar bar(&form, {0, 0, 200, 16}, 0, 600, 1, 30);
    bar.SetPosition(300);
    // Qt counts 120 for one notch, positive when the wheel is turned away from the user, which
    // moves the bar towards its lower end. Parts of a notch are added up: 3 * 40 = 120 makes one
    // step, while 2 * 40 = 80 makes none yet.
    const struct {
        const char* name;
        std::vector<QPoint> deltas;
        int moved;
    } cases[] = {
        {"away, one notch", {{0, 120}}, -1},
        {"towards, one notch", {{0, -120}}, 1},
        {"away, three notches at once", {{0, 360}}, -3},
        {"a fine wheel, a third of a notch at a time", {{0, 40}, {0, 40}, {0, 40}}, -1},
        {"a fine wheel short of a notch", {{0, 40}, {0, 40}}, 0},
        {"sideways", {{-120, 0}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case in the middle of the range, so that clamping at 0 or 600 cannot hide a
        // wrong step.
        bar.SetPosition(300);
        for (const QPoint delta : c.deltas) {
            QWheelEvent wheel(QPointF(100, 8), bar.mapToGlobal(QPointF(100, 8)), {}, delta,
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&bar, &wheel);
        }
        EXPECT_EQ(bar.Position(), 300 + c.moved);
        // What is left of a notch belongs to this case only.
        QWheelEvent rest(QPointF(100, 8), bar.mapToGlobal(QPointF(100, 8)), {}, QPoint(0, -80),
                         Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // Only the case short of a notch has two deltas. Its 40 + 40 = 80 is cancelled by -80
        // here, or it would be carried into the next case.
        if (c.deltas.size() == 2)
            QApplication::sendEvent(&bar, &rest);
    }
}

TEST(ScrollBar, TheFocusedBarIsMarkedAndNoBarHasAContextMenu) {
    TestForm form;
    form.BuildLayout();
    auto* bar = new TScrollBar(&form, {10, 60, 200, 16}, 0, 600, 1, 30);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(ActivateWindow(&form));
    // Puts the focus on another control, so that the first picture of the bar is certain to be
    // without the mark.
    form.button->setFocus();
    const QImage plain = bar->grab().toImage();
    bar->setFocus();
    ASSERT_TRUE(bar->hasFocus());
    const QImage focused = bar->grab().toImage();
    EXPECT_NE(plain, focused) << "the focus shows";
    // The mark is drawn in the window's text colour.
    bool markInTextColour = false;
    // Looks along the second row of pixels for one that has the text colour with the focus and not
    // without it. The comparison with the plain picture rules out parts of the bar that have that
    // colour anyway.
    for (int x = 0; x < focused.width(); ++x)
        markInTextColour |= focused.pixelColor(x, 1) == WindowTextColor() &&
                            plain.pixelColor(x, 1) != WindowTextColor();
    EXPECT_TRUE(markInTextColour);

    EXPECT_EQ(bar->contextMenuPolicy(), Qt::PreventContextMenu);
    QWidget* popup = nullptr;
    // Set up before the event is sent: an open menu runs an event loop of its own, and this closes
    // it from inside, so the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {50, 8}, bar->mapToGlobal(QPoint(50, 8)));
    QApplication::sendEvent(bar, &menu);
    // When no menu opens, the timer above runs here, while the variables it refers to are still
    // alive.
    ProcessEvents();
    EXPECT_EQ(popup, nullptr) << "a context menu opened";
}

TEST(Edit, TheFilterLeavesOutWhatItDoesNotTakeFromTypingAndPasting) {
    TestForm form;
    form.BuildLayout();
    TEdit edit(&form, {0, 0, 200, 24}, QStringLiteral("ab"), 8);
    // Takes whole characters and not UTF-16 units, so the smiley comes as the single value 0x1F600
    // and is refused for being 0x10000 or more.
    edit.SetCharFilter([](char32_t c) { return c != U'x' && c < 0x10000; });
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("cx"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc")) << "a left-out key types nothing";
    EXPECT_EQ(edit.cursorPosition(), 3);
    edit.setCursorPosition(1);
    // The cursor is after the "a" of "abc". The x and the smiley drop out and the d goes in, which
    // gives "adbc" with the cursor at 2 and not at the length of what was pasted.
    edit.insert(QStringLiteral("x\U0001F600d"));
    EXPECT_EQ(edit.text(), QStringLiteral("adbc")) << "the rest of a paste goes in";
    EXPECT_EQ(edit.cursorPosition(), 2) << "the cursor stays after what went in";
    edit.end(false);
    // Brings the text to 7 characters of the 8 allowed, leaving one place.
    QTest::keyClicks(&edit, QStringLiteral("efg"));
    // Only half of the smiley fits the one place left: half a character is none.
    edit.insert(QStringLiteral("\U0001F600"));
    // The smiley is two units, 0xD83D and 0xDE00. Cut to the one free place it would leave 0xD83D,
    // which the filter's test for values below 0x10000 would let in, so the box has to refuse the
    // half itself.
    EXPECT_EQ(edit.text(), QStringLiteral("adbcefg"));
    // The h takes the eighth place and the i finds none.
    QTest::keyClicks(&edit, QStringLiteral("hi"));
    EXPECT_EQ(edit.text(), QStringLiteral("adbcefgh")) << "a full box takes no more";
}

TEST(MessageBox, TakesTheFontGivenAndItsButtonHasNoIcon) {
    const QFont font = PixelFont("MS Sans Serif", 16);
    SetMessageFont(font);
    MessageBoxCloser boxes;
    QFont seen;
    bool buttonIcon = true;
    // The values are copied out while the box is open and compared after ShowMessage has returned,
    // since the box must not be used once it is closed.
    boxes.onBox = [&](QMessageBox* box) {
        seen = box->font();
        buttonIcon = !box->button(QMessageBox::Ok)->icon().isNull();
    };
    ShowMessage(QStringLiteral("Hei"));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(seen.pixelSize(), 16);
    EXPECT_EQ(seen.family(), font.family());
    EXPECT_FALSE(buttonIcon);
}

TEST(Application, LoadsQtsOwnTranslationOnce) {
    EXPECT_FALSE(TheApplication().LoadQtTranslation(QStringLiteral("qtbase_xx_none")));
    EXPECT_TRUE(TheApplication().LoadQtTranslation(QStringLiteral("qtbase_fi")));
    // Loading the same translation again answers true as well, but must not add a second
    // translator. The count below also shows that the failed name left none behind.
    EXPECT_TRUE(TheApplication().LoadQtTranslation(QStringLiteral("qtbase_fi")));
    // Needs Qt's own Finnish translation to be installed on the machine that runs the test.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Kumoa"));
    EXPECT_EQ(TheApplication().findChildren<QTranslator*>().size(), 1) << "installed once";
}

namespace {

QString WholeText(QAccessibleInterface* accessible) {
    QAccessibleTextInterface* text = accessible->textInterface();
    // A control without text gives a marker and not an empty string, so a missing interface is not
    // mistaken for an empty text.
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
}

} // namespace

// A label is static text: named by its caption unless named otherwise, its text its caption;
// a window that is not the main window is a dialog; an unnamed picture a plain graphic.
TEST(Accessible, DrawnControlsTellTheirRolesNamesAndTexts) {
    TestForm form;
    form.BuildLayout();
    auto* label = new TLabel(&form, {0, 0, 50, 20}, QStringLiteral("12"), form.font(), 0);
    auto* picture = new TImage(&form, {0, 30}, QImage(10, 10, QImage::Format_RGB32));
    auto* box = new TPaintBox(&form, {0, 50, 40, 40});
    // The interface belongs to Qt's own store and is not deleted here. It reads the label afresh
    // each time it is asked, so the same pointer is used after the name and the caption have
    // changed.
    QAccessibleInterface* ofLabel = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(ofLabel, nullptr);
    EXPECT_EQ(ofLabel->role(), QAccessible::StaticText);
    EXPECT_EQ(ofLabel->text(QAccessible::Name), QStringLiteral("12")) << "unnamed: its caption";
    label->setAccessibleName(QStringLiteral("Pisteet"));
    label->SetCaption(QStringLiteral("137"));
    EXPECT_EQ(ofLabel->text(QAccessible::Name), QStringLiteral("Pisteet"));
    EXPECT_EQ(WholeText(ofLabel), QStringLiteral("137"));
    QAccessibleTextInterface* text = ofLabel->textInterface();
    // The end is not included: from 1 up to 3 of "137" gives "37".
    EXPECT_EQ(text->text(1, 3), QStringLiteral("37"));
    // An end of 9 in a text of 3 gives nothing at all, not the part that exists.
    EXPECT_EQ(text->text(2, 9), QString()) << "beyond the end";
    EXPECT_EQ(ofLabel->valueInterface(), nullptr) << "a label has no value";
    const QRect second = text->characterRect(1);
    EXPECT_TRUE(second.isValid());
    // Rectangle and point are both in screen coordinates, so the middle of the second character
    // must lead back to offset 1.
    EXPECT_EQ(text->offsetAtPoint(second.center()), 1);

    QAccessibleInterface* ofPicture = QAccessible::queryAccessibleInterface(picture);
    EXPECT_EQ(ofPicture->role(), QAccessible::Graphic);
    EXPECT_EQ(ofPicture->childCount(), 0);
    EXPECT_EQ(ofPicture->tableInterface(), nullptr);
    EXPECT_EQ(ofPicture->textInterface(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::List);
    // This form was never handed to the application with CreateForm, so it is not the main window.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Dialog);
}

// A paint box given items is a list of list items, one per row, from the top.
TEST(Accessible, APaintBoxGivenItemsIsAList) {
    TestForm form;
    form.BuildLayout();
    auto* box = new TPaintBox(&form, {10, 10, 100, 50});
    SetAccessibleList(box, TestParts(5, 1));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->tableInterface(), nullptr);
    ASSERT_EQ(list->childCount(), 5);
    // The five rows are numbered 0 to 4; an index past the last one gives null and no empty item.
    EXPECT_EQ(list->child(5), nullptr);
    QAccessibleInterface* item = list->child(3);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("3,0"));
    EXPECT_EQ(item->tableCellInterface(), nullptr);
    EXPECT_TRUE(item->state().focusable) << "walked by the keys";
    EXPECT_FALSE(item->state().focused) << "the box has no focus";
    // The box is 50 high with five rows, 10 each, so row 3 starts 3 * 10 = 30 below its top. Items
    // report their place in screen coordinates, hence the mapping.
    EXPECT_EQ(item->rect().top(), box->mapToGlobal(QPoint(0, 30)).y());
    EXPECT_EQ(item->rect().height(), 10);
}

// ---- Termination signals

extern "C" void MarkSignal(int) {}

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// In a child process whose three signals have their default handlers (which end it), takes
// them for a while, gives them up and then gets `number`, as a program on its way out would;
// the child's exit code, -1 when the signal ended it.
int ExitAfterSignalOnTheWayOut(int number) {
    // A process of its own is needed because a signal with its default handler would end the whole
    // test run. The child leaves through _exit, which skips the exit handlers and buffers it
    // inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        for (int each : kTerminationSignals)
            ::signal(each, SIG_DFL);
        { TerminationSignals taken([] {}); }
        ::raise(number);
        ::_exit(0);
    }
    int status = 0;
    // A fork or a wait that failed also gives -1, so trouble of that kind cannot pass for the 0 of
    // a child that lived through the signal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(TerminationSignals, AreTakenEvenWhereIgnoredAndKeptUntilTheProcessEnds) {
    // A handler of the test's own goes in first. Finding it gone later proves that the object
    // replaced it, whatever the handlers were when the test started.
    struct sigaction mine {};
    mine.sa_handler = MarkSignal;
    sigemptyset(&mine.sa_mask);
    // Kept in the order of kTerminationSignals, so that the last lines can put back what was there
    // before.
    struct sigaction original[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(::sigaction(kTerminationSignals[i], &mine, &original[i]), 0);
    // SIGINT is ignored before, as under nohup or in the background of a shell.
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGINT, &ignored, nullptr), 0);

    int calls = 0;
    {
        TerminationSignals taken([&calls] { ++calls; });
        for (int number : kTerminationSignals) {
            struct sigaction now {};
            ::sigaction(number, nullptr, &now);
            EXPECT_NE(now.sa_handler, MarkSignal) << number;
            EXPECT_NE(now.sa_handler, SIG_IGN) << number;
        }
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        // The callback is not run from inside the signal handler but from the event loop. Both
        // signals were raised before any event was handled, and so they end in one call.
        ProcessEvents();
        EXPECT_EQ(calls, 1) << "signals close together make one call";
    }
    // After the object, a signal is ignored and not kept for the next one.
    ::raise(SIGTERM);
    int laterCalls = 0;
    {
        TerminationSignals later([&laterCalls] { ++laterCalls; });
        ProcessEvents();
        // The SIGTERM raised between the two objects was dropped; had it been kept, this second
        // object would report it now.
        EXPECT_EQ(laterCalls, 0);
        ::raise(SIGINT);
        ProcessEvents();
        EXPECT_EQ(laterCalls, 1);
    }
    // The first object is gone, and the signals raised since then have not reached its callback.
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 3; ++i)
        ::sigaction(kTerminationSignals[i], &original[i], nullptr);
}

TEST(TerminationSignals, ASignalOnTheWayOutDoesNotEndTheProgram) {
    for (int number : kTerminationSignals)
        EXPECT_EQ(ExitAfterSignalOnTheWayOut(number), 0) << number;
}

// ---- Boxes that do not wait for the player

TEST(MessageBox, ALimitClosesTheOpenBoxAndTheLaterOnesByThemselves) {
    QStringList closedByLimit;
    std::function<void()> nested;
    // The box that is open when the limit is set, and one opened after it.
    QTimer::singleShot(0, [&] {
        // Runs inside the event loop of the first box, so the limit of 40 ms has to apply to a box
        // that is already open.
        LimitMessageWaits(40);
        // Opens the second box from inside the loop of the first. ShowMessage for the first cannot
        // return until this nested call has, which is why the list begins with "Toinen".
        QTimer::singleShot(0, [&] {
            ShowMessage(QStringLiteral("Toinen"));
            closedByLimit << QStringLiteral("Toinen");
        });
    });
    ShowMessage(QStringLiteral("Ensimmäinen"));
    closedByLimit << QStringLiteral("Ensimmäinen");
    // Zero takes the limit off. It holds for all boxes, so it would otherwise close the third one
    // below too.
    LimitMessageWaits(0);
    EXPECT_EQ(closedByLimit, (QStringList{"Toinen", "Ensimmäinen"}));

    // Without the limit a box waits: it is still open after the same time.
    bool stillOpen = false;
    // 80 ms is twice the old limit: if it were still in force, the box would be gone by now. The
    // timer then closes the box itself, or ShowMessage would never return.
    QTimer::singleShot(80, [&] {
        stillOpen = QApplication::activeModalWidget() != nullptr;
        CloseMessageBoxes();
    });
    ShowMessage(QStringLiteral("Kolmas"));
    EXPECT_TRUE(stillOpen);
}

TEST(MessageBox, CloseMessageBoxesClosesEveryOpenBox) {
    int closed = 0;
    QTimer::singleShot(0, [&] {
        // Fires in the loop of the inner box, when both boxes are open. A single call has to close
        // the two of them; if the outer one stayed open, the last ShowMessage would wait for ever.
        QTimer::singleShot(0, [] { CloseMessageBoxes(); });
        ShowMessage(QStringLiteral("Sisempi"));
        ++closed;
    });
    ShowMessage(QStringLiteral("Ulompi"));
    ++closed;
    EXPECT_EQ(closed, 2);
    // Nothing modal may be left behind, since it would keep input from the windows of later tests.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
