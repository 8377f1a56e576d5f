// SPDX-License-Identifier: MIT
// The windows on a screen too small for their designed places: 960 × 540 logical pixels, as a
// screen of 1920 × 1080 scaled by two gives. Each opens at its designed place where that fits
// and is moved the least that puts it inside the screen where it does not.
#include "TestSupport.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "windows/frmScores.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QRect kScreen(0, 0, 960, 540);

// The outer bounds of a window, its frame included.
QRect Outer(const QWidget* window) {
    return window->frameGeometry();
}

} // namespace

TEST(FitInside, KeepsWhatFitsAndMovesTheLeastOtherwise) {
    const QRect area(0, 30, 960, 510); // a panel across the top
    const struct {
        QRect outer;
        QPoint expected;
    } cases[] = {
        {{187, 119, 581, 400}, {187, 119}}, // fits
        {{187, 119, 581, 480}, {187, 60}},  // below the bottom: up
        {{700, 100, 400, 300}, {560, 100}}, // beyond the right: left
        {{-20, 0, 300, 200}, {0, 30}},      // off the left and under the panel
        {{100, 100, 1200, 700}, {0, 30}},   // larger than the area: its top left inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitInside(c.outer, area), c.expected) << c.outer.x() << "," << c.outer.y();
}

TEST(SmallScreen, EveryWindowOpensInsideTheScreenAsNearItsDesignedPlaceAsItFits) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
    ScratchDirectory scratch;
    WindowSet windows;
    const struct {
        TForm* window;
        QPoint designed;
    } forms[] = {
        {frmPomppeli, {187, 119}}, {frmHighscore, {206, 145}}, {frmNewscore, {197, 37}},
        {frmAsetus, {206, 111}},   {frmHelp, {146, 191}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.window->windowTitle().toStdString());
        form.window->Show();
        ProcessEvents();
        const QRect outer = Outer(form.window);
        EXPECT_TRUE(kScreen.contains(outer)) << outer.bottom() << " " << outer.right();
        EXPECT_EQ(outer.x(), form.designed.x()) << "it fits across: not moved across";
        // Placed before its real frame is known, it may be moved as far as the designed frame
        // (a 19-pixel caption, 4-pixel borders) needs, but no farther.
        const int designedHeight = form.window->height() + 27;
        EXPECT_LE(outer.y(), form.designed.y());
        EXPECT_GE(outer.y(), std::min(form.designed.y(), kScreen.bottom() + 1 - designedHeight));
        // Hidden and shown again, it opens where it was.
        if (form.window != frmPomppeli.Peek()) {
            form.window->Close();
            form.window->Show();
            EXPECT_EQ(Outer(form.window), outer);
        }
    }
    // The help window's OK and the main window's icon lie on the screen.
    for (QWidget* control : {static_cast<QWidget*>(frmHelp->btnOk),
                             static_cast<QWidget*>(frmPomppeli->Image2)}) {
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(kScreen.contains(onScreen)) << onScreen.bottom();
    }
}

int main(int argc, char** argv) {
    // Qt's offscreen platform takes its screens from a file.
    const QString config = QDir(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")))
                               .filePath(QStringLiteral("pomppeli-small-screen-%1.json")
                                             .arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 960, "height": 540,
                    "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        TApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    QFile::remove(config);
    return result;
}
