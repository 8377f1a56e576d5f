// SPDX-License-Identifier: MIT
// The settings window of a single game: its layout, loading the main window's fields into
// the controls, writing every move of the player back at once, and how opening and closing
// it interlock with the main window's "Yksittäinen peli".
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/Asetukset.h"
#include "platform/Colors.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliMain.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <climits>
#include <optional>
#include <ostream>

// Readable failure messages for texts and settings.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace score {
// This overload sits in namespace score because gtest finds PrintTo by argument-dependent lookup,
// that is, in the namespace of the printed type. Moved into the anonymous namespace below, it
// would no longer be found and a failed comparison would print raw bytes.
static void PrintTo(const GameSettings& s, std::ostream* out) {
    *out << "{AikarajaPaalla " << s.AikarajaPaalla << ", Aikaraja " << s.Aikaraja
         << ", AikarajanBonus " << s.AikarajanBonus << ", Taso " << s.Taso << "}";
}
} // namespace score

namespace {

// The two colours tell the state of the time limit on the main window: the tests expect grey
// labels while the limit is off and black ones while it is on.
const QColor kGrey = ColorFromValue(clGray);
const QColor kBlack = ColorFromValue(clBlack);

// The four single-game fields of the main window, in the order of the score file:
// {AikarajaPaalla, Aikaraja, AikarajanBonus, Taso}.
using Settings = score::GameSettings;

// Writes straight into the game's settings, past the controls of the settings window. No change
// handler runs, so bars, box and captions keep their old state until a showing loads them again.
void Store(const Settings& s) {
    frmPomppeli->Kulku.AsetaAsetukset(s);
}

Settings Stored() {
    return frmPomppeli->Kulku.Asetukset();
}

const Settings kDefaults = asetukset::kOletukset;
// Of each table entry the tests use alin as the lowest bar position, ylin as the highest and
// isoAskel as the page step.
constexpr asetukset::Asetus kAikaraja = asetukset::kAikaraja;
constexpr asetukset::Asetus kTaso = asetukset::kTaso;
constexpr asetukset::Asetus kBonus = asetukset::kAikarajanBonus;

// A fresh start without a score file, the main window shown, and every change and click
// handler of the settings window wrapped so that a test sees which of them ran, in order.
class SettingsWindow : public testing::Test {
protected:
    // The members below are constructed before this body runs, so the windows and their handlers
    // already exist here. Wrapping comes before any showing, so the handler runs caused by the
    // first loading are recorded as well.
    SettingsWindow() {
        Watch(frmAsetus->scrlTaso->OnChange, "MuutaTaso");
        Watch(frmAsetus->scrlAika->OnChange, "MuutaAika");
        Watch(frmAsetus->scrlLisaaika->OnChange, "MuutaLisaaika");
        Watch(frmAsetus->cbAikaraja->OnClick, "Varmista");
        frmPomppeli->Show();
        ProcessEvents();
    }

    // The init capture copies the old handler into the lambda before the assignment replaces it,
    // so the real handler still runs. The name is noted before the inner call; a handler that sets
    // off another is therefore listed ahead of it. Wrapping the same event twice would note each
    // run twice.
    void Watch(TNotifyEvent& event, const char* name) {
        event = [this, inner = event, name](TObject* sender) {
            runs << QString::fromLatin1(name);
            inner(sender);
        };
    }

    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Goes through the main window's button and not through a direct Show, because the click also
    // switches off btnCustomPeli, which the tests of the interlock depend on.
    static void OpenSettings() {
        Click(frmPomppeli->btnAsetus);
        ProcessEvents();
    }

    // A key as the player types it: to whichever control has the focus.
    static void Press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        // A fatal assertion leaves only this helper, not the calling test. Without a focused
        // control no key is sent, and the test goes on with the failure recorded.
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }

    static void FocusOn(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        // Qt hands the application focus to a control only in the active window. Checking it here
        // shows a missing activation at once, before a key goes to the wrong control.
        ASSERT_EQ(QApplication::focusWidget(), control);
    }

    // The time limit flag colours both the heading and the number of the time display, so the two
    // are checked as a pair.
    static void ExpectMainLabelsColoured(const QColor& colour) {
        EXPECT_EQ(frmPomppeli->lblOtsake2->FontColor(), colour);
        EXPECT_EQ(frmPomppeli->lblAika->FontColor(), colour);
    }

    // The order of these members matters: the directory exists before the windows are created and
    // is removed after they are destroyed, since members are destroyed in reverse order.
    ScratchDirectory scratch_;
    WindowSet windows_;
    MessageBoxCloser boxes_;
    // Names of the wrapped handlers in the order they ran, one entry for each run. Tests clear it
    // just before the step they examine, because opening the window may add entries of its own.
    QStringList runs;
};

// ---- Layout

TEST_F(SettingsWindow, WindowHasItsDesignedFrameColourAndFont) {
    EXPECT_FALSE(frmAsetus->isVisible());
    EXPECT_EQ(frmAsetus->windowTitle(), QStringLiteral("Yksittäisen pelin asetukset"));
    EXPECT_EQ(frmAsetus->pos(), QPoint(206, 111));
    // The inner size comes to 351 by 312.
    EXPECT_EQ(frmAsetus->size(), QSize(359 - 8, 339 - 27)); // outer bounds less the frame
    EXPECT_EQ(frmAsetus->palette().color(QPalette::Window), QColor(170, 170, 187));
    EXPECT_TRUE(frmAsetus->font().families().contains(QStringLiteral("Times New Roman")));
    EXPECT_EQ(frmAsetus->font().pixelSize(), 19);
    EXPECT_FALSE(frmAsetus->font().bold());
}

// Compares the widgets with one table twice over: its order must match the order of creation, and
// its rectangles must match the geometry. Adding, removing or reordering a control in the window
// means changing the table at the same place.
TEST_F(SettingsWindow, ComponentsAreCreatedInDesignOrderAtTheirBounds) {
    TfrmAsetus& f = *frmAsetus;
    const struct {
        QWidget* widget;
        QRect bounds;
    } design[] = {
        {f.Shape1, {16, 16, 321, 153}},     {f.Shape2, {16, 184, 321, 65}},
        {f.Bevel2, {16, 184, 321, 65}},     {f.Bevel1, {16, 16, 321, 153}},
        {f.lblOtsake1, {24, 192, 166, 21}}, {f.lblOtsake2, {24, 56, 92, 21}},
        {f.lblOtsake3, {24, 112, 125, 21}}, {f.lblAika, {24, 80, 14, 31}},
        {f.lblTaso, {24, 216, 14, 31}},     {f.lblLisaaika, {24, 136, 14, 31}},
        {f.cbAikaraja, {24, 24, 97, 17}},   {f.scrlAika, {72, 88, 257, 16}},
        {f.scrlTaso, {72, 224, 257, 16}},   {f.scrlLisaaika, {72, 144, 257, 16}},
        {f.btnOk, {104, 264, 153, 33}},
    };
    // Children stack in the order they were created: the later paints over the earlier.
    QList<QWidget*> created;
    // QObject lists its children in creation order, but raising or lowering a widget would move it
    // within the list. The cast skips children that are not widgets.
    for (QObject* child : f.children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            created << widget;
    // Must be a fatal check, since the loop below indexes both lists with the same i and would
    // read past the end of the shorter one.
    ASSERT_EQ(created.size(), static_cast<qsizetype>(std::size(design)));
    for (std::size_t i = 0; i < std::size(design); ++i) {
        SCOPED_TRACE(i);
        QWidget* widget = design[i].widget;
        EXPECT_EQ(created[static_cast<qsizetype>(i)], widget);
        if (auto* label = dynamic_cast<TLabel*>(widget)) {
            // A label keeps its designed corner and sizes itself to its caption.
            const QFontMetrics metrics(label->font());
            EXPECT_EQ(label->pos(), design[i].bounds.topLeft());
            EXPECT_GE(label->width(), metrics.horizontalAdvance(label->Caption()));
            EXPECT_GE(label->height(), metrics.height());
        } else if (widget == f.cbAikaraja) {
            // Its caption's descender needs the found font's height; the box grows as much up
            // as down from its designed bounds, no more.
            const int grown = std::max(0, f.cbAikaraja->fontMetrics().height() - 17);
            EXPECT_EQ(widget->geometry(),
                      design[i].bounds.adjusted(0, -grown / 2, 0, grown - grown / 2));
        } else {
            EXPECT_EQ(widget->geometry(), design[i].bounds);
        }
    }
}

// The whole caption of the check box shows, the descender of its "j" too: the ink of the
// caption alone, drawn in the box's font, all lies inside the box as the box paints itself.
TEST_F(SettingsWindow, TheCheckBoxShowsAllOfItsCaption) {
    TCheckBox* box = frmAsetus->cbAikaraja;
    const QFontMetrics metrics(box->font());
    // The rectangle is measured from the baseline at y 0, with y growing downwards, so its bottom
    // is positive for a letter that reaches below the line.
    const QRect j = metrics.tightBoundingRect(QStringLiteral("j"));
    EXPECT_GE(box->height(), metrics.height()) << "the box is lower than a line of its font";
    // Where the style puts the caption's baseline, the "j" reaches down by its descent.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    // The line of text is centred in the contents rectangle, and its baseline lies one ascent
    // below the top of the line. For example, a contents rectangle from 0 with height 22, a line
    // height of 22 and an ascent of 17 give a baseline of 17; a "j" reaching 4 lower ends in row
    // 21, the last row of a box 22 high.
    const int baseline = text.top() + (text.height() - metrics.height()) / 2 + metrics.ascent();
    EXPECT_LE(baseline + j.bottom(), box->height() - 1) << "the descender of the j is cut off";
}

// The window has not been shown yet, so the three value labels still carry the "0" of the design.
// The first showing replaces it with the stored numbers.
TEST_F(SettingsWindow, LabelsCarryTheirCaptionsAndFonts) {
    TfrmAsetus& f = *frmAsetus;
    const struct {
        TLabel* label;
        const char* caption;
        int pixelSize;
        bool bold;
    } labels[] = {
        {f.lblOtsake1, "Painalluksia ratkaisuun", 19, false},
        {f.lblOtsake2, "Aikaa alussa", 19, false},
        {f.lblOtsake3, "Lisäaikaa/näpäys", 19, false},
        {f.lblAika, "0", 27, true},
        {f.lblTaso, "0", 27, true},
        {f.lblLisaaika, "0", 27, true},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.caption);
        // The captions are plain char literals with "ä" and "ö" in them, so they have to be
        // decoded as UTF-8 before the comparison.
        EXPECT_EQ(l.label->Caption(), QString::fromUtf8(l.caption));
        EXPECT_TRUE(l.label->font().families().contains(QStringLiteral("Times New Roman")));
        EXPECT_EQ(l.label->font().pixelSize(), l.pixelSize);
        EXPECT_EQ(l.label->font().bold(), l.bold);
        EXPECT_EQ(l.label->FontColor(), WindowTextColor());
    }
}

// The design's values as numbers, so that a change in the table of settings shows here.
TEST_F(SettingsWindow, TheBarsRunOverTheDesignsRanges) {
    TfrmAsetus& f = *frmAsetus;
    const struct {
        const char* name;
        TScrollBar* bar;
        int min, max, largeChange;
    } bars[] = {
        {"scrlAika", f.scrlAika, 0, 600, 30},
        {"scrlTaso", f.scrlTaso, 15, 250, 15},
        {"scrlLisaaika", f.scrlLisaaika, 0, 60, 5},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.bar->minimum(), b.min);
        EXPECT_EQ(b.bar->maximum(), b.max);
        EXPECT_EQ(b.bar->pageStep(), b.largeChange);
    }
}

// Here the bars are held against the shared table of settings, while the test above holds them
// against plain numbers. Together they tell a bar that has come loose from the table from a table
// whose values have changed.
TEST_F(SettingsWindow, BarsCheckBoxAndButtonHaveTheirDesignSettings) {
    TfrmAsetus& f = *frmAsetus;
    const struct {
        TScrollBar* bar;
        int min, max, smallChange, largeChange;
    } bars[] = {
        {f.scrlAika, kAikaraja.alin, kAikaraja.ylin, 1, kAikaraja.isoAskel},
        {f.scrlTaso, kTaso.alin, kTaso.ylin, 1, kTaso.isoAskel},
        {f.scrlLisaaika, kBonus.alin, kBonus.ylin, 1, kBonus.isoAskel},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.max);
        EXPECT_EQ(b.bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(b.bar->minimum(), b.min);
        EXPECT_EQ(b.bar->maximum(), b.max);
        EXPECT_EQ(b.bar->singleStep(), b.smallChange);
        EXPECT_EQ(b.bar->pageStep(), b.largeChange);
        // Before the first showing each bar stands at its minimum. The loading tests rest on this:
        // a stored value equal to the minimum, or clamped to it, does not move the bar and so runs
        // no handler.
        EXPECT_EQ(b.bar->Position(), b.min);
    }
    EXPECT_EQ(f.cbAikaraja->text(), QStringLiteral("Aikaraja"));
    EXPECT_FALSE(f.cbAikaraja->Checked());
    EXPECT_FALSE(f.cbAikaraja->isTristate());
    EXPECT_EQ(f.btnOk->text(), QStringLiteral("OK"));
    // If OK were a default button, Enter would press it from the other controls too. The keyboard
    // test below relies on Enter working only while OK itself has the focus.
    EXPECT_FALSE(f.btnOk->isDefault());
    EXPECT_FALSE(f.btnOk->autoDefault());
}

TEST_F(SettingsWindow, PanelsAreFramedByALoweredBevel) {
    // grab() paints the widget into a pixmap even while the window is hidden, so nothing has to be
    // shown for this test.
    const QImage image = frmAsetus->grab().toImage();
    const QColor panel(153, 153, 187), shadow(128, 128, 128), highlight(255, 255, 255);
    // The sample points follow from the panel rectangles. The upper one starts at 16,16 and is 321
    // by 153, so its last column is 16 + 321 - 1 = 336 and its last row 16 + 153 - 1 = 168. The
    // lower one starts at y 184 with height 65 and ends in row 248. A lowered bevel is dark along
    // the top and left and light along the bottom and right.
    const struct {
        QPoint at;
        QColor colour;
    } pixels[] = {
        {{8, 8}, QColor(170, 170, 187)}, // the window outside the panels
        {{200, 60}, panel},              // inside the upper panel
        {{300, 200}, panel},             // inside the lower panel
        {{16, 16}, shadow},
        {{200, 16}, shadow},
        {{16, 100}, shadow},
        {{336, 100}, highlight},
        {{200, 168}, highlight},
        {{336, 168}, highlight},
        {{16, 184}, shadow},
        {{336, 248}, highlight},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(testing::Message() << p.at.x() << "," << p.at.y());
        EXPECT_EQ(image.pixelColor(p.at), p.colour);
    }
}

// ---- Loading the fields at the first showing

struct FirstShowing {
    const char* name;
    std::optional<Settings> stored; // none: as loaded at a start without a score file
    Settings bars;                  // where the three bars stand; its flag is not looked at
    // The stored fields once the window is open, which are also the numbers the labels must show.
    // They differ from bars when a field lies below the minimum: the bar stops at its end, but the
    // field keeps its value.
    Settings after;
    // The handlers expected to run during loading, in order. A bar that does not move and a box
    // that is not toggled are left out.
    QStringList runs;
    QColor mainLabels;
};

void PrintTo(const FirstShowing& c, std::ostream* out) {
    *out << c.name;
}

class FirstShowingTest : public SettingsWindow, public testing::WithParamInterface<FirstShowing> {};

// The values are stored before the window opens, and the test then looks at both directions: what
// reached the controls, and what the handlers set off by the loading wrote back into the fields.
TEST_P(FirstShowingTest, LoadsTheFieldsIntoTheControls) {
    const FirstShowing& c = GetParam();
    // Without a stored value the fields stay as the start left them, which is how the case without
    // a score file is tested.
    if (c.stored)
        Store(*c.stored);

    OpenSettings();

    TfrmAsetus& f = *frmAsetus;
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(f.scrlTaso->Position(), c.bars.Taso);
    EXPECT_EQ(f.scrlAika->Position(), c.bars.Aikaraja);
    EXPECT_EQ(f.scrlLisaaika->Position(), c.bars.AikarajanBonus);
    EXPECT_EQ(f.cbAikaraja->Checked(), c.after.AikarajaPaalla == 1);
    ExpectMainLabelsColoured(c.mainLabels);
    const struct {
        TLabel* label;
        std::int32_t value;
    } values[] = {{f.lblTaso, c.after.Taso},
                  {f.lblAika, c.after.Aikaraja},
                  {f.lblLisaaika, c.after.AikarajanBonus}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.value);
        // The label follows the field and not the bar. In the case BelowMin the level is 14, so
        // the label shows 14 while its bar stands at 15.
        EXPECT_EQ(v.label->Caption(), QString::number(v.value));
        // The label grows to the right to hold its number.
        EXPECT_EQ(v.label->x(), 24);
        EXPECT_GE(v.label->width(),
                  QFontMetrics(v.label->font()).horizontalAdvance(v.label->Caption()));
    }
}

// Loading sets the level first, then the bonus, then the time limit, and the check box last. The
// lists are compared with their order, so a change in the loading order shows up here.
const QStringList kAllBars{"MuutaTaso", "MuutaLisaaika", "MuutaAika"};
const QStringList kAllBarsAndBox = kAllBars + QStringList{"Varmista"};

// Takes its argument by value, so the shared constant handed in stays unchanged.
Settings WithFlag(Settings s, std::int32_t flag) {
    s.AikarajaPaalla = flag;
    return s;
}

// The ends of the bars, and one step beyond each.
const Settings kLowest{0, kAikaraja.alin, kBonus.alin, kTaso.alin};
const Settings kHighest{0, kAikaraja.ylin, kBonus.ylin, kTaso.ylin};
// For the level this is 14 against a minimum of 15. The clamped position is the one the bar
// already has, so no handler runs and the field is not corrected.
const Settings kBelowLowest{0, kAikaraja.alin - 1, kBonus.alin - 1, kTaso.alin - 1};
// For the time limit this is 601 against a maximum of 600. The bar really moves from its minimum
// to 600, its handler runs, and the clamped number is written back over the stored one.
const Settings kAboveHighest{0, kAikaraja.ylin + 1, kBonus.ylin + 1, kTaso.ylin + 1};
// The smallest int checks that loading clamps without an overflow on the way, as INT_MAX does for
// the level at the other end.
const Settings kFarBelow{0, INT_MIN, INT_MIN, INT_MIN};
const Settings kFarAbove{0, 100000, 1000, INT_MAX};

// The cases turn on one rule: a handler runs only when its control really changes. Values above
// the maximum are therefore corrected in the fields and values below the minimum are not. A stored
// flag other than 0, such as 2 or -1, ticks the box, and the box's handler then writes it back as
// 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, FirstShowingTest,
    testing::Values(
        FirstShowing{"NoScoreFile", std::nullopt, kDefaults, kDefaults, kAllBars, kGrey},
        FirstShowing{"LimitOn", WithFlag(kDefaults, 1), kDefaults, WithFlag(kDefaults, 1),
                     kAllBarsAndBox, kBlack},
        FirstShowing{"AtDesignPositions", kLowest, kLowest, kLowest, {}, kGrey},
        FirstShowing{"JustAboveMax", kAboveHighest, kHighest, kHighest, kAllBars, kGrey},
        FirstShowing{"FarAboveMax", kFarAbove, kHighest, kHighest, kAllBars, kGrey},
        FirstShowing{"BelowMin", kBelowLowest, kLowest, kBelowLowest, {}, kGrey},
        FirstShowing{"FarBelowMin", kFarBelow, kLowest, kFarBelow, {}, kGrey},
        FirstShowing{"StoredFlagTwo", WithFlag(kDefaults, 2), kDefaults, WithFlag(kDefaults, 1),
                     kAllBarsAndBox, kBlack},
        FirstShowing{"StoredFlagNegative", WithFlag(kDefaults, -1), kDefaults,
                     WithFlag(kDefaults, 1), kAllBarsAndBox, kBlack}),
    [](const testing::TestParamInfo<FirstShowing>& info) { return info.param.name; });

// ---- Later showings

TEST_F(SettingsWindow, LaterShowingWithUnchangedValuesOnlySetsTheCaptions) {
    OpenSettings();
    Click(frmAsetus->btnOk);
    ASSERT_FALSE(frmAsetus->isVisible());
    // The marks would survive if the showing did not set the captions itself. The change handlers
    // cannot do it here, because the values equal the bar positions and no bar moves.
    for (TLabel* label : {frmAsetus->lblTaso, frmAsetus->lblAika, frmAsetus->lblLisaaika})
        label->SetCaption(QStringLiteral("?"));
    runs.clear();

    OpenSettings();

    EXPECT_TRUE(frmAsetus->isVisible());
    EXPECT_EQ(runs, QStringList());
    EXPECT_EQ(Stored(), kDefaults);
    EXPECT_EQ(frmAsetus->lblTaso->Caption(), QStringLiteral("60"));
    EXPECT_EQ(frmAsetus->lblAika->Caption(), QStringLiteral("60"));
    EXPECT_EQ(frmAsetus->lblLisaaika->Caption(), QStringLiteral("3"));
}

TEST_F(SettingsWindow, HiddenWindowKeepsItsControlsUntilTheNextShowingReloadsThem) {
    OpenSettings();
    frmAsetus->Close();
    // The bonus stays at its default of 3 while the other three fields change. That is why
    // MuutaLisaaika is missing from the runs expected after the next opening.
    Store({1, 45, 3, 100});
    EXPECT_EQ(frmAsetus->scrlTaso->Position(), 60);
    EXPECT_EQ(frmAsetus->scrlAika->Position(), 60);
    EXPECT_FALSE(frmAsetus->cbAikaraja->Checked());
    runs.clear();

    OpenSettings();

    EXPECT_EQ(runs, (QStringList{"MuutaTaso", "MuutaAika", "Varmista"}));
    EXPECT_EQ(frmAsetus->scrlTaso->Position(), 100);
    EXPECT_EQ(frmAsetus->lblAika->Caption(), QStringLiteral("45"));
    EXPECT_TRUE(frmAsetus->cbAikaraja->Checked());
    ExpectMainLabelsColoured(kBlack);
}

TEST_F(SettingsWindow, OpeningAgainWhileOpenReloadsNothing) {
    OpenSettings();
    // Makes the fields differ from the controls behind the window's back. If the second click on
    // the button loaded again, the level bar would jump from 60 to 100 and the handlers would run.
    Store({1, 200, 10, 100});
    runs.clear();

    OpenSettings();

    EXPECT_TRUE(frmAsetus->isVisible());
    EXPECT_EQ(runs, QStringList());
    EXPECT_EQ(Stored(), (Settings{1, 200, 10, 100}));
    EXPECT_EQ(frmAsetus->scrlTaso->Position(), 60);
    EXPECT_EQ(frmAsetus->lblTaso->Caption(), QStringLiteral("60"));
    EXPECT_FALSE(frmAsetus->cbAikaraja->Checked());
    EXPECT_FALSE(frmPomppeli->btnCustomPeli->isEnabled());
    EXPECT_TRUE(frmPomppeli->btnAsetus->isEnabled());
}

// The level is stored as 10, so the bar opens at its minimum of 15 with the label showing 10. The
// left key asks for 14, which is clamped to 15: no change, no handler, and the 10 stays. The right
// key moves the bar to 16, and the field follows the bar, so it goes from 10 to 16 and not to 11.
TEST_F(SettingsWindow, ValueBelowMinStaysUntilTheBarReallyMoves) {
    Store({0, 60, 3, 10});
    OpenSettings();
    FocusOn(frmAsetus->scrlTaso);
    runs.clear();

    Press(Qt::Key_Left); // a step towards Min, swallowed by the clamp
    EXPECT_EQ(runs, QStringList());
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Taso, 10);
    EXPECT_EQ(frmAsetus->lblTaso->Caption(), QStringLiteral("10"));

    Press(Qt::Key_Right);
    EXPECT_EQ(runs, QStringList{"MuutaTaso"});
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Taso, 16);
    EXPECT_EQ(frmAsetus->lblTaso->Caption(), QStringLiteral("16"));
}

// ---- Opening and closing

enum class CloseBy { OkClicked, OkByEnter, CloseBox, CloseCall };

struct Closing {
    const char* name;
    CloseBy how;
};

void PrintTo(const Closing& c, std::ostream* out) {
    *out << c.name;
}

class ClosingTest : public SettingsWindow,
                    public testing::WithParamInterface<std::tuple<Closing, bool>> {
protected:
    // The ways to close must end alike, whether through the OK handler, Qt's own close() or the
    // window's Close(). OK is not a default button, so the Enter case has to give it the focus
    // first.
    static void CloseSettings(CloseBy how) {
        switch (how) {
        case CloseBy::OkClicked:
            Click(frmAsetus->btnOk);
            break;
        case CloseBy::OkByEnter:
            FocusOn(frmAsetus->btnOk);
            Press(Qt::Key_Return);
            break;
        case CloseBy::CloseBox:
            frmAsetus->close(); // the window system's close request
            break;
        case CloseBy::CloseCall:
            frmAsetus->Close();
            break;
        }
        ProcessEvents();
    }
};

TEST_P(ClosingTest, ClosingHidesAndGivesSingleGameBackUnlessASeriesRuns) {
    const auto [closing, seriesRuns] = GetParam();
    // The same button starts a series and breaks it off, so a click means the one or the other
    // depending on whether a series is running. The assertion below makes sure that the intended
    // state was reached.
    if (seriesRuns)
        Click(frmPomppeli->btnUusiPeli);
    ASSERT_EQ(frmPomppeli->Kulku.SarjaKaynnissa(), seriesRuns ? 1 : 0);

    OpenSettings();
    EXPECT_FALSE(frmPomppeli->btnCustomPeli->isEnabled());
    EXPECT_TRUE(frmPomppeli->btnAsetus->isEnabled());
    FocusOn(frmAsetus->scrlTaso);
    // Moves the level away from its default, so that the checks after closing can tell a kept
    // value from one that was reset.
    Press(Qt::Key_End);
    runs.clear();

    CloseSettings(closing.how);

    EXPECT_FALSE(frmAsetus->isVisible());
    // Opening the window switches this button off in both cases. Closing switches it on again only
    // when no series is running, since a single game must not start in the middle of one.
    EXPECT_EQ(frmPomppeli->btnCustomPeli->isEnabled(), !seriesRuns);
    EXPECT_EQ(frmPomppeli->btnCustomPeli->text(), QStringLiteral("Yksittäinen peli"));
    EXPECT_EQ(runs, QStringList());
    // Hidden, not destroyed: the controls keep what the player set.
    EXPECT_EQ(frmAsetus->scrlTaso->Position(), kTaso.ylin);
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Taso, kTaso.ylin);
    EXPECT_TRUE(boxes_.texts.isEmpty());

    if (seriesRuns) {
        // Ending the series is what gives the button back when closing the settings could not.
        Click(frmPomppeli->btnUusiPeli); // "Keskeytä sarja"
        EXPECT_TRUE(frmPomppeli->btnCustomPeli->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ClosingTest,
                         testing::Combine(testing::Values(Closing{"OkClicked", CloseBy::OkClicked},
                                                          Closing{"OkByEnter", CloseBy::OkByEnter},
                                                          Closing{"CloseBox", CloseBy::CloseBox},
                                                          Closing{"CloseCall", CloseBy::CloseCall}),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Closing, bool>>& info) {
                             // gtest wants unique names made of letters, digits and underscores.
                             // The four ways to close, each with and without a series, give eight
                             // names such as OkByEnterDuringSeries.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "DuringSeries" : "NoGame");
                         });

// ---- The keyboard

TEST_F(SettingsWindow, FirstActivationFocusesTheCheckBoxAndTabFollowsTheTabOrder) {
    OpenSettings();
    runs.clear();
    EXPECT_TRUE(frmAsetus->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), frmAsetus->cbAikaraja);

    TfrmAsetus& f = *frmAsetus;
    // The level bar comes before the bonus bar in the tab order although it lies lower in the
    // window. The list ends with the check box where the focus began, so five presses also prove
    // that Tab wraps round.
    const QList<QWidget*> expected{f.scrlAika, f.scrlTaso, f.scrlLisaaika, f.btnOk, f.cbAikaraja};
    QList<QWidget*> visited;
    for (int i = 0; i < expected.size(); ++i) {
        Press(Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(runs, QStringList());
}

TEST_F(SettingsWindow, EnterDoesNothingUnlessOkHasTheFocusAndEscapeClosesAsOkDoes) {
    OpenSettings();
    runs.clear();
    TfrmAsetus& f = *frmAsetus;
    // The casts give the elements of the braced list one common type; the loop could not deduce a
    // type from a mix of check box and scroll bar pointers.
    for (QWidget* control :
         {static_cast<QWidget*>(f.cbAikaraja), static_cast<QWidget*>(f.scrlAika),
          static_cast<QWidget*>(f.scrlTaso), static_cast<QWidget*>(f.scrlLisaaika)}) {
        // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter,
        // so both are tried.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(testing::Message()
                         << control->metaObject()->className() << " key " << key);
            FocusOn(control);
            Press(key);
            ProcessEvents();
            EXPECT_TRUE(f.isVisible());
        }
    }
    EXPECT_EQ(runs, QStringList());
    EXPECT_EQ(Stored(), kDefaults);

    FocusOn(f.btnOk);
    Press(Qt::Key_Enter);
    ProcessEvents();
    EXPECT_FALSE(f.isVisible());

    // Escape closes the window from any control, and the close gives the button back.
    for (QWidget* control : {static_cast<QWidget*>(f.cbAikaraja), static_cast<QWidget*>(f.scrlTaso),
                             static_cast<QWidget*>(f.btnOk)}) {
        SCOPED_TRACE(control->metaObject()->className());
        // Opened from the active main window, as the player opens it.
        ASSERT_TRUE(ActivateWindow(frmPomppeli));
        // Escape closed the window in the round before, so each round opens it anew. The fields
        // are unchanged, so reopening runs no handler and runs is still empty after the loop.
        OpenSettings();
        EXPECT_FALSE(frmPomppeli->btnCustomPeli->isEnabled());
        FocusOn(control);
        Press(Qt::Key_Escape);
        ProcessEvents();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(frmPomppeli->btnCustomPeli->isEnabled());
    }
    EXPECT_EQ(runs, QStringList());
    EXPECT_EQ(Stored(), kDefaults);
}

struct KeyMove {
    const char* name;
    // Pointers to members let one test body serve the three bars: the case names the bar, its
    // label and the settings field, and the test applies them to the live window and to the
    // settings it reads back.
    TScrollBar* TfrmAsetus::*bar;
    TLabel* TfrmAsetus::*label;
    std::int32_t score::GameSettings::*field;
    const char* handler;
    int start;
    Qt::Key key;
    int expected;
};

void PrintTo(const KeyMove& m, std::ostream* out) {
    *out << m.name;
}

class KeyMoveTest : public SettingsWindow, public testing::WithParamInterface<KeyMove> {};

TEST_P(KeyMoveTest, KeyOnFocusedBarWritesThrough) {
    const KeyMove& m = GetParam();
    // Only the field under test is changed, and before the window opens, so that loading puts the
    // bar at the starting position.
    ChangeSettings(*frmPomppeli, [&m](score::GameSettings& a) { a.*m.field = m.start; });
    OpenSettings();
    TScrollBar* bar = frmAsetus->*m.bar;
    FocusOn(bar);
    // Has to come after the opening, since loading the start values runs the handlers too.
    runs.clear();

    Press(m.key);

    EXPECT_EQ(bar->Position(), m.expected);
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().*m.field, m.expected);
    EXPECT_EQ((frmAsetus->*m.label)->Caption(), QString::number(m.expected));
    // When the key leaves the bar where it was, no handler may run, so the expected list is empty.
    const QStringList expectedRuns =
        m.expected == m.start ? QStringList() : QStringList{QString::fromLatin1(m.handler)};
    EXPECT_EQ(runs, expectedRuns);
}

constexpr auto kAikaBar = &TfrmAsetus::scrlAika;
constexpr auto kTasoBar = &TfrmAsetus::scrlTaso;
constexpr auto kLisaBar = &TfrmAsetus::scrlLisaaika;

// These three helpers tie each bar to its label, field and handler name in one place, so a case
// cannot pair a bar with the wrong field.
KeyMove AikaMove(const char* name, int start, Qt::Key key, int expected) {
    return {
        name, kAikaBar, &TfrmAsetus::lblAika, &score::GameSettings::Aikaraja, "MuutaAika", start,
        key,  expected};
}
KeyMove TasoMove(const char* name, int start, Qt::Key key, int expected) {
    return {name, kTasoBar, &TfrmAsetus::lblTaso, &score::GameSettings::Taso, "MuutaTaso", start,
            key,  expected};
}
KeyMove LisaMove(const char* name, int start, Qt::Key key, int expected) {
    return {name,
            kLisaBar,
            &TfrmAsetus::lblLisaaika,
            &score::GameSettings::AikarajanBonus,
            "MuutaLisaaika",
            start,
            key,
            expected};
}

// Each bar starts at its default, or where the case says.
const int kAika0 = kDefaults.Aikaraja;
const int kTaso0 = kDefaults.Taso;
const int kLisa0 = kDefaults.AikarajanBonus;

// With the defaults of 60, 60 and 3, a page down takes the time limit from 60 to 90. The clamping
// cases start close to an end: 590 + 30 stops at 600, the level 20 - 15 stops at 15, and the bonus
// 3 - 5 stops at 0. Down and PageDown raise the value of these horizontal bars, Up and PageUp
// lower it.
INSTANTIATE_TEST_SUITE_P(
    Settings, KeyMoveTest,
    testing::Values(
        AikaMove("AikaRight", kAika0, Qt::Key_Right, kAika0 + 1),
        AikaMove("AikaLeft", kAika0, Qt::Key_Left, kAika0 - 1),
        AikaMove("AikaDown", kAika0, Qt::Key_Down, kAika0 + 1),
        AikaMove("AikaUp", kAika0, Qt::Key_Up, kAika0 - 1),
        AikaMove("AikaPageDown", kAika0, Qt::Key_PageDown, kAika0 + kAikaraja.isoAskel),
        AikaMove("AikaPageUp", kAika0, Qt::Key_PageUp, kAika0 - kAikaraja.isoAskel),
        AikaMove("AikaHome", kAika0, Qt::Key_Home, kAikaraja.alin),
        AikaMove("AikaEnd", kAika0, Qt::Key_End, kAikaraja.ylin),
        AikaMove("AikaPageDownClampsAtMax", kAikaraja.ylin - 10, Qt::Key_PageDown, kAikaraja.ylin),
        AikaMove("AikaRightAtMaxChangesNothing", kAikaraja.ylin, Qt::Key_Right, kAikaraja.ylin),
        TasoMove("TasoRight", kTaso0, Qt::Key_Right, kTaso0 + 1),
        TasoMove("TasoPageDown", kTaso0, Qt::Key_PageDown, kTaso0 + kTaso.isoAskel),
        TasoMove("TasoPageUp", kTaso0, Qt::Key_PageUp, kTaso0 - kTaso.isoAskel),
        TasoMove("TasoPageUpClampsAtMin", kTaso.alin + 5, Qt::Key_PageUp, kTaso.alin),
        TasoMove("TasoHome", kTaso0, Qt::Key_Home, kTaso.alin),
        TasoMove("TasoEnd", kTaso0, Qt::Key_End, kTaso.ylin),
        TasoMove("TasoHomeAtMinChangesNothing", kTaso.alin, Qt::Key_Home, kTaso.alin),
        LisaMove("LisaRight", kLisa0, Qt::Key_Right, kLisa0 + 1),
        LisaMove("LisaPageDown", kLisa0, Qt::Key_PageDown, kLisa0 + kBonus.isoAskel),
        LisaMove("LisaPageUpClampsAtMin", kLisa0, Qt::Key_PageUp, kBonus.alin),
        LisaMove("LisaEnd", kLisa0, Qt::Key_End, kBonus.ylin),
        LisaMove("LisaLeftAtMinChangesNothing", kBonus.alin, Qt::Key_Left, kBonus.alin)),
    [](const testing::TestParamInfo<KeyMove>& info) { return info.param.name; });

// ---- The mouse

TEST_F(SettingsWindow, MouseOnArrowsTroughAndThumbWritesThrough) {
    OpenSettings();
    TScrollBar* bar = frmAsetus->scrlAika;
    // Each click starts where the one before left off: 60, 61, 60, 90 and back to 60. The order of
    // the entries therefore matters, and the drag below begins at the default again.
    const struct {
        const char* name;
        QStyle::SubControl part;
        int expected;
    } clicks[] = {
        {"right arrow", QStyle::SC_ScrollBarAddLine, kAika0 + 1},
        {"left arrow", QStyle::SC_ScrollBarSubLine, kAika0},
        {"trough right of the thumb", QStyle::SC_ScrollBarAddPage, kAika0 + kAikaraja.isoAskel},
        {"trough left of the thumb", QStyle::SC_ScrollBarSubPage, kAika0},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        runs.clear();
        QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(bar, c.part).center());
        EXPECT_EQ(bar->Position(), c.expected);
        EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Aikaraja, c.expected);
        EXPECT_EQ(frmAsetus->lblAika->Caption(), QString::number(c.expected));
        EXPECT_EQ(runs, QStringList{"MuutaAika"});
    }

    runs.clear();
    // The grip is found after the clicks, because the place of the thumb depends on the bar's
    // position.
    const QPoint grip = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(40, 0));
    // Each new position is written while the thumb is still held.
    EXPECT_TRUE(bar->isSliderDown());
    EXPECT_GT(bar->Position(), kAika0);
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Aikaraja, bar->Position());
    EXPECT_EQ(frmAsetus->lblAika->Caption(), QString::number(bar->Position()));
    EXPECT_FALSE(runs.isEmpty());
    // Kept as a number because the bar moves on. The later comparison with the maximum proves that
    // the first move stopped somewhere in between, so that the second one really had to write a
    // new value.
    const int heldAt = bar->Position();
    // The pointer goes far past the end of the bar, so the position is clamped to the maximum. The
    // field is checked before the release, to show that the write does not wait for it.
    QTest::mouseMove(bar, grip + QPoint(1000, 0));
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Aikaraja, kAikaraja.ylin);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(1000, 0));
    EXPECT_EQ(bar->Position(), kAikaraja.ylin);
    EXPECT_LT(heldAt, kAikaraja.ylin);
    EXPECT_GE(runs.size(), 2);
}

// A notch of the wheel over a bar is one small change, written through like an arrow's.
TEST_F(SettingsWindow, AWheelNotchOverABarIsOneStep) {
    OpenSettings();
    for (TScrollBar* bar : {frmAsetus->scrlAika, frmAsetus->scrlTaso, frmAsetus->scrlLisaaika}) {
        const int start = bar->Position();
        // Qt counts a wheel notch as 120, and turning it down, a negative delta, raises the value.
        // A plain Qt slider multiplies the notch by the system's number of scroll lines; here
        // exactly one step is expected. Down comes first and up second, so the bar ends where it
        // began.
        for (const auto& [delta, moved] : {std::pair{-120, 1}, std::pair{120, -1}}) {
            runs.clear();
            const int before = bar->Position();
            const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
            QWheelEvent wheel(at, bar->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            EXPECT_EQ(bar->Position(), before + moved);
            EXPECT_EQ(runs.size(), 1);
        }
        EXPECT_EQ(bar->Position(), start);
    }
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Taso, frmAsetus->scrlTaso->Position());
}

// ---- The check box

TEST_F(SettingsWindow, TogglingTheBoxWritesTheFlagAndRecoloursTheMainWindow) {
    OpenSettings();
    ExpectMainLabelsColoured(kGrey);
    // Each toggle works on the state left by the one before, so ticked alternates. Mouse and Space
    // each switch the box both on and off.
    const struct {
        const char* how;
        std::function<void()> toggle;
        bool ticked;
    } toggles[] = {
        {"click", [] { Click(frmAsetus->cbAikaraja); }, true},
        {"space", [] { QTest::keyClick(frmAsetus->cbAikaraja, Qt::Key_Space); }, false},
        {"space", [] { QTest::keyClick(frmAsetus->cbAikaraja, Qt::Key_Space); }, true},
        {"click", [] { Click(frmAsetus->cbAikaraja); }, false},
    };
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.how);
        FocusOn(frmAsetus->cbAikaraja);
        runs.clear();
        t.toggle();
        // One toggle must run the handler exactly once; a second run would show as another entry
        // in the list.
        EXPECT_EQ(runs, QStringList{"Varmista"});
        EXPECT_EQ(frmAsetus->cbAikaraja->Checked(), t.ticked);
        EXPECT_EQ(frmPomppeli->Kulku.Asetukset().AikarajaPaalla, t.ticked ? 1 : 0);
        ExpectMainLabelsColoured(t.ticked ? kBlack : kGrey);
    }
}

// ---- The window beside a game

TEST_F(SettingsWindow, WindowLeftOpenWhileASeriesEndsAndASingleGameRuns) {
    Click(frmPomppeli->btnUusiPeli);
    // Opened during a series, when btnCustomPeli is unavailable anyway. Breaking off the series
    // makes that button usable while the settings are still open, which is how a single game can
    // run beside this window.
    OpenSettings();
    Click(frmPomppeli->btnUusiPeli); // "Keskeytä sarja"
    ASSERT_TRUE(frmAsetus->isVisible());
    EXPECT_TRUE(frmPomppeli->btnCustomPeli->isEnabled());

    Click(frmAsetus->cbAikaraja);
    // Setting the position from code runs the change handler just as a key does, so the field
    // holds 100 before the game starts and the countdown begins there.
    frmAsetus->scrlAika->SetPosition(100);
    Click(frmPomppeli->btnCustomPeli);
    ASSERT_EQ(frmPomppeli->btnCustomPeli->text(), QStringLiteral("Keskeytä peli"));
    ASSERT_TRUE(frmPomppeli->tmrAika->Enabled());
    EXPECT_EQ(frmPomppeli->Kulku.AikaJaljella(), 100);
    EXPECT_FALSE(frmPomppeli->btnAsetus->isEnabled());

    // A board on which every tap is legal and none ends the game.
    for (auto& column : pelikulku::TestAccess::Ruudut(frmPomppeli->Kulku))
        column.fill(5);

    // The bonus acts on the next tap.
    frmAsetus->scrlLisaaika->SetPosition(7);
    // Read just before the tap and not taken as 100, because the countdown is already running and
    // may have ticked. The tap must then add exactly the bonus of 7.
    const int before = frmPomppeli->Kulku.AikaJaljella();
    QTest::mouseClick(frmPomppeli->imLauta, Qt::LeftButton, {}, QPoint(45, 45));
    EXPECT_EQ(frmPomppeli->Kulku.AikaJaljella(), before + 7);
    EXPECT_EQ(frmPomppeli->lblAika->Caption(), QString::number(before + 7));

    // The level and the time limit wait for the next game.
    const int left = frmPomppeli->Kulku.AikaJaljella();
    // A copy of the board, so that the comparison below notices a board rebuilt by the change of
    // level.
    const lauta::Ruudukko board = frmPomppeli->Kulku.Ruudut();
    frmAsetus->scrlAika->SetPosition(200);
    frmAsetus->scrlTaso->SetPosition(30);
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().Taso, 30);
    EXPECT_EQ(frmPomppeli->Kulku.AikaJaljella(), left);
    EXPECT_EQ(frmPomppeli->Kulku.Ruudut(), board);

    // The box recolours at once but neither stops nor starts the running countdown.
    Click(frmAsetus->cbAikaraja);
    EXPECT_EQ(frmPomppeli->Kulku.Asetukset().AikarajaPaalla, 0);
    ExpectMainLabelsColoured(kGrey);
    EXPECT_TRUE(frmPomppeli->tmrAika->Enabled());
    // Calls the tick handler directly, so the test need not wait for the timer. The time still
    // falls by one although the limit has just been switched off in the settings.
    frmPomppeli->naks(frmPomppeli);
    EXPECT_EQ(frmPomppeli->Kulku.AikaJaljella(), left - 1);
    Click(frmAsetus->cbAikaraja);
    ExpectMainLabelsColoured(kBlack);
    EXPECT_TRUE(frmPomppeli->tmrAika->Enabled());

    // Closing during the game leaves its stop button usable.
    Click(frmAsetus->btnOk);
    EXPECT_FALSE(frmAsetus->isVisible());
    EXPECT_TRUE(frmPomppeli->btnCustomPeli->isEnabled());
    EXPECT_EQ(frmPomppeli->btnCustomPeli->text(), QStringLiteral("Keskeytä peli"));

    // The next game starts with the new time limit.
    Click(frmPomppeli->btnCustomPeli);
    // The first click broke off the running game and stopped its timer. The second starts a new
    // game, which takes up the limit of 200 set while the earlier one was still running.
    EXPECT_FALSE(frmPomppeli->tmrAika->Enabled());
    Click(frmPomppeli->btnCustomPeli);
    EXPECT_TRUE(frmPomppeli->tmrAika->Enabled());
    EXPECT_EQ(frmPomppeli->Kulku.AikaJaljella(), 200);
    EXPECT_EQ(frmPomppeli->lblAika->Caption(), QStringLiteral("200"));
    Click(frmPomppeli->btnCustomPeli);
    EXPECT_TRUE(boxes_.texts.isEmpty());
}

TEST_F(SettingsWindow, BoxTurnedOffBeforeTheNextGameLeavesItUntimed) {
    // The limit starts switched on, so that the single click on the box below switches it off.
    Store({1, 60, 3, 15});
    OpenSettings();
    Click(frmAsetus->cbAikaraja);
    Click(frmAsetus->btnOk);
    // A mark that a timed start would overwrite with the time limit. If it is still there once the
    // game runs, starting an untimed game leaves the time display alone.
    frmPomppeli->lblAika->SetCaption(QStringLiteral("7"));

    Click(frmPomppeli->btnCustomPeli);

    EXPECT_EQ(frmPomppeli->Kulku.PeliKaynnissa(), 1);
    EXPECT_FALSE(frmPomppeli->tmrAika->Enabled());
    EXPECT_EQ(frmPomppeli->lblAika->Caption(), QStringLiteral("7"));
    // Breaks the game off again, so that none is left running when the fixture takes the windows
    // down.
    Click(frmPomppeli->btnCustomPeli);
}

} // namespace
