// The platform layer on its own: forms, boxes, the timer and the controls.
#include "TestSupport.h"

#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Two colours of the 24-bit blue-high form that the layer takes.
constexpr int kTestBackground = 12298922; // (170, 170, 187)
constexpr int kTestPanel = 12294553;      // (153, 153, 187)

class TestForm : public TForm {
public:
    void BuildLayout() override {
        SetDesignBounds(100, 50, 300, 200);
        SetDesign(QStringLiteral("Testi"), kTestBackground, DesignFont("MS Sans Serif", 11));
        button = new TButton(this, {10, 10, 80, 30}, QStringLiteral("Nappi"));
    }
    TButton* button = nullptr;
};

class FailingForm : public TForm {
public:
    void BuildLayout() override { throw std::runtime_error("ei rakennu"); }
};

} // namespace

TEST(Form, ShowRunsOnShowBeforeTheWindowAppearsAndOnlyWhenHidden) {
    TestForm form;
    form.EnsureBuilt();
    int shows = 0;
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
    form.hide();
    form.Show();
    EXPECT_EQ(shows, 2);
}

TEST(Form, CloseBoxAndCloseHideASecondaryWindowThroughOnClose) {
    TestForm form;
    form.EnsureBuilt();
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        EXPECT_EQ(action, TCloseAction::caHide);
    };
    form.Show();
    form.button->setText(QStringLiteral("tila"));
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
    EXPECT_EQ(form.pos(), QPoint(100, 50));
    EXPECT_EQ(form.size(), QSize(292, 173));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Testi"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(170, 170, 187));
}

TEST(Application, AFailureInBuildingAWindowLeavesItsReferenceEmpty) {
    TFormRef<FailingForm> reference;
    reference = reinterpret_cast<FailingForm*>(0x1);
    EXPECT_THROW(TheApplication().CreateForm(reference), std::runtime_error);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(TheApplication().MainForm(), nullptr);
}

// ---- Windows built when first needed

// Records when its layout is built and when its creation and show handlers run.
class RecordingForm : public TForm {
public:
    void BuildLayout() override {
        events.push_back("build");
        SetDesign(QStringLiteral("Kirjaava"), kTestBackground, DesignFont("MS Sans Serif", 11));
        button = new TButton(this, {10, 10, 80, 30}, QStringLiteral("Nappi"));
        OnCreate = [this](TObject*) { events.push_back("create"); };
        OnShow = [this](TObject*) {
            events.push_back(button ? "show with its button" : "show without its button");
        };
    }
    TButton* button = nullptr;
    std::vector<std::string> events;
};

class BrokenLayoutForm : public TForm {
public:
    void BuildLayout() override {
        ++attempts;
        new TButton(this, {10, 10, 80, 30}, QStringLiteral("Puolikas"));
        throw std::runtime_error("ei rakennu");
    }
    int attempts = 0;
};

class FormsBuiltWhenNeeded : public ::testing::Test {
protected:
    void SetUp() override {
        TheApplication().CreateForm(main);
        TheApplication().CreateForm(second);
    }
    void TearDown() override { TheApplication().DestroyForms(); }

    TFormRef<RecordingForm> main;
    TFormRef<RecordingForm> second;
};

TEST_F(FormsBuiltWhenNeeded, TheMainWindowIsBuiltAtOnceTheOthersWaitUntilNeeded) {
    ASSERT_NE(main.Peek(), nullptr);
    ASSERT_NE(second.Peek(), nullptr);
    EXPECT_TRUE(main.Peek()->IsBuilt());
    EXPECT_EQ(main.Peek()->events, (std::vector<std::string>{"build", "create"}));
    EXPECT_EQ(TheApplication().MainForm(), main.Peek());
    EXPECT_FALSE(second.Peek()->IsBuilt());
    EXPECT_TRUE(second.Peek()->events.empty());
    EXPECT_TRUE(second != nullptr && static_cast<bool>(second)) << "testing the reference builds";
    EXPECT_FALSE(second.Peek()->IsBuilt());
}

TEST_F(FormsBuiltWhenNeeded, ReachingAWindowThroughItsReferenceBuildsItOnce) {
    EXPECT_EQ(second->button->text(), QStringLiteral("Nappi"));
    EXPECT_EQ((*second).windowTitle(), QStringLiteral("Kirjaava"));
    const QWidget* asPointer = second;
    EXPECT_EQ(asPointer, second.Peek());
    EXPECT_EQ(second.Peek()->events, (std::vector<std::string>{"build", "create"}));
    EXPECT_FALSE(second.Peek()->isVisible());
}

TEST_F(FormsBuiltWhenNeeded, EveryWayOfShowingBuildsBeforeTheShowHandlerRuns) {
    RecordingForm* const form = second.Peek();
    form->Show();
    EXPECT_EQ(form->events, (std::vector<std::string>{"build", "create", "show with its button"}));
    EXPECT_TRUE(form->isVisible());
    form->Close();

    TFormRef<RecordingForm> third;
    TheApplication().CreateForm(third);
    third.Peek()->show(); // the way the toolkit itself shows a window
    EXPECT_TRUE(third.Peek()->IsBuilt());
    EXPECT_NE(third.Peek()->button, nullptr);
    EXPECT_TRUE(third.Peek()->isVisible());
}

TEST_F(FormsBuiltWhenNeeded, AWindowThatCannotBeBuiltFailsEachTimeAndIsNeverShown) {
    TFormRef<BrokenLayoutForm> broken;
    TheApplication().CreateForm(broken);
    ASSERT_NE(broken, nullptr) << "only the main window's failure empties its reference";
    BrokenLayoutForm* const form = broken.Peek();
    EXPECT_THROW(broken->Show(), std::runtime_error);
    EXPECT_THROW(form->show(), std::runtime_error);
    EXPECT_THROW(form->EnsureBuilt(), std::runtime_error);
    EXPECT_EQ(form->attempts, 1) << "a half-built layout is never built over again";
    EXPECT_FALSE(form->isVisible());

    MessageBoxCloser boxes;
    main->button->OnClick = [&](TObject*) { broken->Show(); };
    main->Show();
    QTest::mouseClick(main->button, Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("ei rakennu.")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main->isVisible()) << "the program goes on";
}

// The faces that the designs name are seldom installed; the stand-in asked for first must be
// the very face that the font system would have substituted.
TEST(DesignFont, NamesTheDesignedFaceAndAsksFirstForTheInstalledStandIn) {
    const struct {
        const char* family;
        QStringList substitutedFrom; // a request that leaves the choice to the font system
    } cases[] = {
        {"MS Sans Serif", {"MS Sans Serif", "Liberation Sans", "Arial"}},
        {"Times New Roman", {"Times New Roman"}},
    };
    const QStringList installed = QFontDatabase::families();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QFont font = DesignFont(c.family, 19, true);
        EXPECT_TRUE(font.families().contains(QString::fromLatin1(c.family)));
        EXPECT_TRUE(installed.contains(font.families().first(), Qt::CaseInsensitive) ||
                    font.families() == QStringList{QString::fromLatin1(c.family)});
        QFont substituted = font;
        substituted.setFamilies(c.substitutedFrom);
        substituted.setStyleStrategy(QFont::PreferDefault);
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(substituted).family());
        EXPECT_EQ(QFontInfo(font).pixelSize(), 19);
        EXPECT_TRUE(QFontInfo(font).bold());
    }
}

TEST(ImageList, ProducesItsPicturesOnceWhenOneIsFirstNeeded) {
    int produced = 0;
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
    list.Draw(canvas, 2, 0, 1);
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(canvas.pixelColor(3, 1), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
    QImage green(2, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    list.Add(green);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Image(0).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(list.Image(2).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(produced, 1);
}

TEST(Application, AFailureInAHandlerIsShownWithAFullStopAndTheProgramGoesOn) {
    TheApplication().SetTitle(QStringLiteral("Otsikko"));
    TestForm form;
    form.EnsureBuilt();
    int clicks = 0;
    form.button->OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw std::runtime_error("Jotain meni rikki");
    };
    form.Show();
    MessageBoxCloser boxes;
    QTest::mouseClick(form.button, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Jotain meni rikki."));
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
    TTimer timer(nullptr, 5);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetEnabled(true);

    MessageBoxCloser boxes;
    boxes.onBox = [&](QMessageBox* box) {
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((box->frameGeometry().center() - screenCentre).manhattanLength(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000)) << "timer stopped";
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          form.button->geometry().center());
    };
    ShowMessage(QStringLiteral("Hei"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Hei")});
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Otsikko"));
    EXPECT_EQ(clicks, 0) << "a window behind the box took a click";
}

TEST(Timer, EnablingAgainDoesNotRestartAndDisablingStopsAtOnce) {
    TTimer timer(nullptr, 1000);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    EXPECT_GE(timer.RemainingTime(), 990) << "the first tick comes one interval later";
    QTest::qWait(60);
    timer.SetEnabled(true);
    EXPECT_LE(timer.RemainingTime(), 950) << "enabling again restarted the interval";
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    ProcessEvents();
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    EXPECT_GE(timer.RemainingTime(), 990) << "enabling a disabled timer starts afresh";
}

TEST(Label, KeepsItsDesignedSizeUntilItsTextOrFontChanges) {
    TestForm form;
    form.EnsureBuilt();
    const QFont font = DesignFont("Times New Roman", 37);
    TLabel label(&form, {136, 16, 73, 42}, QStringLiteral("0"), font, kTestPanel);
    EXPECT_EQ(label.geometry(), QRect(136, 16, 73, 42));

    const QFontMetrics metrics(font);
    label.SetCaption(QStringLiteral("1234"));
    EXPECT_EQ(label.geometry(),
              QRect(136, 16, metrics.horizontalAdvance(QStringLiteral("1234")), metrics.height()));

    TLabel coloured(&form, {16, 16, 200, 42}, QStringLiteral("0"), font, kTestPanel);
    coloured.SetFontColor(Qt::gray);
    EXPECT_EQ(coloured.geometry(),
              QRect(16, 16, metrics.horizontalAdvance(QStringLiteral("0")), metrics.height()))
        << "a colour change sizes it too";

    const QImage picture = coloured.grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, picture.height() - 1), QColor(153, 153, 187)) << "opaque";
}

TEST(ScrollBar, ClampsAndReportsOnlyRealChanges) {
    TestForm form;
    form.EnsureBuilt();
    TScrollBar bar(&form, {0, 0, 200, 16}, 15, 250, 1, 15);
    int changes = 0;
    bar.OnChange = [&](TObject*) { ++changes; };
    bar.SetPosition(15);
    EXPECT_EQ(changes, 0);
    bar.SetPosition(1000);
    EXPECT_EQ(bar.Position(), 250);
    EXPECT_EQ(changes, 1);
    bar.SetPosition(999);
    EXPECT_EQ(changes, 1) << "clamped to where it already was";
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

struct MouseRecord {
    TMouseButton button;
    int x, y;
};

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
        form.resize(600, 500);
        form.Show();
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
    QTest::mousePress(window, Qt::LeftButton, {}, {16, 80});
    // Positions relative to the picture, off it to the left and below.
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1].button, TMouseButton::mbRight);
    EXPECT_EQ(std::make_pair(downs[1].x, downs[1].y), std::make_pair(-12, 390));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].button, TMouseButton::mbRight);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, {4, 470});
    ASSERT_EQ(ups.size(), 2u) << "the left release ends the capture wherever it is";
    EXPECT_EQ(ups[1].button, TMouseButton::mbLeft);

    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, {4, 470});
    EXPECT_EQ(downs.size(), 2u) << "without the capture, events off the picture are not ours";
}

TEST_F(ImageFixture, WithoutALeftPressOnlyEventsOverThePictureAreReported) {
    QWindow* window = form.windowHandle();
    QTest::mousePress(window, Qt::RightButton, {}, {16 + 5, 80 + 5});
    QTest::mouseRelease(window, Qt::RightButton, {}, {4, 470});
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_TRUE(ups.empty()) << "a right release off the picture";
}

TEST_F(ImageFixture, DrawingIntoThePictureShowsAfterARefresh) {
    TImageList tiles(nullptr);
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    tiles.Add(red);
    tiles.Draw(image->Canvas(), 330, 330, 0);
    EXPECT_EQ(image->Picture().pixelColor(345, 345), QColor(Qt::red));
    EXPECT_EQ(image->Picture().pixelColor(329, 329), QColor(Qt::white));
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
    QTest::mouseRelease(&form, Qt::LeftButton, {}, {590, 5});
    EXPECT_EQ(clicks, 1) << "released off the picture";
}
