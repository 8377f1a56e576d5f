// SPDX-License-Identifier: MIT
#include "TestSupport.h"
#include "TestAccess.h"

#include "core/Arpa.h"
#include "core/ScoreCodec.h"
#include "platform/Application.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliMain.h"

#include <csignal>
#include <cstdio>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>
#include <xcb/xcb.h>

MessageBoxCloser::MessageBoxCloser() {
    // A zero interval fires on each pass of whichever event loop is running, a modal box's nested
    // one included. That is how Poll reaches a box while the code that opened it is still blocked.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

MessageBoxCloser::~MessageBoxCloser() {
    timer_.stop();
}

void MessageBoxCloser::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // `onBox` may run the event loop itself, and the timer then calls Poll again for the same box.
    // `last_` stops that inner call from recording and pressing it a second time.
    if (!box || box == last_ || !box->isVisible())
        return;
    last_ = box;
    texts << box->text();
    titles << box->windowTitle();
    icons.push_back(box->icon());
    if (onBox)
        onBox(box);
    // The box must have an OK button, since button() gives null for one it lacks.
    box->button(QMessageBox::Ok)->click();
    // Forgotten again, because a later box may be created at the same address and would otherwise
    // be taken for one already handled.
    last_ = nullptr;
}

namespace {
// Qt takes a plain function as the update handler, with no object passed along, so Record finds
// the recorder through this pointer. It holds one recorder at a time.
AccessibleEvents* recordingEvents = nullptr;
} // namespace

AccessibleEvents::AccessibleEvents() {
    recordingEvents = this;
    QAccessible::installUpdateHandler(Record);
}

AccessibleEvents::~AccessibleEvents() {
    // With no handler installed, Qt passes events to the platform's bridge again.
    QAccessible::installUpdateHandler(nullptr);
    recordingEvents = nullptr;
}

void AccessibleEvents::Record(QAccessibleEvent* event) {
    if (!recordingEvents)
        return;
    // Everything is copied out now, as the event and its object may be gone by the time a test
    // looks. An event without an interface keeps an empty name and NoRole.
    Event recorded{event->type(), QString(), event->child(), QString(), QString(),
                   QAccessible::NoRole};
    if (QAccessibleInterface* source = event->accessibleInterface()) {
        recorded.name = source->text(QAccessible::Name);
        recorded.role = source->role();
    }
    // The type is what permits the cast: Qt sends TextUpdated with this event class. Other kinds,
    // plain insertions and removals among them, leave both texts empty.
    if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        recorded.removed = update->textRemoved();
        recorded.inserted = update->textInserted();
    }
    recordingEvents->events.push_back(recorded);
}

std::vector<AccessibleEvents::Event> AccessibleEvents::OfType(int type) const {
    std::vector<Event> found;
    for (const Event& event : events)
        if (event.type == type)
            found.push_back(event);
    return found;
}

std::vector<AccessibleEvents::Event> AccessibleEvents::Besides(QAccessible::Role role) const {
    std::vector<Event> found;
    for (const Event& event : events)
        if (event.role != role)
            found.push_back(event);
    return found;
}

QStringList AccessibleEvents::NamesOf(int type, QAccessible::Role besides) const {
    QStringList names;
    // NoRole as `besides` means no filter, so events recorded without an object are kept in either
    // case.
    for (const Event& event : OfType(type))
        if (besides == QAccessible::NoRole || event.role != besides)
            names << event.name;
    return names;
}

QProcessEnvironment ProgramEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Options are separated by colons and the last setting of one wins, so appending keeps the
    // caller's options yet overrides this one. With the variable unset, the value merely starts
    // with a colon, which is skipped.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":fast_unwind_on_malloc=0"));
    return environment;
}

// The initialisers save the old state before the body changes it. `dir_` is the last member.
ScratchDirectory::ScratchDirectory()
    : previous_(QDir::currentPath()), previousHome_(qgetenv("HOME")),
      previousDataHome_(qgetenv("XDG_DATA_HOME")) {
    QDir::setCurrent(dir_.path());
    QDir(dir_.path()).mkdir(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(file(QStringLiteral("home"))));
    // Only named, not created, unlike the home folder: a test starts with no data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(file(QStringLiteral("data"))));
}

ScratchDirectory::~ScratchDirectory() {
    // Leaves the folder before `dir_`, destroyed after this body, removes it.
    QDir::setCurrent(previous_);
    qputenv("HOME", previousHome_);
    qputenv("XDG_DATA_HOME", previousDataHome_);
}

void KeepAwayFromThePlayersFolders() {
    // Static, so that the folder outlasts this call and stays until the program exits.
    static QTemporaryDir scratch;
    QDir(scratch.path()).mkdir(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(scratch.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
}

WindowSet::WindowSet() {
    LuoIkkunat(TheApplication());
}

WindowSet::~WindowSet() {
    TheApplication().DestroyForms();
}

TApplication& TheApplication() {
    return *Application;
}

std::string SignalTestName(const testing::TestParamInfo<int>& info) {
    switch (info.param) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    }
    // Still a valid test name, made of letters and digits only: 10 gives "signal10".
    return "signal" + std::to_string(info.param);
}

void ProcessEvents() {
    QApplication::processEvents(QEventLoop::AllEvents);
}

QPoint TileCentre(const TfrmPomppeli& f, int x, int y) {
    // Tiles are 30 pixels wide and high, so tile (2, 1) has its centre 75 right of and 45 below
    // the board's corner.
    return f.imLauta->geometry().topLeft() + QPoint(30 * x + 15, 30 * y + 15);
}

void TapTile(TfrmPomppeli& f, int x, int y, Qt::MouseButton button) {
    QTest::mousePress(f.windowHandle(), button, {}, TileCentre(f, x, y));
    QTest::mouseRelease(f.windowHandle(), button, {}, TileCentre(f, x, y));
}

void DrawBoard(TfrmPomppeli& f, std::initializer_list<std::tuple<int, int, int>> tiles) {
    lauta::Ruudukko& ruudut = pelikulku::TestAccess::Ruudut(f.Kulku);
    // Clears all cells first, so that a tile not listed is 0 whatever the board held before.
    ruudut = {};
    for (const auto& [x, y, v] : tiles)
        ruudut[x][y] = v;
    // Writing through the reference notifies nobody; this call makes the listener show the board.
    pelikulku::TestAccess::NewBoardShown(f.Kulku);
}

void DrawTheSpokenBoard(TfrmPomppeli& f) {
    DrawBoard(
        f,
        {{0, 1, 3}, {1, 0, 1}, {2, 1, 2}, {1, 2, 1}, {7, 8, 1}, {9, 8, 1}, {8, 7, 1}, {8, 9, 1}});
}

void ChangeSettings(TfrmPomppeli& f, const std::function<void(score::GameSettings&)>& change) {
    // A copy is changed and handed back whole, so settings that `change` leaves alone keep their
    // values.
    score::GameSettings asetukset = f.Kulku.Asetukset();
    change(asetukset);
    f.Kulku.AsetaAsetukset(asetukset);
}

int RunAllTestsWithTheAccessibilityBridge() {
    QElapsedTimer waited;
    waited.start();
    // The bridge becomes active only through events handled here, so the loop keeps processing
    // them, for about ten seconds at most.
    while (!QAccessible::isActive() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive()) {
        std::fprintf(stderr, "No active accessibility bridge on the platform \"%s\"\n",
                     qPrintable(QGuiApplication::platformName()));
        // No test has run at this point, so the failure code keeps a missing bridge from looking
        // like a pass.
        return 1;
    }
    return RUN_ALL_TESTS();
}

bool ActivateWindow(QWidget* window) {
    // Lets a pending show take effect first, as an X server rejects focus for a window that is not
    // viewable.
    ProcessEvents();
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection()) {
        // No window manager hands the focus round on the tests' X server: the test gives it
        // as one would, at the server's own time, which the server never refuses as out of
        // date, whatever the window asks of a window manager. The server handles requests
        // in order, so the window's activation is on its way.
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_POINTER_ROOT,
                            static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        // xcb buffers requests; without the flush this one could stay unsent while the test waits
        // for its effect.
        xcb_flush(x11->connection());
    } else {
        window->activateWindow();
    }
    // Qt counts a window active while a window it is transient for has the focus, so the test
    // waits for the focus itself to reach this one.
    return QTest::qWaitFor(
        [window] {
            return QGuiApplication::focusWindow() == window->windowHandle() &&
                   QApplication::activeWindow() == window;
        },
        kWindowSystemAnswerMs);
}

TAccessibleParts TestParts(int rows, int columns, const QString* suffix) {
    // Captures the pointer, not the text, so the string must outlive the returned parts. With "!"
    // as suffix, part (2, 3) is named "2,3!"; a null pointer adds nothing.
    const auto name = [suffix](int row, int column) {
        return QStringLiteral("%1,%2").arg(row).arg(column) + (suffix ? *suffix : QString());
    };
    const auto description = [](int row, int column) {
        return QStringLiteral("about %1,%2").arg(row).arg(column);
    };
    return {rows, columns, name, description};
}

EarlierFile EarlierVersionsFile() {
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        // Row 2, for example, is named "C" and scores 480, so the rows are distinct and already in
        // descending order.
        table.names[i][0] = static_cast<unsigned char>('A' + i);
        table.scores[i] = 500 - 10 * i;
    }
    EarlierFile file;
    file.canonical = score::WriteScoreFile(table, {0, 60, 3, 80});
    file.edited = file.canonical;
    // 0x50 is 80, so both files state the same level and differ only in its spelling. The 8 is the
    // length of "Taso: 80"; were that text absent, replace would throw.
    file.edited.replace(file.edited.find("Taso: 80"), 8, "Taso: 0x50");
    return file;
}

QRect ScrollBarPart(const QScrollBar* bar, QStyle::SubControl part) {
    // Filled in by hand because the scroll bar's own initStyleOption is protected.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    // Position and value are separate: they differ during a drag when tracking is off.
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void ExpectEveryLineWholeInTheBox(const QPlainTextEdit* box) {
    int lastBottom = 0;
    for (QTextBlock line = box->document()->begin(); line.isValid(); line = line.next()) {
        ASSERT_NE(line.layout(), nullptr);
        // An empty line also counts as one, while a line not yet laid out counts as 0 and fails,
        // so the box must have its layout before the check.
        EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().toStdString();
        // Empty lines at the end do not count and may lie below the edge. The rectangle is in
        // viewport coordinates, so the box should be scrolled to its top.
        if (!line.text().isEmpty())
            lastBottom = box->cursorRect(QTextCursor(line)).bottom();
    }
    EXPECT_LE(lastBottom, box->viewport()->height()) << "the last words are cut off";
}

lauta::Siirrot GeneratorChoices(std::uint32_t seed, int n) {
    // The generator needs something to draw on; these empty overrides let it run without a window.
    struct NoScreen : lauta::Piirto {
        void PiirraRuutu(int, int, int) override {}
        void PaivitaLauta() override {}
    } screen;
    lauta::Ruudukko board{};
    lauta::Siirrot chosen;
    // Seeding directly before the generation makes the choices depend on `seed` and `n` alone. The
    // board is scratch and is dropped; only the recorded moves are returned.
    AsetaSiemen(seed);
    lauta::ArvoLauta(board, n, screen, &chosen);
    return chosen;
}
