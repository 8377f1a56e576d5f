// SPDX-License-Identifier: MIT
#pragma once

#include "core/Lauta.h"
#include "core/ScoreCodec.h"
#include "platform/Accessibility.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QDir>
#include <QMessageBox>
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <tuple>
#include <vector>

class TApplication;
class TfrmPomppeli;
class QAccessibleEvent;
class QPlainTextEdit;
class QScrollBar;
class QWidget;

// Dismisses every modal message box as soon as it is open, pressing its OK button, and
// records what each said. `onBox` runs while the box is still open.
class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();

    QStringList texts;
    QStringList titles;
    std::vector<QMessageBox::Icon> icons;
    std::function<void(QMessageBox*)> onBox;

private:
    void Poll();

    QTimer timer_;
    QMessageBox* last_ = nullptr;
};

// Records every accessibility event sent while it lives, as a screen reader would take it:
// its kind, the object it names resolved to that object's name (a cell's name for a cell's
// event) at the moment it was sent, and for a text change the text removed and inserted.
// Events go to it instead of the platform's bridge.
class AccessibleEvents {
public:
    struct Event {
        int type; // a QAccessible::Event
        QString name;
        int child;
        QString removed;
        QString inserted;
        QAccessible::Role role; // of the object that the event is about
    };

    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    std::vector<Event> events;
    // The events of one kind; the names of their objects.
    std::vector<Event> OfType(int type) const;
    // Of these, left out those about objects of the role `besides` (a window's announcements,
    // say).
    QStringList NamesOf(int type, QAccessible::Role besides = QAccessible::NoRole) const;
    // The events about objects of other roles than `role`.
    std::vector<Event> Besides(QAccessible::Role role) const;

private:
    static void Record(QAccessibleEvent* event);
};

// The environment for the program when a test starts it: this one's, with AddressSanitizer
// (when the program has it) recording whole stacks, so that what Qt leaves allocated at the
// program's end carries the frames of Qt's own that tests/lsan.supp names.
QProcessEnvironment ProgramEnvironment();

// Runs the test in a fresh, empty working directory, with a home and a data folder of its
// own in it (HOME and XDG_DATA_HOME), so that the score file of one test never reaches
// another, nor the player's own. The previous directory and variables come back at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Where the game keeps its score file: "hurjapomppeli" in the data folder.
    QString dataFolder() const { return dir_.filePath(QStringLiteral("data/hurjapomppeli")); }
    QString scoreFile() const { return dataFolder() + QStringLiteral("/Pomppeli.scr"); }

private:
    QString previous_;
    QByteArray previousHome_;
    QByteArray previousDataHome_;
    QTemporaryDir dir_;
};

// Points HOME and XDG_DATA_HOME of the whole test program at a scratch folder, before any
// test runs, so that no test ever reaches the player's own data folder.
void KeepAwayFromThePlayersFolders();

// The five windows of the program, created the way the program creates them, and
// destroyed at the end of the test.
class WindowSet {
public:
    WindowSet();
    ~WindowSet();
};

TApplication& TheApplication();

// The name of a test run once per signal: "SIGTERM", "SIGINT" or "SIGHUP".
std::string SignalTestName(const testing::TestParamInfo<int>& info);

// Lets the event loop run until nothing is pending.
void ProcessEvents();

// The centre of the tile (x, y) of the main window's board, in the window.
QPoint TileCentre(const TfrmPomppeli& f, int x, int y);

// A press and a release of `button` on the tile (x, y), sent to the main window as the
// player's mouse sends them, so that the board's capture of the mouse applies.
void TapTile(TfrmPomppeli& f, int x, int y, Qt::MouseButton button = Qt::LeftButton);

// Gives the main window a board with tiles (x, y, value) only where listed, drawn on screen.
void DrawBoard(TfrmPomppeli& f, std::initializer_list<std::tuple<int, int, int>> tiles);

// The board the screen reader tests play: the neighbours of (1, 1) are 3, 1, 2 and 1 (left,
// upper, right, lower), and those of (8, 8) are 1, so that a tap is left and the board goes on.
void DrawTheSpokenBoard(TfrmPomppeli& f);

// Changes the settings as the settings window does: the main window shows the change.
void ChangeSettings(TfrmPomppeli& f, const std::function<void(score::GameSettings&)>& change);

// The main of a test of what a screen reader is told: waits until Qt's accessibility bridge
// has found the accessibility bus, then runs every test; 1 when no bridge comes.
int RunAllTestsWithTheAccessibilityBridge();

// How long a test waits for the window system's answer: only a broken program waits so long.
inline constexpr int kWindowSystemAnswerMs = 30000;

// Activates a shown window, so that it takes the keyboard focus, and waits until the platform
// reports it active. On an X server the test gives the window the focus itself, as a window
// manager would, also a window that would not take it from one. False when it never becomes
// active.
bool ActivateWindow(QWidget* window);

// The parts of a test's grid or list: part (r, c) named "r,c" followed by `*suffix` (read at
// each call, so a test may change it), and described "about r,c".
TAccessibleParts TestParts(int rows, int columns, const QString* suffix = nullptr);

// A score file of an earlier version whose level was edited by hand ("Taso: 0x50"), and the
// same file as the program writes it: a program that saves its close turns the one into the
// other.
struct EarlierFile {
    std::string canonical;
    std::string edited;
};
EarlierFile EarlierVersionsFile();

// Where a part of a scroll bar (arrow, trough, thumb) lies in its current state.
QRect ScrollBarPart(const QScrollBar* bar, QStyle::SubControl part);

// Checks that each line of a text box of hand-broken lines (the rules) stands on one line of
// the box, unwrapped, and that the last line with words is not cut off at the box's foot.
void ExpectEveryLineWholeInTheBox(const QPlainTextEdit* box);

// The cells that the board generator chooses for `n` reverse taps from `seed`, in the order
// it chose them; tapping them last first clears the board. Leaves the random source as the
// generation does.
lauta::Siirrot GeneratorChoices(std::uint32_t seed, int n);
