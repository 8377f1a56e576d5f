// SPDX-License-Identifier: MIT
// The windows under the desktop's colour schemes. The windows are designed light and keep
// their light palette whatever the desktop says, text colours included: under a light, a dark
// and a high-contrast scheme every text stands out from its own background by at least 4.5:1,
// measured in grabs of the windows, and a disabled button's caption is plainly grey.
#include "TestAccess.h"
#include "TestSupport.h"
#include "Viestit.h"

#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/Palette.h"
#include "windows/frmScores.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

// Readable failure messages for colours.
QT_BEGIN_NAMESPACE
static void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name(QColor::HexArgb).toStdString();
}
QT_END_NAMESPACE

namespace {

// ---- Contrast, as the accessibility guidelines reckon it

double Linear(int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text drawn in `area` of a grab is: its background is the commonest colour there, and
// its colour the one that stands out from that background most (the inside of a glyph; the
// anti-aliased edges only stand out less).
struct Text {
    QColor background;
    QColor colour;
    double contrast = 0;
};

Text TextIn(const QImage& grab, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & grab.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[grab.pixel(x, y) | 0xff000000];
    Text text;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            text.background = QColor(rgb);
        }
    for (const auto& [rgb, count] : counts) {
        const double contrast = Contrast(QColor(rgb), text.background);
        if (contrast > text.contrast) {
            text.contrast = contrast;
            text.colour = QColor(rgb);
        }
    }
    return text;
}

std::string Describe(const Text& t) {
    return (t.colour.name() + QStringLiteral(" on ") + t.background.name() + QStringLiteral(": ") +
            QString::number(t.contrast, 'f', 2))
        .toStdString();
}

// ---- The desktops' palettes

// Every role of every group set, as a platform theme sets them. (The parameters are made before
// the application object exists, so Qt's own palette cannot be asked for here.)
QPalette Scheme(const QColor& window, const QColor& text, const QColor& base,
                const QColor& buttonText, const QColor& highlight) {
    QPalette palette(text, window, window.lighter(130), window.darker(130), window.darker(115),
                     text, text, base, window);
    palette.setColor(QPalette::ButtonText, buttonText);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, base);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, text.darker(150));
    return palette;
}

struct Desktop {
    const char* name;
    QPalette palette;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

std::vector<Desktop> Desktops() {
    return {
        {"light",
         Scheme(QColor(239, 239, 239), Qt::black, Qt::white, Qt::black, QColor(48, 140, 198))},
        {"dark", Scheme(QColor(53, 53, 53), QColor(238, 238, 236), QColor(36, 36, 36),
                        QColor(238, 238, 236), QColor(21, 83, 158))},
        {"high contrast", Scheme(Qt::black, Qt::white, Qt::black, Qt::yellow, Qt::cyan)},
    };
}

// The desktop's palette is in place before the windows are built, as at a real start-up; the
// light one comes back at the end.
class Themes : public testing::TestWithParam<Desktop> {
protected:
    Themes() : light_(QApplication::palette()), lightTips_(QToolTip::palette()) {
        QApplication::setPalette(GetParam().palette);
        QToolTip::setPalette(GetParam().palette);
        windows_.emplace();
        frmPomppeli->Show();
        ProcessEvents();
    }
    ~Themes() override {
        windows_.reset();
        QApplication::setPalette(light_);
        QToolTip::setPalette(lightTips_);
    }

    static QImage Grab(QWidget* window) {
        ProcessEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Where a control lies in its window's grab.
    static QRect In(const QWidget* window, const QWidget* control, const QRect& part) {
        return part.translated(control->mapTo(window, QPoint(0, 0)));
    }

    static void ExpectReadable(const QImage& grab, const QRect& area, const std::string& what) {
        const Text text = TextIn(grab, area);
        EXPECT_GE(text.contrast, 4.5) << what << ": " << Describe(text);
    }

    // The controls of a kind, which declares no meta-object of its own.
    template <class Control> static std::vector<Control*> All(QWidget* window) {
        std::vector<Control*> found;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* control = dynamic_cast<Control*>(child); control && control->isVisible())
                found.push_back(control);
        return found;
    }

    static void ExpectLabelsReadable(QWidget* window) {
        const QImage grab = Grab(window);
        const auto labels = All<TLabel>(window);
        ASSERT_FALSE(labels.empty());
        for (TLabel* label : labels)
            ExpectReadable(grab, In(window, label, label->rect()),
                           "label \"" + label->Caption().toStdString() + "\"");
    }

    // A push button's caption, inside the frame that the style draws around it.
    static QRect Caption(const QPushButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .adjusted(2, 2, -2, -2);
    }

    ScratchDirectory scratch_;
    QPalette light_;
    QPalette lightTips_;
    std::optional<WindowSet> windows_;
};

} // namespace

TEST_P(Themes, EveryWindowKeepsTheLightPaletteInEveryRole) {
    const std::vector<TForm*> windows = {frmPomppeli, frmHighscore, frmNewscore, frmAsetus,
                                         frmHelp};
    for (TForm* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QPalette expected = LightPalette(QColor(170, 170, 187));
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                EXPECT_EQ(window->palette().color(g, r), expected.color(g, r))
                    << "group " << group << " role " << role;
            }
    }
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::black));
}

TEST_P(Themes, TheMainWindowsTextsAreReadable) {
    // Grey, the countdown is the sign that single games are untimed, as a disabled button's
    // caption is; the texts of a timed game are measured here.
    ChangeSettings(*frmPomppeli, [](score::GameSettings& a) { a.AikarajaPaalla = 1; });
    ExpectLabelsReadable(frmPomppeli);
    const QImage grab = Grab(frmPomppeli);
    for (TButton* button : All<TButton>(frmPomppeli))
        ExpectReadable(grab, In(frmPomppeli, button, Caption(button)),
                       "button " + button->text().toStdString());
}

TEST_P(Themes, TheListsRowsAreReadable) {
    frmHighscore->Show();
    const QImage grab = Grab(frmHighscore);
    const TPaintBox* list = frmHighscore->pbNimilista;
    for (int row = 0; row < 10; ++row)
        ExpectReadable(grab, In(frmHighscore, list, QRect(0, 30 * row, list->width(), 30)),
                       "row " + std::to_string(row));
    ExpectReadable(grab, In(frmHighscore, frmHighscore->btnOk, Caption(frmHighscore->btnOk)), "OK");
}

TEST_P(Themes, TheNameWindowsTextsAreReadable) {
    pelikulku::TestAccess::Pisteet(frmPomppeli->Kulku) = 1000000;
    frmPomppeli->Kulku.TarkistaEnnatys();
    ASSERT_TRUE(frmNewscore->isVisible());
    ExpectLabelsReadable(frmNewscore);

    // The suggested name comes selected, white on the selection's blue.
    TEdit* box = frmNewscore->edNimi;
    ASSERT_TRUE(box->hasSelectedText());
    QImage grab = Grab(frmNewscore);
    const QColor selection = box->palette().color(QPalette::Active, QPalette::Highlight);
    QRect selected;
    for (int y = 0; y < box->height(); ++y)
        for (int x = 0; x < box->width(); ++x)
            if (grab.pixelColor(box->mapTo(frmNewscore, QPoint(x, y))) == selection)
                selected |= QRect(x, y, 1, 1);
    ASSERT_FALSE(selected.isEmpty()) << "no selection drawn";
    ExpectReadable(grab, In(frmNewscore, box, selected), "the selected name");

    box->deselect();
    grab = Grab(frmNewscore);
    ExpectReadable(grab, In(frmNewscore, box, box->rect().adjusted(4, 4, -4, -4)), "the name");
    ExpectReadable(grab, In(frmNewscore, frmNewscore->btnOk, Caption(frmNewscore->btnOk)), "OK");
}

TEST_P(Themes, TheSettingsWindowsTextsAreReadable) {
    frmPomppeli->btnAsetus->click();
    ASSERT_TRUE(frmAsetus->isVisible());
    ExpectLabelsReadable(frmAsetus);
    const QImage grab = Grab(frmAsetus);
    QCheckBox* box = frmAsetus->cbAikaraja;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    ExpectReadable(grab, In(frmAsetus, box, caption), "check box");
    ExpectReadable(grab, In(frmAsetus, frmAsetus->btnOk, Caption(frmAsetus->btnOk)), "OK");
}

TEST_P(Themes, TheHelpWindowsTextsAreReadable) {
    frmHelp->Show();
    ExpectLabelsReadable(frmHelp);
    const QImage grab = Grab(frmHelp);
    QWidget* text = frmHelp->Memo1->viewport();
    ExpectReadable(grab, In(frmHelp, text, text->rect()), "the help text");
    ExpectReadable(grab, In(frmHelp, frmHelp->btnOk, Caption(frmHelp->btnOk)), "OK");
}

TEST_P(Themes, AMessageBoxsTextIsReadable) {
    MessageBoxCloser closer;
    QImage grab;
    QRect text;
    closer.onBox = [&](QMessageBox* box) {
        grab = Grab(box);
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == kOnnistuit)
                text = In(box, label, label->rect());
    };
    ShowMessage(kOnnistuit);
    ASSERT_FALSE(text.isEmpty());
    ExpectReadable(grab, text, "the message");
}

TEST_P(Themes, AToolTipIsReadable) {
    TButton* button = frmPomppeli->btnHelp;
    QToolTip::showText(button->mapToGlobal(QPoint(4, 4)), button->toolTip(), button);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    ExpectReadable(Grab(tip), tip->rect().adjusted(2, 2, -2, -2), "tool tip");
    QToolTip::hideText();
}

// A disabled button's caption is plainly grey beside an enabled one's, and still readable.
TEST_P(Themes, DisabledButtonsLookDisabled) {
    TfrmPomppeli& f = *frmPomppeli;
    const auto captionOf = [&f](TButton* button) {
        return TextIn(Grab(&f), In(&f, button, Caption(button)));
    };
    const Text enabled = captionOf(f.btnCustomPeli);
    f.btnUusiPeli->click(); // a series: "Yksittäinen peli" is disabled
    ASSERT_FALSE(f.btnCustomPeli->isEnabled());
    const Text disabled = captionOf(f.btnCustomPeli);
    EXPECT_EQ(disabled.background, enabled.background);
    EXPECT_GE(Contrast(disabled.colour, enabled.colour), 3.0)
        << "enabled " << Describe(enabled) << ", disabled " << Describe(disabled);
    EXPECT_GE(disabled.contrast, 3.0) << Describe(disabled);

    f.btnUusiPeli->click(); // the series stopped: the button is enabled again
    ASSERT_TRUE(f.btnCustomPeli->isEnabled());
    EXPECT_EQ(captionOf(f.btnCustomPeli).colour, enabled.colour);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Themes, testing::ValuesIn(Desktops()),
                         [](const testing::TestParamInfo<Desktop>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

namespace {

// The largest contrast between the same pixel in two grabs along a line from `from`, `steps`
// pixels in the direction `step`.
double LargestChange(const QImage& a, const QImage& b, QPoint from, QPoint step, int steps) {
    double largest = 1;
    for (int k = 0; k < steps; ++k, from += step)
        largest = std::max(largest, Contrast(a.pixelColor(from), b.pixelColor(from)));
    return largest;
}

// A control that has the keyboard focus is marked all round: on each side, crossing from the
// edge of its grab inwards, some pixel changes with the focus by 3:1 or more, the contrast that
// a mark that is not text needs.
void ExpectMarkedAllRound(const QImage& plain, const QImage& focused) {
    const int w = focused.width();
    const int h = focused.height();
    constexpr int kDepth = 10;
    for (const double along : {0.25, 0.5, 0.75}) {
        const int x = static_cast<int>(w * along);
        const int y = static_cast<int>(h * along);
        EXPECT_GE(LargestChange(plain, focused, {x, 0}, {0, 1}, kDepth), 3.0) << "top";
        EXPECT_GE(LargestChange(plain, focused, {x, h - 1}, {0, -1}, kDepth), 3.0) << "bottom";
        EXPECT_GE(LargestChange(plain, focused, {0, y}, {1, 0}, kDepth), 3.0) << "left";
        EXPECT_GE(LargestChange(plain, focused, {w - 1, y}, {-1, 0}, kDepth), 3.0) << "right";
    }
}

} // namespace

TEST_P(Themes, AButtonsFocusMarkStandsOutByThreeToOne) {
    TfrmPomppeli& f = *frmPomppeli;
    ASSERT_TRUE(ActivateWindow(&f));
    for (TButton* button : {f.btnHelp, f.btnUusiPeli}) {
        SCOPED_TRACE(button->text().toStdString());
        f.imLauta->setFocus(Qt::TabFocusReason);
        const QImage plain = Grab(&f).copy(button->geometry());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = Grab(&f).copy(button->geometry());
        ExpectMarkedAllRound(plain, focused);
    }
}

// After Tab the top ten's current row wears the same mark, and it moves with the row.
TEST_P(Themes, TheListsFocusedRowIsMarkedAsClearlyAsAButton) {
    TfrmHighscore& w = *frmHighscore;
    w.Show();
    ASSERT_TRUE(ActivateWindow(&w));
    ASSERT_TRUE(w.btnOk->hasFocus());
    const auto row = [&w](int i) {
        return In(&w, w.pbNimilista, QRect(0, 30 * i, w.pbNimilista->width(), 30));
    };
    const QImage plain = Grab(&w);
    QTest::keyClick(w.btnOk, Qt::Key_Tab);
    ASSERT_TRUE(w.pbNimilista->hasFocus());
    const QImage first = Grab(&w);
    {
        SCOPED_TRACE("the first row");
        ExpectMarkedAllRound(plain.copy(row(0)), first.copy(row(0)));
    }
    QTest::keyClick(w.pbNimilista, Qt::Key_Down);
    const QImage second = Grab(&w);
    {
        SCOPED_TRACE("the second row");
        ExpectMarkedAllRound(plain.copy(row(1)), second.copy(row(1)));
    }
    EXPECT_EQ(second.copy(row(0)), plain.copy(row(0))) << "the mark left the first row";
    QTest::keyClick(w.pbNimilista, Qt::Key_Tab);
    ASSERT_FALSE(w.pbNimilista->hasFocus());
    EXPECT_EQ(Grab(&w).copy(row(1)), plain.copy(row(1))) << "no mark without the focus";
}

// After Tab the rules wear it around their text; before, the caret was their only mark.
TEST_P(Themes, TheRulesFocusIsMarkedAsClearlyAsAButton) {
    TfrmHelp& w = *frmHelp;
    w.Show();
    ASSERT_TRUE(ActivateWindow(&w));
    ASSERT_TRUE(w.btnOk->hasFocus());
    const QRect text = In(&w, w.Memo1->viewport(), w.Memo1->viewport()->rect());
    const QImage plain = Grab(&w);
    QTest::keyClick(w.btnOk, Qt::Key_Tab);
    ASSERT_TRUE(w.Memo1->hasFocus());
    ExpectMarkedAllRound(plain.copy(text), Grab(&w).copy(text));
}
