// SPDX-License-Identifier: MIT
// The help window: its text, its two illustrations of the tap rule, and how it opens and
// closes while the game goes on.
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/Lauta.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "windows/Pictures.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"

#include <array>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QFontMetrics>
#include <QTest>

namespace {

class HelpWindow : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the scratch directory is there
    // before the windows and outlasts them.
    ScratchDirectory scratch;
    WindowSet windows;

    // The main window has to be on screen first, because OpenHelp reaches the help window through
    // its button.
    void SetUp() override {
        frmPomppeli->Show();
        ProcessEvents();
    }

    // Opens the window the way a player does, by the main window's button, and not by a direct
    // Show. A failed ASSERT here leaves just this helper; the calling test runs on.
    void OpenHelp() {
        QTest::mouseClick(frmPomppeli->btnHelp, Qt::LeftButton);
        ProcessEvents();
        ASSERT_TRUE(frmHelp->isVisible());
    }
};

// Whether each of the main window's six buttons is enabled.
std::vector<bool> ButtonsEnabled() {
    std::vector<bool> enabled;
    for (TButton* button :
         {frmPomppeli->btnUusiPeli, frmPomppeli->btnCustomPeli, frmPomppeli->btnAsetus,
          frmPomppeli->btnHighscore, frmPomppeli->btnHelp, frmPomppeli->btnUlos})
        enabled.push_back(button->isEnabled());
    return enabled;
}

// A cell of the main window's board that a tap may lower around.
QPoint SomeLegalCell() {
    // Columns are searched from the left, each from the top, and the first legal cell wins. A
    // function that returns a value can't use ASSERT, so a board without one is recorded by
    // ADD_FAILURE and (0, 0) comes back.
    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            if (frmPomppeli->Kulku.SiirtoLaillinen(x, y))
                return {x, y};
    ADD_FAILURE() << "no legal tap on a new board";
    return {};
}

// The picture components of the help window. TImage has no meta-object of its own, so
// findChildren<TImage*>() would return every widget.
std::vector<const TImage*> Images() {
    std::vector<const TImage*> images;
    for (const QWidget* child : frmHelp->findChildren<QWidget*>())
        if (const auto* image = dynamic_cast<const TImage*>(child))
            images.push_back(image);
    return images;
}

// The picture shown at a top-left position of the help window, or a null picture.
QImage PictureAt(const QPoint& topLeft) {
    // The position must match exactly: a picture one pixel off its place is not found and reads as
    // missing.
    for (const TImage* image : Images())
        if (image->pos() == topLeft)
            return image->Picture();
    return {};
}

// The tile value a picture shows: a plain tile, or tile 1 under the pointer.
int TileValue(const QImage& picture) {
    // A missing picture gives -1, not 0, since 0 is the value of an empty tile.
    if (picture.isNull())
        return -1;
    // The picture with the pointer counts as a plain 1, so that the tap rule can be run on the
    // grid. Tests that care about the pointer compare the picture itself.
    if (picture == LoadPicture(QStringLiteral("help-click")))
        return 1;
    // The value is found by comparing whole images with each tile from 0 up to and including
    // lauta::Taysi; a picture that matches none of them ends in -1.
    for (int value = 0; value <= lauta::Taysi; ++value)
        if (picture == LoadPicture(QStringLiteral("tile-%1").arg(value)))
            return value;
    return -1;
}

// Whether a pixel of the colour shows inside the rectangle.
bool HasInk(const QImage& image, const QRect& rect, const QColor& colour) {
    // Clipping keeps pixelColor inside the image. QRect's bottom and right are the last row and
    // column themselves, hence the <= in both loops. The colour must match exactly, so a pixel
    // blended at a letter's edge doesn't count.
    const QRect shown = rect.intersected(image.rect());
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

using Grid = std::array<std::array<int, 3>, 3>; // [row][column]

// Reads nine pictures into numbers. Tiles are 30 pixels wide and stand 32 apart: from (312, 16),
// row 1 and column 2 is looked up at (376, 48).
Grid GridAt(int left, int top) {
    Grid grid{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid[row][column] = TileValue(PictureAt({left + 32 * column, top + 32 * row}));
    return grid;
}

// Left and top edges of the grids in window coordinates. The legal example has a grid before the
// tap and one after it; the illegal one has just the first.
constexpr int kBeforeLeft = 312;
constexpr int kAfterLeft = 472;
constexpr int kLegalTop = 16;
constexpr int kIllegalTop = 152;

// A board of 5s with the grid in its middle, at columns and rows 5 to 7.
constexpr int kExcerpt = 5;
// The board is indexed [column][row] and the grid [row][column], so the indexes swap: grid[0][1],
// the tile above the centre, lands on board[6][5], and the centre on board[6][6].
lauta::Ruudukko BoardAround(const Grid& grid) {
    lauta::Ruudukko board;
    for (auto& column : board)
        column.fill(5);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            board[kExcerpt + column][kExcerpt + row] = grid[row][column];
    return board;
}

// Undoes BoardAround with the same swap of indexes. If one of the two changes, the other must too,
// or the grid comes back mirrored along its diagonal.
Grid Excerpt(const lauta::Ruudukko& board) {
    Grid grid{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid[row][column] = board[kExcerpt + column][kExcerpt + row];
    return grid;
}

// lauta::Napauta reports its changes to a Piirto. This one ignores them, so the rule runs on a
// bare board without touching the main window.
class NoDrawing : public lauta::Piirto {
public:
    void PiirraRuutu(int, int, int) override {}
    void PaivitaLauta() override {}
};

} // namespace

TEST_F(HelpWindow, OpensAtItsDesignedPlaceWithItsCaptionColourAndFont) {
    OpenHelp();
    EXPECT_EQ(frmHelp->windowTitle(), QStringLiteral("Peliohjeet"));
    EXPECT_EQ(frmHelp->pos(), QPoint(146, 191));
    // Gives 586 by 342, the size inside the frame.
    EXPECT_EQ(frmHelp->size(), QSize(594 - 8, 369 - 27));
    EXPECT_EQ(frmHelp->palette().color(QPalette::Window), QColor(170, 170, 187));
    EXPECT_TRUE(frmHelp->font().families().contains(QStringLiteral("MS Sans Serif")));
    EXPECT_EQ(frmHelp->font().pixelSize(), 16);
    EXPECT_FALSE(frmHelp->windowIcon().isNull());
    EXPECT_EQ(frmHelp->btnOk->geometry(), QRect(216, 296, 137, 33));
    EXPECT_EQ(frmHelp->btnOk->text(), QStringLiteral("OK"));
    // Both flags are off, so closing by Enter can't rest on Qt's default button;
    // EnterSpaceAndEscCloseItButOtherKeysDoNot checks that the key still works.
    EXPECT_FALSE(frmHelp->btnOk->isDefault());
    EXPECT_FALSE(frmHelp->btnOk->autoDefault());
}

// The length stands beside each text because a lost trailing blank is hard to see in the table or
// in a failure message.
TEST_F(HelpWindow, TextBoxHoldsTheEighteenLinesWithTheirTrailingBlanks) {
    struct Line {
        const char* text;
        int length;
    };
    const Line expected[] = {
        {"Pelin ideana on tyhjentää lauta numeroista. ", 44},
        {"Kun napautat hiirellä ruutua, jokainen ", 39},
        {"ympäröivä ruutu (ei vinosti) vähenee yhdellä. ", 46},
        {"Et voi napauttaa ruutua, jonka ympäristössä ", 44},
        {"on jo tyhjä ruutu. Peli loppuu, jos saat ", 41},
        {"tyhjennettyä laudan tai laillisia siirtoja ei ole ", 50},
        {"enää jäljellä. ", 15},
        {"", 0},
        {"Uusi pelisarja -  aloittaa sarjan pelejä. Jos ", 46},
        {"ratkaiset kentän pääset, vaikeampaan.", 37},
        {"Highscore lista.", 16},
        {"", 0},
        {"Yksittäinen peli - aloittaa yksittäisen pelin. ", 47},
        {"Pelin vaikeutta voit ja", 23},
        {"mahdollisia aikarajoituksia voit säätää ", 40},
        {"\"Asetukset\" -napilla.", 21},
        {"", 0},
        {"", 0},
    };
    const QStringList lines = frmHelp->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 18);
    for (int i = 0; i < lines.size(); ++i) {
        const QString want = QString::fromUtf8(expected[i].text);
        // Checks the table before the window: a blank trimmed from this source stops the test
        // here. The size counts UTF-16 units after decoding, so "enää jäljellä. " is 15 long
        // although each ä takes two bytes in UTF-8.
        ASSERT_EQ(want.size(), expected[i].length) << "table line " << i + 1;
        EXPECT_EQ(lines[i], want) << "line " << i + 1;
        EXPECT_EQ(lines[i].size(), expected[i].length) << "line " << i + 1;
        for (QChar c : lines[i]) {
            const char16_t code = c.unicode();
            // In these two ranges a character has the same number in Unicode and in Windows-1252.
            // A character which that code page keeps at 0x80 to 0x9F, such as the euro sign
            // U+20AC, fails too.
            const bool sharedWithLatin1 = code < 0x80 || (code >= 0xA0 && code <= 0xFF);
            EXPECT_TRUE(sharedWithLatin1) << "line " << i + 1 << " leaves Windows-1252";
        }
    }
}

// The rules are read with a screen reader line by line: the box is enabled but read-only, its
// caret moved by the keyboard alone.
TEST_F(HelpWindow, TextBoxIsAReadOnlyBoxInItsOwnSmallerFont) {
    TMemo* memo = frmHelp->Memo1;
    EXPECT_EQ(memo->geometry(), QRect(16, 16, 281, 265));
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->textInteractionFlags(), Qt::TextSelectableByKeyboard);
    EXPECT_TRUE(memo->font().families().contains(QStringLiteral("MS Sans Serif")));
    EXPECT_EQ(memo->font().pixelSize(), 13);
    EXPECT_FALSE(memo->font().bold());
    // Wrapping is on and both scroll bars are off, so a line too wide for the box would push the
    // last lines out of sight with no bar to show it. TheHandBrokenLinesFitTheBoxWithoutWrapping
    // guards against that.
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(HelpWindow, TheHandBrokenLinesFitTheBoxWithoutWrapping) {
    OpenHelp();
    ExpectEveryLineWholeInTheBox(frmHelp->Memo1);
}

TEST_F(HelpWindow, EveryTileStandsInItsGridWithItsPicture) {
    struct Cell {
        // A pointer to member, not to an object: the component is looked up through frmHelp in the
        // loop below.
        TImage* TfrmHelp::*image;
        int left;
        int top;
        const char* picture;
    };
    const Cell cells[] = {
        // Upper illustration, before the tap.
        {&TfrmHelp::Image1, 312, 16, "tile-0"},
        {&TfrmHelp::Image3, 344, 16, "tile-1"},
        {&TfrmHelp::Image4, 376, 16, "tile-2"},
        {&TfrmHelp::Image2, 312, 48, "tile-4"},
        {&TfrmHelp::Image5, 344, 48, "help-click"},
        {&TfrmHelp::Image6, 376, 48, "tile-3"},
        {&TfrmHelp::Image9, 312, 80, "tile-7"},
        {&TfrmHelp::Image8, 344, 80, "tile-7"},
        {&TfrmHelp::Image7, 376, 80, "tile-2"},
        // Upper illustration, after it.
        {&TfrmHelp::Image10, 472, 16, "tile-0"},
        {&TfrmHelp::Image12, 504, 16, "tile-0"},
        {&TfrmHelp::Image13, 536, 16, "tile-2"},
        {&TfrmHelp::Image11, 472, 48, "tile-3"},
        {&TfrmHelp::Image14, 504, 48, "tile-1"},
        {&TfrmHelp::Image15, 536, 48, "tile-2"},
        {&TfrmHelp::Image18, 472, 80, "tile-7"},
        {&TfrmHelp::Image17, 504, 80, "tile-6"},
        {&TfrmHelp::Image16, 536, 80, "tile-2"},
        // Lower illustration.
        {&TfrmHelp::Image20, 312, 152, "tile-0"},
        {&TfrmHelp::Image22, 344, 152, "tile-0"},
        {&TfrmHelp::Image23, 376, 152, "tile-2"},
        {&TfrmHelp::Image21, 312, 184, "tile-4"},
        {&TfrmHelp::Image24, 344, 184, "help-click"},
        {&TfrmHelp::Image25, 376, 184, "tile-3"},
        {&TfrmHelp::Image28, 312, 216, "tile-7"},
        {&TfrmHelp::Image27, 344, 216, "tile-7"},
        {&TfrmHelp::Image26, 376, 216, "tile-2"},
        // The arrows between the grids.
        {&TfrmHelp::Image19, 416, 40, "help-arrow"},
        {&TfrmHelp::Image38, 416, 176, "help-arrow"},
    };
    // The count closes the table from the other side: the loop finds a missing or misplaced
    // picture, and this finds one added to the window without a row here.
    EXPECT_EQ(Images().size(), std::size(cells));
    for (const Cell& cell : cells) {
        const TImage* image = frmHelp->*cell.image;
        const QImage picture = LoadPicture(QString::fromLatin1(cell.picture));
        ASSERT_NE(image, nullptr) << cell.picture;
        // Two null images compare equal, so without this a picture that failed to load on both
        // sides would pass.
        ASSERT_FALSE(picture.isNull()) << cell.picture;
        const QSize size = QString::fromLatin1(cell.picture) == QLatin1String("help-arrow")
                               ? QSize(50, 50)
                               : QSize(30, 30);
        EXPECT_EQ(image->geometry(), QRect(QPoint(cell.left, cell.top), size))
            << cell.left << "," << cell.top;
        EXPECT_EQ(image->Picture(), picture) << cell.left << "," << cell.top;
    }
}

// TileValue reads both pictures as 1 and would not notice if they were the same. The sizes are
// compared first, since images of different sizes are unequal whatever they show.
TEST_F(HelpWindow, ThePointerIsDrawnOverTileOneNotJustTileOneItself) {
    const QImage pointer = LoadPicture(QStringLiteral("help-click"));
    const QImage one = LoadPicture(QStringLiteral("tile-1"));
    ASSERT_EQ(pointer.size(), one.size());
    EXPECT_NE(pointer, one);
}

// The numbers are read from the pictures and the game's own rule is run on them. Before the tap
// the rows are 0 1 2, 4 1 3 and 7 7 2. Tapping the centre lowers the tile above to 0, the left to
// 3, the right to 2 and the one below to 6, which gives 0 0 2, 3 1 2 and 7 6 2. The centre and the
// corners stay.
TEST_F(HelpWindow, TheLegalExampleIsTheTapRuleAppliedToItsCentre) {
    const Grid before = GridAt(kBeforeLeft, kLegalTop);
    const Grid after = GridAt(kAfterLeft, kLegalTop);
    // Stops at an unreadable picture. A -1 in the same corner of both grids would otherwise pass
    // the comparison below, as a tap leaves the corners alone.
    for (const Grid& grid : {before, after})
        for (const auto& row : grid)
            for (int value : row)
                ASSERT_GE(value, 0) << "a picture that is no tile";
    // The grid can't tell the pointer's picture from a plain tile 1, so it is compared here.
    EXPECT_EQ(PictureAt({kBeforeLeft + 32, kLegalTop + 32}),
              LoadPicture(QStringLiteral("help-click")))
        << "the pointer taps the centre";

    lauta::Ruudukko board = BoardAround(before);
    // The tap is legal although the top left corner is 0, because corners are not among the
    // neighbours the rule looks at.
    ASSERT_TRUE(lauta::SiirtoLaillinen(board, kExcerpt + 1, kExcerpt + 1));
    NoDrawing noDrawing;
    lauta::Napauta(board, kExcerpt + 1, kExcerpt + 1, noDrawing);
    EXPECT_EQ(Excerpt(board), after);
    // Without this, two equal grids and a tap that did nothing would pass together.
    EXPECT_NE(before, after);
}

TEST_F(HelpWindow, TheIllegalExampleDiffersOnlyByTheEmptyTileAboveTheCentre) {
    const Grid legal = GridAt(kBeforeLeft, kLegalTop);
    const Grid illegal = GridAt(kBeforeLeft, kIllegalTop);
    EXPECT_EQ(PictureAt({kBeforeLeft + 32, kIllegalTop + 32}),
              LoadPicture(QStringLiteral("help-click")));
    // Of the centre's four neighbours just the one above is empty, 0 beside 4, 3 and 7, and that
    // alone forbids the tap.
    EXPECT_FALSE(lauta::SiirtoLaillinen(BoardAround(illegal), kExcerpt + 1, kExcerpt + 1));
    EXPECT_EQ(illegal[0][1], 0);
    // Puts the legal example's 1 back above the centre. The grids must then be equal, so a change
    // to another tile of either example fails here.
    Grid withTheTileBack = illegal;
    withTheTileBack[0][1] = legal[0][1];
    EXPECT_EQ(withTheTileBack, legal);
    // Looks at the place where the top left tile of a result would stand, level with the illegal
    // grid.
    EXPECT_TRUE(PictureAt({kAfterLeft, kIllegalTop}).isNull()) << "no result grid";
}

TEST_F(HelpWindow, CaptionsStandInTheirFontsAndColoursOnTheWindowColour) {
    struct Caption {
        TLabel* label;
        QPoint topLeft;
        const char* text;
        const char* family;
        int pixelSize;
        bool bold;
        QColor colour;
    };
    const QColor red(128, 0, 0); // dark enough to read on the window's colour
    const Caption captions[] = {
        {frmHelp->Label1, {328, 120}, "*Click*", "MS Sans Serif", 19, true, red},
        {frmHelp->Label2, {328, 256}, "*Click*", "MS Sans Serif", 19, true, red},
        {frmHelp->lblX, {488, 152}, "X", "Times New Roman", 85, false, red},
        {frmHelp->Label3,
         {456, 256},
         "Laiton siirto (tyhjä)",
         "MS Sans Serif",
         16,
         false,
         WindowTextColor()},
    };
    OpenHelp();
    // Taken once, after the window is open, and used for the pixel checks of every caption.
    const QImage window = frmHelp->grab().toImage();
    for (const Caption& c : captions) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        if (c.label == frmHelp->Label3) {
            // Wider in the found face, it keeps off the window's edge by moving left, no more
            // than that needs.
            EXPECT_EQ(c.label->y(), c.topLeft.y());
            EXPECT_LE(c.label->geometry().right() + 1, frmHelp->width() - 8) << "off the edge";
            // Two places are allowed: the designed x of 456, or right against the margin at 586 -
            // 8 = 578. A label 122 wide still fits at 456, while one 130 wide has to start at 448.
            // The + 1 is there because QRect's right is the last column inside the rectangle.
            EXPECT_TRUE(c.label->x() == c.topLeft.x() ||
                        c.label->geometry().right() + 1 == frmHelp->width() - 8)
                << "moved only as far as needed: " << c.label->x();
        } else {
            EXPECT_EQ(c.label->pos(), c.topLeft);
        }
        EXPECT_EQ(c.label->Caption(), text);
        EXPECT_TRUE(c.label->font().families().contains(QString::fromLatin1(c.family)));
        EXPECT_EQ(c.label->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(c.label->font().bold(), c.bold);
        EXPECT_EQ(c.label->FontColor(), c.colour);
        EXPECT_GE(c.label->width(), QFontMetrics(c.label->font()).horizontalAdvance(text))
            << "the label cuts its text";
        // The bottom row lies below the baseline of these captions' first letters.
        EXPECT_EQ(window.pixelColor(c.label->geometry().bottomLeft()), QColor(170, 170, 187));
        // The window may shave at most the last anti-aliased column off the caption.
        const QRect ink = QFontMetrics(c.label->font()).tightBoundingRect(text);
        // The window's last column is width() - 1, so equality is the one column that may be lost.
        EXPECT_LE(c.label->x() + ink.right(), frmHelp->width()) << "the window cuts the text";
        // Font, colour and place can all be right on a label that is hidden or covered; a pixel in
        // its exact colour shows that it was drawn.
        EXPECT_TRUE(HasInk(window, c.label->geometry(), c.colour)) << "the caption shows";
    }
}

// A screen reader tells what each picture of the illustrations shows.
TEST_F(HelpWindow, PicturesTellWhatTheyShow) {
    // One or two of each kind: an empty tile, numbered tiles, the tile under the pointer and the
    // arrows. The tile under the pointer has a name of its own, since a listener can't see the
    // pointer that sets it apart from another 1.
    const struct {
        TImage* image;
        const char* name;
    } cases[] = {
        {frmHelp->Image1, "Tyhjä ruutu"},
        {frmHelp->Image2, "Ruutu, 4"},
        {frmHelp->Image5, "Napautettava ruutu, 1"},
        {frmHelp->Image17, "Ruutu, 6"},
        {frmHelp->Image19, "Nuoli"},
        {frmHelp->Image38, "Nuoli"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(c.image);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->role(), QAccessible::Graphic);
        EXPECT_EQ(picture->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // The label's text is just the letter X, so its accessible name has to carry the meaning.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(frmHelp->lblX)->text(QAccessible::Name),
              QStringLiteral("Laiton siirto"));
}

// OK holds the focus at first; Tab takes it to the rules and back, and there the arrows move
// the caret line by line. The mouse neither focuses nor selects the rules, and no key edits
// them.
TEST_F(HelpWindow, OkAndTheRulesTakeTheFocusByTab) {
    OpenHelp();
    TButton* ok = frmHelp->btnOk;
    TMemo* memo = frmHelp->Memo1;
    EXPECT_EQ(frmHelp->focusWidget(), ok);
    for (QWidget* child : frmHelp->findChildren<QWidget*>()) {
        // Labels and pictures must stay out of the Tab order, or the cycle checked below would be
        // longer than two stops.
        const bool focusable = child->isEnabled() && child->focusPolicy() != Qt::NoFocus;
        if (child != ok && child != memo) {
            EXPECT_FALSE(focusable) << child->metaObject()->className();
        }
    }
    // TabFocus leaves out focus by click and by wheel, so the mouse can't take the focus from OK.
    EXPECT_EQ(memo->focusPolicy(), Qt::TabFocus);

    // Two stops make a full round, and the third Tab leaves the focus in the rules, where the
    // caret checks start.
    const QWidget* expected[] = {memo, ok, memo};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(frmHelp->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(frmHelp->focusWidget(), expected[i]) << "after tab " << i + 1;
    }
    EXPECT_EQ(memo->textCursor().position(), 0) << "the caret at the start";
    QTest::keyClick(memo, Qt::Key_Down);
    // Block numbers start at 0, so 1 is the second line.
    EXPECT_EQ(memo->textCursor().blockNumber(), 1) << "the caret on the second line";
    // The focus goes back to OK before the mouse is tried; otherwise a click that focused the
    // rules would change nothing to see.
    QTest::keyClick(frmHelp->focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(frmHelp->focusWidget(), ok);

    const QString text = memo->toPlainText();
    EXPECT_TRUE(memo->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The text area's viewport is a widget of its own that receives the mouse, so the attribute is
    // needed on it as well as on the box.
    EXPECT_TRUE(memo->viewport()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Aimed at the window at (56, 56), a point over the text. The double click after it would
    // select a word if the box took the mouse.
    QTest::mouseClick(frmHelp, Qt::LeftButton, {}, memo->geometry().topLeft() + QPoint(40, 40));
    QTest::mouseDClick(frmHelp, Qt::LeftButton, {}, memo->geometry().topLeft() + QPoint(40, 40));
    QTest::keyClick(frmHelp->focusWidget(), Qt::Key_X);
    EXPECT_EQ(frmHelp->focusWidget(), ok);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    // Sent straight to the box although OK has the focus, so that the box itself has to refuse the
    // edit.
    QTest::keyClick(memo, Qt::Key_X);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_TRUE(frmHelp->isVisible());
}

TEST_F(HelpWindow, EnterSpaceAndEscCloseItButOtherKeysDoNot) {
    struct Key {
        Qt::Key key;
        bool closes;
    };
    // Return is the main key and Enter the one on the keypad; Qt gives them different codes, so
    // each has its row. The keys that leave the window open come first, and OpenHelp then meets a
    // window already open.
    const Key keys[] = {
        {Qt::Key_X, false},     {Qt::Key_Tab, false},  {Qt::Key_Escape, true},
        {Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Space, true},
    };
    for (const Key& k : keys) {
        OpenHelp();
        // Keys go to the widget with the focus, as a real key press does, and have to close the
        // window from there.
        QTest::keyClick(frmHelp->focusWidget(), k.key);
        ProcessEvents();
        EXPECT_EQ(frmHelp->isVisible(), !k.closes) << "key " << k.key;
    }
}

TEST_F(HelpWindow, OkAndTheCloseRequestHideItAndItOpensAgainUnchanged) {
    // The close box, the system menu and Alt+F4 all reach the window as a close request.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"OK", [] { QTest::mouseClick(frmHelp->btnOk, Qt::LeftButton); }},
        {"close request", [] { frmHelp->close(); }},
    };
    // Kept to compare with the global later: the same address after closing means that the same
    // window is shown again.
    TfrmHelp* const window = frmHelp;
    const QString text = window->Memo1->toPlainText();
    int closes = 0;
    // Counts the passes through the window's close path. Exactly one is expected for each way, so
    // a button that merely hid the window would fail, and so would one that closed it twice.
    window->OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
    for (const auto& [name, close] : ways) {
        OpenHelp();
        closes = 0;
        close();
        ProcessEvents();
        EXPECT_EQ(closes, 1) << name << " takes the window's close path";
        EXPECT_FALSE(window->isVisible()) << name;
        EXPECT_EQ(frmHelp, window) << name << ": hidden, not destroyed";
        EXPECT_TRUE(frmPomppeli->isVisible()) << name << " leaves the program running";
    }
    // One more opening after the last close shows that the text has survived and that the focus is
    // back on OK.
    OpenHelp();
    EXPECT_EQ(frmHelp->Memo1->toPlainText(), text);
    EXPECT_EQ(frmHelp->focusWidget(), frmHelp->btnOk);
}

TEST_F(HelpWindow, ApuaOpensItAndWhenItIsOpenOnlyBringsItToTheFront) {
    const std::vector<bool> enabledBefore = ButtonsEnabled();
    OpenHelp();
    EXPECT_EQ(ButtonsEnabled(), enabledBefore) << "opening disables nothing";
    // The main window is brought to the front first; if the help window were still active, the
    // check for it below would prove nothing.
    ASSERT_TRUE(ActivateWindow(frmPomppeli));

    int shows = 0;
    // Set after the first opening, so that just a second show would be counted.
    frmHelp->OnShow = [&shows](TObject*) { ++shows; };
    QTest::mouseClick(frmPomppeli->btnHelp, Qt::LeftButton);
    ProcessEvents();
    EXPECT_TRUE(frmHelp->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), frmHelp);
    EXPECT_EQ(shows, 0) << "an open window is not shown anew";
    EXPECT_EQ(ButtonsEnabled(), enabledBefore);
    EXPECT_EQ(frmPomppeli->Kulku.PeliKaynnissa(), 0);
}

TEST_F(HelpWindow, PlayAndTheCountdownGoOnWhileItIsOpen) {
    struct Play {
        const char* name;
        // The same button starts the game and, clicked again while it runs, ends it.
        TButton* TfrmPomppeli::*start;
        int timed;
    };
    const Play plays[] = {
        {"series", &TfrmPomppeli::btnUusiPeli, 0},
        {"timed single game", &TfrmPomppeli::btnCustomPeli, 1},
    };
    // A tap may end the game, and the message box that tells so must not hold up the test.
    MessageBoxCloser boxes;
    for (const Play& play : plays) {
        SCOPED_TRACE(play.name);
        // Set before the click on the start button, since the game about to start is the one that
        // has to be timed or not.
        pelikulku::TestAccess::Asetukset(frmPomppeli->Kulku).AikarajaPaalla = play.timed;
        pelikulku::TestAccess::Asetukset(frmPomppeli->Kulku).Taso = 15;
        QTest::mouseClick(frmPomppeli->*play.start, Qt::LeftButton);
        ASSERT_EQ(frmPomppeli->Kulku.PeliKaynnissa(), 1);
        OpenHelp();
        // The countdown runs in the timed game and stands still in the series, and opening the
        // help window changes neither.
        EXPECT_EQ(frmPomppeli->tmrAika->Enabled(), play.timed == 1);

        if (play.timed) {
            const int seconds = frmPomppeli->Kulku.AikaJaljella();
            // Calls the tick handler directly instead of waiting a second. No events are processed
            // between reading the time and this call, so the real timer can't take another second
            // and the difference is exactly 1.
            frmPomppeli->naks(frmPomppeli);
            EXPECT_EQ(frmPomppeli->Kulku.AikaJaljella(), seconds - 1);
            EXPECT_EQ(frmPomppeli->lblAika->Caption(), QString::number(seconds - 1));
        }

        const QPoint cell = SomeLegalCell();
        // A copy, not a reference: the tap changes the board, and the comparison needs the state
        // before it.
        const lauta::Ruudukko before = frmPomppeli->Kulku.Ruudut();
        const int half = lauta::RuudunKoko / 2;
        // The middle of the cell in pixels: the whole cells before it and then half a cell, so
        // cell 2 is hit two and a half cells from the edge.
        const QPoint pixel(cell.x() * lauta::RuudunKoko + half,
                           cell.y() * lauta::RuudunKoko + half);
        QTest::mousePress(frmPomppeli->imLauta, Qt::LeftButton, {}, pixel);
        QTest::mouseRelease(frmPomppeli->imLauta, Qt::LeftButton, {}, pixel);
        // Each round starts a new game with a score of 0, so one accepted tap makes it 1. A tap
        // that the open help window had blocked would leave it at 0.
        EXPECT_EQ(frmPomppeli->Kulku.Pisteet(), 1);
        EXPECT_NE(frmPomppeli->Kulku.Ruudut(), before);
        EXPECT_TRUE(frmHelp->isVisible());

        QTest::mouseClick(frmHelp->btnOk, Qt::LeftButton);
        EXPECT_FALSE(frmHelp->isVisible());
        // The tap itself may have ended the game, and then the countdown's state says nothing
        // about closing the help window.
        if (frmPomppeli->Kulku.PeliKaynnissa() == 1) {
            EXPECT_EQ(frmPomppeli->tmrAika->Enabled(), play.timed == 1);
        }
        QTest::mouseClick(frmPomppeli->*play.start, Qt::LeftButton); // ends the game
        // Stops the countdown so that no late tick falls into the next round or the end of the
        // test.
        frmPomppeli->tmrAika->SetEnabled(false);
    }
}
