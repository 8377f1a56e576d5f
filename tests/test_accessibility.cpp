// SPDX-License-Identifier: MIT
// What a screen reader is told of the game: the board as a table whose focused cell follows
// the keyboard's cursor, the score and the countdown as text, the top ten as a list, the named
// settings bars, the windows' roles, and the events that tell the changes.
//
// Qt passes accessibility events on only while a platform's accessibility bridge is active,
// and Qt's offscreen platform has none: this program runs where a screen reader would, on an
// X server with the accessibility bus (tests/atspi_session.sh), and takes the events itself
// with an update handler, which keeps them from the bus.
#include "TestAccess.h"
#include "TestSupport.h"
#include "Viestit.h"

#include "core/Arpa.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "windows/frmScores.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

namespace {

class TestForm : public TForm {
public:
    void BuildLayout() override {
        SetDesignBounds(100, 50, 300, 200);
        SetDesign(QStringLiteral("Testi"), 0xBBAAAA, font());
        button = new TButton(this, {200, 10, 80, 30}, QStringLiteral("Nappi"));
    }
    TButton* button = nullptr;
};

} // namespace

// A label's change of caption is a text change, from the old caption to the new; a quiet
// label tells only what its owner announces, as changed from what it announced last. No
// event is a value change, which a label, having no value, could not carry.
TEST(PlatformEvents, LabelsTellTheirChangesUnlessQuiet) {
    TestForm form;
    form.BuildLayout();
    auto* label = new TLabel(&form, {0, 0, 50, 20}, QStringLiteral("0"), form.font(), 0);
    auto* quiet = new TLabel(&form, {0, 30, 50, 20}, QStringLiteral("60"), form.font(), 0);
    SetTextChangesQuiet(quiet, true);
    AccessibleEvents recorded;
    label->SetCaption(QStringLiteral("1"));
    label->SetCaption(QStringLiteral("1")); // unchanged: nothing to tell
    label->SetCaption(QStringLiteral("12"));
    for (const char* seconds : {"59", "58", "50"})
        quiet->SetCaption(QString::fromLatin1(seconds));
    AnnounceText(quiet);
    const auto updates = recorded.OfType(QAccessible::TextUpdated);
    ASSERT_EQ(updates.size(), 3u);
    const struct {
        const char* name;
        const char* removed;
        const char* inserted;
    } expected[] = {{"1", "0", "1"}, {"12", "1", "12"}, {"50", "60", "50"}};
    for (std::size_t i = 0; i < updates.size(); ++i) {
        EXPECT_EQ(updates[i].name, QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(updates[i].removed, QString::fromLatin1(expected[i].removed)) << i;
        EXPECT_EQ(updates[i].inserted, QString::fromLatin1(expected[i].inserted)) << i;
    }
    EXPECT_TRUE(recorded.OfType(QAccessible::ValueChanged).empty());
    SetTextChangesQuiet(quiet, false);
    quiet->SetCaption(QStringLiteral("49"));
    EXPECT_EQ(recorded.OfType(QAccessible::TextUpdated).size(), 4u) << "loud again";
}

// A picture given a grid is a table of its cells, each a button (a screen reader reads it alone,
// not its whole row) with its place, name, description and share of the picture; the current
// cell is the focused one while the picture has the focus.
TEST(PlatformEvents, APictureGivenAGridIsATableOfCells) {
    TestForm form;
    form.BuildLayout();
    auto* picture = new TImage(&form, {20, 40}, QImage(90, 60, QImage::Format_RGB32));
    picture->setFocusPolicy(Qt::StrongFocus);
    picture->setAccessibleName(QStringLiteral("Ruudukko"));
    SetAccessibleGrid(picture, TestParts(2, 3));
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(picture);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 2);
    EXPECT_EQ(table->tableInterface()->columnCount(), 3);
    ASSERT_EQ(table->childCount(), 6);
    EXPECT_EQ(table->tableInterface()->cellAt(2, 0), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell, table->child(5)) << "row by row";
    EXPECT_EQ(table->indexOfChild(cell), 5);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(cell->role(), QAccessible::Button);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("1,2"));
    EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("about 1,2"));
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);
    EXPECT_EQ(cell->tableCellInterface()->table(), table);
    const QRect where(picture->mapToGlobal(QPoint(60, 30)), QSize(30, 30));
    EXPECT_EQ(cell->rect(), where);
    EXPECT_EQ(table->childAt(where.center().x(), where.center().y()), cell);

    ASSERT_TRUE(ActivateWindow(&form));
    form.button->setFocus();
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(table->focusChild(), nullptr) << "the picture has no focus";
    AccessibleEvents recorded;
    SetAccessibleCurrentCell(picture, 1, 2);
    EXPECT_TRUE(recorded.OfType(QAccessible::Focus).empty()) << "no focus, nothing told";
    recorded.events.clear();
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picture->hasFocus());
    ProcessEvents(); // the cell is told after the picture itself
    // Qt tells the picture itself as focused; the cell comes after it.
    EXPECT_EQ(recorded.NamesOf(QAccessible::Focus), (QStringList{"Ruudukko", "1,2"}));
    EXPECT_TRUE(cell->state().focused);
    EXPECT_TRUE(cell->state().focusable);
    EXPECT_EQ(table->focusChild(), cell);
    SetAccessibleCurrentCell(picture, 0, 0);
    SetAccessibleCurrentCell(picture, 0, 0); // told again: the reader says it again
    SetAccessibleCurrentCell(picture, 5, 0); // no such cell
    EXPECT_EQ(recorded.NamesOf(QAccessible::Focus), (QStringList{"Ruudukko", "1,2", "0,0", "0,0"}));
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(table->focusChild(), table->child(0));
}

// The parts given are told, each with the change it had: a name change, a description change;
// a part the control does not have is passed over.
TEST(PlatformEvents, ChangedPartsAreToldAsGiven) {
    TestForm form;
    form.BuildLayout();
    auto* picture = new TImage(&form, {0, 0}, QImage(40, 40, QImage::Format_RGB32));
    QString suffix;
    SetAccessibleGrid(picture, TestParts(2, 2, &suffix));
    AccessibleEvents recorded;
    suffix = QStringLiteral(" new");
    TellAccessiblePartsChanged(picture, {1, 2, 4, -1}, {2});
    EXPECT_EQ(recorded.NamesOf(QAccessible::NameChanged), (QStringList{"0,1 new", "1,0 new"}));
    EXPECT_EQ(recorded.NamesOf(QAccessible::DescriptionChanged), QStringList{"1,0 new"});
    EXPECT_EQ(recorded.events.size(), 3u);
}

// A change of every part (a new board) is not told part by part, which would flood a screen
// reader: the parts are made anew, as new objects, and nothing is sent.
TEST(PlatformEvents, PartsMadeAnewAreNewObjectsUntold) {
    TestForm form;
    form.BuildLayout();
    auto* picture = new TImage(&form, {0, 0}, QImage(40, 40, QImage::Format_RGB32));
    QString suffix;
    SetAccessibleGrid(picture, TestParts(3, 3, &suffix));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(picture);
    const QAccessible::Id before = QAccessible::uniqueId(table->child(0));
    AccessibleEvents recorded;
    suffix = QStringLiteral(" new");
    MakeAccessiblePartsAnew(picture);
    EXPECT_TRUE(recorded.events.empty());
    EXPECT_NE(QAccessible::uniqueId(table->child(0)), before) << "a new object";
    EXPECT_EQ(table->child(0)->text(QAccessible::Name), QStringLiteral("0,0 new"));
    // A reader may still ask about an object it was told of just before: the old one answers
    // until the parts are made anew once more.
    EXPECT_NE(QAccessible::accessibleInterface(before), nullptr);
    MakeAccessiblePartsAnew(picture);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr) << "two renewals ago: gone";
}

// A list's items take the focus in turn: the list takes the focus (by Tab or a click), its
// current item is told after it, and Up, Down, Home and End move the current item, each move told.
TEST(PlatformEvents, AListIsWalkedByItsKeys) {
    TestForm form;
    form.BuildLayout();
    auto* box = new TPaintBox(&form, {0, 0, 100, 100});
    box->setAccessibleName(QStringLiteral("Lista"));
    SetAccessibleList(box, TestParts(4, 1));
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(ActivateWindow(&form));
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    form.button->setFocus();
    AccessibleEvents recorded;
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    ProcessEvents();
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Down, Qt::Key_Home, Qt::Key_Up})
        QTest::keyClick(box, key);
    EXPECT_EQ(recorded.NamesOf(QAccessible::Focus),
              (QStringList{"Lista", "0,0", "1,0", "2,0", "3,0", "3,0", "0,0", "0,0"}));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(list->focusChild(), list->child(0));
    EXPECT_TRUE(list->child(0)->state().focused);
    EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);
}

// The tests make a window active themselves, as a window manager would, also one that takes
// no focus from the window system (Qt does not ask for it); each activation stays until the
// next one.
TEST(PlatformEvents, TestsActivateWindowsWithoutTheWindowSystem) {
    TestForm form;
    form.BuildLayout();
    form.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    TestForm other;
    other.BuildLayout();
    form.Show();
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(ActivateWindow(&form));
    EXPECT_EQ(QApplication::activeWindow(), &form);
    ASSERT_TRUE(ActivateWindow(&other));
    EXPECT_FALSE(form.isActiveWindow());
    ASSERT_TRUE(ActivateWindow(&form));
    EXPECT_TRUE(form.isActiveWindow());
}

// A message is told as a notification named by it, shown anew for each message, its new name
// told before the showing (a reader that keeps names would otherwise speak the last message);
// one for a window that is not active waits until the window is active again.
TEST(PlatformEvents, AnnouncementsAreNotificationsOfTheActiveWindow) {
    TestForm form;
    form.BuildLayout();
    TestForm other;
    other.BuildLayout();
    form.Show();
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(ActivateWindow(&form));
    AccessibleEvents recorded;
    Announce(&form, QStringLiteral("Yksi."));
    Announce(&form, QStringLiteral("Yksi."));
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow), (QStringList{"Yksi.", "Yksi."}));
    const auto shown = recorded.OfType(QAccessible::ObjectShow);
    QAccessibleInterface* notification = nullptr;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Notification)
            notification = window->child(i);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->text(QAccessible::Name), QStringLiteral("Yksi."));

    ASSERT_TRUE(ActivateWindow(&other));
    recorded.events.clear();
    Announce(&form, QStringLiteral("Kaksi."));
    ProcessEvents();
    EXPECT_TRUE(recorded.OfType(QAccessible::ObjectShow).empty()) << "not active";
    ASSERT_TRUE(ActivateWindow(&form));
    ProcessEvents();
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow), QStringList{"Kaksi."});
    QStringList told;
    for (const auto& event : recorded.events)
        if (event.type == QAccessible::NameChanged || event.type == QAccessible::ObjectShow)
            told << QStringLiteral("%1 %2").arg(event.type).arg(event.name);
    EXPECT_EQ(told, (QStringList{QStringLiteral("%1 Kaksi.").arg(QAccessible::NameChanged),
                                 QStringLiteral("%1 Kaksi.").arg(QAccessible::ObjectShow)}));
}

namespace {

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        f = frmPomppeli;
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        ASSERT_TRUE(ActivateWindow(f));
        // The other windows are prepared in idle time after the main window's first frame;
        // done before the test, their building tells nothing in the middle of what it records.
        ASSERT_TRUE(QTest::qWaitFor([] { return TheApplication().FormsPrepared(); },
                                    kWindowSystemAnswerMs));
    }

    QAccessibleInterface* Board() const {
        return QAccessible::queryAccessibleInterface(f->imLauta);
    }
    // The cell in row `row`, column `column`: the tile Ruudut[column][row].
    QAccessibleInterface* Cell(int row, int column) const {
        return Board()->tableInterface()->cellAt(row, column);
    }
    QString Text(QWidget* widget) const {
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(widget)->textInterface();
        return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
    }
    // Reads every cell's name and description, as a screen reader walking the table would.
    void ReadBoard() const {
        for (int i = 0; i < Board()->childCount(); ++i) {
            Board()->child(i)->text(QAccessible::Name);
            Board()->child(i)->text(QAccessible::Description);
        }
    }
    void Key(Qt::Key key) { QTest::keyClick(f->imLauta, key); }
    // The board takes the focus from the last button, by Tab, as a player's would.
    void TabToTheBoard() {
        f->btnAsetus->setFocus();
        QTest::keyClick(f->btnAsetus, Qt::Key_Tab);
        ASSERT_TRUE(f->imLauta->hasFocus());
        ProcessEvents();
    }

    ScratchDirectory scratch;
    WindowSet windows;
    MessageBoxCloser boxes;
    TfrmPomppeli* f = nullptr;
};

} // namespace

// Each of the 144 cells is named by its row, its column and its tile, and described by the
// tiles that a tap on it would lower; it covers its tile of the picture.
TEST_F(ScreenReader, TheBoardIsATableOfTwelveByTwelveNamedCells) {
    AsetaSiemen(7);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    QAccessibleInterface* board = Board();
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("Pelilauta"));
    ASSERT_EQ(board->childCount(), 144);
    EXPECT_EQ(board->tableInterface()->rowCount(), 12);
    EXPECT_EQ(board->tableInterface()->columnCount(), 12);
    const auto tile = [this](int x, int y) {
        const int value = f->Kulku.Ruudut()[x][y];
        return value == 0 ? QStringLiteral("tyhjä") : QString::number(value);
    };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(
                Cell(y, x)->text(QAccessible::Name),
                QStringLiteral("Rivi %1, sarake %2: %3").arg(y + 1).arg(x + 1).arg(tile(x, y)))
                << x << ", " << y;
    pelikulku::TestAccess::Ruudut(f->Kulku)[0][0] = 0;
    pelikulku::TestAccess::Ruudut(f->Kulku)[1][0] = 4;
    pelikulku::TestAccess::Ruudut(f->Kulku)[0][1] = 10;
    pelikulku::TestAccess::Ruudut(f->Kulku)[5][4] = 1;
    pelikulku::TestAccess::Ruudut(f->Kulku)[4][5] = 0;
    pelikulku::TestAccess::Ruudut(f->Kulku)[6][5] = 2;
    pelikulku::TestAccess::Ruudut(f->Kulku)[5][6] = 3;
    const struct {
        int row, column;
        const char* description;
    } cases[] = {
        {0, 0, "Naapurit: oikealla 4, alhaalla 10"},
        {5, 5, "Naapurit: vasemmalla tyhjä, ylhäällä 1, oikealla 2, alhaalla 3"},
        {11, 11, "Naapurit: vasemmalla %1, ylhäällä %2"},
    };
    for (const auto& c : cases) {
        QString expected = QString::fromUtf8(c.description);
        if (c.row == 11)
            expected = expected.arg(tile(10, 11), tile(11, 10));
        EXPECT_EQ(Cell(c.row, c.column)->text(QAccessible::Description), expected);
    }
    EXPECT_EQ(Cell(0, 0)->text(QAccessible::Name), QStringLiteral("Rivi 1, sarake 1: tyhjä"));
    EXPECT_EQ(Cell(3, 7)->rect(), QRect(f->imLauta->mapToGlobal(QPoint(210, 90)), QSize(30, 30)));
}

// The cursor's cell is the focused one: the board taking the focus tells it, and so does
// every move of the cursor, also against an edge, where the cell stays.
TEST_F(ScreenReader, TheFocusedCellFollowsTheCursor) {
    AsetaSiemen(7);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    AccessibleEvents recorded;
    TabToTheBoard();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up})
        Key(key);
    const auto name = [this](int x, int y) {
        const int value = f->Kulku.Ruudut()[x][y];
        return QStringLiteral("Rivi %1, sarake %2: %3")
            .arg(y + 1)
            .arg(x + 1)
            .arg(value == 0 ? QStringLiteral("tyhjä") : QString::number(value));
    };
    // The board, which Tab brought the focus to with its cursor shown, then its cursor's cell,
    // then each cell that the cursor comes to, the last one against the top edge.
    EXPECT_EQ(recorded.NamesOf(QAccessible::Focus),
              (QStringList{"Asetukset", "Pelilauta", name(0, 0), name(1, 0), name(2, 0), name(2, 1),
                           name(2, 0), name(2, 0)}));
    // A screen reader does not speak a focus that stays: the edge is announced.
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow),
              QStringList{QStringLiteral("Reuna. ") + name(2, 0) + QLatin1Char('.')});
    QAccessibleInterface* cell = Board()->focusChild();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell, Cell(0, 2));
    EXPECT_TRUE(cell->state().focused);
    EXPECT_FALSE(Cell(1, 2)->state().focused);
    EXPECT_TRUE(recorded.OfType(QAccessible::ValueChanged).empty());

    f->btnUusiPeli->setFocus();
    EXPECT_EQ(Board()->focusChild(), nullptr) << "the board has lost the focus";
    EXPECT_FALSE(cell->state().focused);
}

// A tap tells the new score as text, each lowered tile by its cell's new name, and the tapped
// cell's new neighbours, and announces the score and the neighbours at once; an illegal tap
// announces itself and the neighbours that make it so. Nothing is a value change.
TEST_F(ScreenReader, ATapTellsTheScoreAndTheChangedCells) {
    AsetaSiemen(7);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    DrawTheSpokenBoard(*f);
    f->lblScore->SetCaption(QStringLiteral("0"));
    TabToTheBoard();
    Key(Qt::Key_Right);
    ReadBoard();
    AccessibleEvents recorded;
    Key(Qt::Key_Space); // (1, 0): its upper neighbour is off the board, its left one is empty
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow),
              QStringList{"Laiton siirto. Naapurit: vasemmalla tyhjä, oikealla tyhjä, "
                          "alhaalla tyhjä."});
    EXPECT_TRUE(recorded.Besides(QAccessible::Notification).empty())
        << "an illegal tap changes nothing";
    Key(Qt::Key_Down);
    recorded.events.clear();
    Key(Qt::Key_Space);
    ASSERT_EQ(f->Kulku.Pisteet(), 1);
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow),
              QStringList{"Pisteitä 1. Naapurit: vasemmalla 2, ylhäällä tyhjä, oikealla 1, "
                          "alhaalla tyhjä."});
    const auto texts = recorded.OfType(QAccessible::TextUpdated);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].name, QStringLiteral("Pisteitä"));
    EXPECT_EQ(texts[0].removed, QStringLiteral("0"));
    EXPECT_EQ(texts[0].inserted, QStringLiteral("1"));
    EXPECT_EQ(Text(f->lblScore), QStringLiteral("1"));
    QStringList lowered = recorded.NamesOf(QAccessible::NameChanged, QAccessible::Notification);
    lowered.sort();
    EXPECT_EQ(lowered, (QStringList{"Rivi 1, sarake 2: tyhjä", "Rivi 2, sarake 1: 2",
                                    "Rivi 2, sarake 3: 1", "Rivi 3, sarake 2: tyhjä"}));
    const QString tapped = QStringLiteral("Rivi 2, sarake 2: tyhjä");
    EXPECT_TRUE(recorded.NamesOf(QAccessible::DescriptionChanged).contains(tapped));
    EXPECT_EQ(Cell(1, 1)->text(QAccessible::Description),
              QStringLiteral("Naapurit: vasemmalla 2, ylhäällä tyhjä, oikealla 1, alhaalla tyhjä"));
    EXPECT_TRUE(recorded.OfType(QAccessible::ValueChanged).empty());
    EXPECT_TRUE(recorded.OfType(QAccessible::Focus).empty()) << "the cursor stayed";
}

// The countdown is told as text at the start, at every ten and through its last ten seconds;
// between those its text is always the time left, untold.
TEST_F(ScreenReader, TheCountdownIsToldInTensAndItsLastTenSeconds) {
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = 25;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajanBonus = 4;
    AccessibleEvents recorded;
    AsetaSiemen(3);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    QStringList heard;
    QStringList shown;
    const auto listen = [&] {
        for (const auto& event : recorded.OfType(QAccessible::TextUpdated))
            if (event.name == QStringLiteral("Aikaa"))
                heard << event.inserted;
        recorded.events.clear();
    };
    listen();
    for (int tick = 0; tick < 18; ++tick) {
        f->naks(f->tmrAika);
        shown << Text(f->lblAika);
    }
    listen();
    EXPECT_EQ(heard, (QStringList{"25", "20", "10", "9", "8", "7"}));
    EXPECT_EQ(shown.first(), QStringLiteral("24"));
    EXPECT_EQ(shown.last(), QStringLiteral("7"));
    // A tap's bonus is told where it brings the time to a ten or into the last ten seconds.
    pelikulku::TestAccess::AikaJaljella(f->Kulku) = 15;
    f->naks(f->tmrAika); // 14: untold
    pelikulku::TestAccess::AikaJaljella(f->Kulku) = 11;
    f->naks(f->tmrAika); // 10
    listen();
    EXPECT_EQ(heard.mid(6), QStringList{"10"});
    f->tmrAika->SetEnabled(false);
}

// A game's start, its boards, the time left (at the start, at each ten and through the last ten
// seconds of the countdown's ticks) and an ended game are announced.
TEST_F(ScreenReader, GamesBoardsAndTheTimeLeftAreAnnounced) {
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = 21;
    AccessibleEvents recorded;
    AsetaSiemen(3);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    for (int tick = 0; tick < 13; ++tick)
        f->tmrAika->OnTimer(f->tmrAika);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    EXPECT_EQ(
        recorded.NamesOf(QAccessible::ObjectShow),
        (QStringList{"Yksittäinen peli alkoi. Aikaa 21 sekuntia. Keskeytä peli: F3.", "Aikaa 20.",
                     "Aikaa 10.", "Aikaa 9.", "Aikaa 8.", "Peli päättyi, pisteitä 0."}));
    recorded.events.clear();
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    pelikulku::TestAccess::PeliKaynnissa(f->Kulku) = 0;
    pelikulku::TestAccess::SeuraavaKentta(f->Kulku); // as after a cleared board
    pelikulku::TestAccess::Pisteet(f->Kulku) = 7;
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow),
              (QStringList{"Pelisarja alkoi. Kenttä 1, pisteitä 0. Keskeytä sarja: F2.",
                           "Kenttä 2, pisteitä 0.", "Pelisarja päättyi, pisteitä 7."}));
}

// A new board is not told cell by cell: its cells are new objects, and no flood of changes
// keeps a screen reader from the announcement that follows.
TEST_F(ScreenReader, ANewBoardIsNewCellsNotAFloodOfChanges) {
    AsetaSiemen(7);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    ReadBoard();
    AccessibleEvents recorded;
    pelikulku::TestAccess::PeliKaynnissa(f->Kulku) = 0;
    pelikulku::TestAccess::SeuraavaKentta(f->Kulku);
    EXPECT_TRUE(recorded.NamesOf(QAccessible::NameChanged, QAccessible::Notification).empty());
    EXPECT_TRUE(recorded.OfType(QAccessible::DescriptionChanged).empty());
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow), QStringList{"Kenttä 2, pisteitä 0."});
    f->btnUusiPeli->click();
}

// The list window's ten rows are list items read as rank, name and score; a row that changes
// while the window is open is told again, and only that row.
TEST_F(ScreenReader, TheTopTenIsAListOfTenRows) {
    frmHighscore->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHighscore));
    ProcessEvents();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(frmHighscore->pbNimilista);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(
            list->child(i)->text(QAccessible::Name).startsWith(QString::number(i + 1) + ". "))
            << i;
    AccessibleEvents recorded;
    // As read from the file that another game has saved meanwhile.
    score::ScoreTable levylla = f->Kulku.Taulukko();
    levylla.scores[8] = levylla.scores[9];
    f->Kulku.TaulukkoLevylta(levylla);
    EXPECT_EQ(recorded.NamesOf(QAccessible::NameChanged),
              QStringList{list->child(8)->text(QAccessible::Name)});
}

// The windows are a frame and dialogs; the settings bars are named by their headings and
// carry their values; the portrait, the icon and the controls keep their names; a message
// box stays an alert.
TEST_F(ScreenReader, WindowsBarsAndPicturesAreNamed) {
    const struct {
        QWidget* window;
        QAccessible::Role role;
        const char* name;
    } windowsCases[] = {
        {frmPomppeli, QAccessible::Window, "Hehkuvainen HurjaPomppeli -peli"},
        {frmHighscore, QAccessible::Dialog, "Parhaat pelisarjat"},
        {frmNewscore, QAccessible::Dialog, "Pääsit listalle!"},
        {frmAsetus, QAccessible::Dialog, "Yksittäisen pelin asetukset"},
        {frmHelp, QAccessible::Dialog, "Peliohjeet"},
    };
    for (const auto& c : windowsCases) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(c.window);
        EXPECT_EQ(window->role(), c.role) << c.name;
        EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8(c.name));
    }

    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 75;
    pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = 120;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajanBonus = 5;
    QTest::mouseClick(f->btnAsetus, Qt::LeftButton);
    const struct {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
        int value; // -1: none
    } controls[] = {
        {frmAsetus->scrlAika, QAccessible::ScrollBar, "Aikaa alussa", 120},
        {frmAsetus->scrlLisaaika, QAccessible::ScrollBar, "Lisäaikaa/näpäys", 5},
        {frmAsetus->scrlTaso, QAccessible::ScrollBar, "Painalluksia ratkaisuun", 75},
        {frmAsetus->cbAikaraja, QAccessible::CheckBox, "Aikaraja", -1},
        {frmAsetus->btnOk, QAccessible::Button, "OK", -1},
        {frmNewscore->edNimi, QAccessible::EditableText, "Nimi", -1},
        {frmNewscore->Image1, QAccessible::Graphic, "Muotokuva", -1},
        {f->Image2, QAccessible::Graphic, "Tietoja pelistä", -1},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.control);
        EXPECT_EQ(control->role(), c.role);
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.name));
        if (c.value >= 0) {
            ASSERT_NE(control->valueInterface(), nullptr);
            EXPECT_EQ(control->valueInterface()->currentValue().toInt(), c.value);
        }
    }
    frmAsetus->Close();

    // The box's message is a label with text, so that the changes of text that Qt's own
    // labels tell (from Qt 6.8 on) reach a screen reader instead of being dropped. The box is
    // described by its message too: a reader that leaves out labels of one or two words when
    // it presents a box (Orca 48) says the description with the box.
    QAccessible::Role boxRole = QAccessible::NoRole;
    QString boxDescription;
    QStringList labelTexts;
    boxes.onBox = [&](QMessageBox* box) {
        boxRole = QAccessible::queryAccessibleInterface(box)->role();
        boxDescription = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        for (QLabel* label : box->findChildren<QLabel*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
            if (QAccessibleTextInterface* text = accessible->textInterface())
                labelTexts << text->text(0, text->characterCount());
        }
    };
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxRole, QAccessible::AlertMessage);
    EXPECT_EQ(boxDescription, boxes.texts[0]);
    EXPECT_TRUE(labelTexts.contains(boxes.texts[0]))
        << labelTexts.join(QLatin1Char('|')).toStdString();
}

// A reader presents a box by the labels in it that label nothing and, failing those, by the
// box's description; Orca 43 said a message label and description alike, twice. The message is
// the box's description alone: its label labels the box's hidden icon, so no reader takes it
// for text of its own, and the OK button stays named by its caption alone.
TEST_F(ScreenReader, ABoxsMessageIsToldOnce) {
    for (const QString& message : {kOnnistuit, kAikaLoppui}) {
        SCOPED_TRACE(message.toStdString());
        QString description;
        QStringList unrelatedTexts;
        bool okLabelled = true;
        boxes.onBox = [&](QMessageBox* box) {
            description =
                QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
            for (QLabel* label : box->findChildren<QLabel*>()) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
                QAccessibleTextInterface* text = accessible->textInterface();
                if (label->isVisible() && text && text->characterCount() > 0 &&
                    accessible->relations().isEmpty())
                    unrelatedTexts << text->text(0, text->characterCount());
            }
            okLabelled = !QAccessible::queryAccessibleInterface(box->button(QMessageBox::Ok))
                              ->relations(QAccessible::Labelled)
                              .isEmpty();
        };
        ShowMessage(message);
        EXPECT_EQ(description, message);
        EXPECT_TRUE(unrelatedTexts.isEmpty()) << unrelatedTexts.join('|').toStdString();
        EXPECT_FALSE(okLabelled);
    }
}

// A screen reader may ask about a box, its text and its button a moment after the box closed,
// while it is still telling what the box said: they still answer then.
TEST_F(ScreenReader, AClosedBoxStillAnswersAScreenReader) {
    std::vector<QAccessible::Id> ids;
    boxes.onBox = [&ids](QMessageBox* box) {
        ids.push_back(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(box)));
        for (QWidget* part : box->findChildren<QWidget*>())
            ids.push_back(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(part)));
    };
    ShowMessage(kOnnistuit);
    ASSERT_GT(ids.size(), 2u);
    ProcessEvents();
    for (QAccessible::Id id : ids) {
        QAccessibleInterface* part = QAccessible::accessibleInterface(id);
        ASSERT_NE(part, nullptr) << "a part of the closed box is gone";
        EXPECT_TRUE(part->isValid());
    }
    EXPECT_EQ(QAccessible::accessibleInterface(ids[0])->role(), QAccessible::AlertMessage);
    EXPECT_TRUE(QAccessible::accessibleInterface(ids[0])->state().invisible);
}

int main(int argc, char** argv) {
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RunAllTestsWithTheAccessibilityBridge();
}
