// SPDX-License-Identifier: MIT
// The game as a player whose desktop is in English meets it: every window, box and spoken text
// in English, every caption whole at its designed place, and the score file the same as in
// Finnish. CTest starts it with LANG=en_US.UTF-8, at 1x and (test_english_2x) at 2x.
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/Arpa.h"
#include "core/ScoreCodec.h"
#include "windows/frmScores.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tulostiedosto.h"
#include "windows/Versio.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class English : public ::testing::Test {
protected:
    void SetUp() override {
        f = frmPomppeli;
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }

    // A board with tiles only where listed, drawn on screen.
    void SetBoard(std::initializer_list<std::tuple<int, int, int>> tiles) {
        DrawBoard(*f, tiles);
    }

    ScratchDirectory scratch;
    WindowSet windows;
    MessageBoxCloser boxes;
    TfrmPomppeli* f = nullptr;
};

std::vector<TForm*> EveryWindow() {
    return {frmPomppeli.Peek(), frmHighscore, frmNewscore, frmAsetus, frmHelp};
}

// Everything a window shows or has read out of its own: its caption, and of each component
// its text, tool tip, accessible name and description.
QStringList TextsOf(QWidget* window) {
    QStringList texts = {window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts << edit->text() << edit->placeholderText();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            texts << memo->toPlainText();
    }
    texts.removeAll(QString());
    return texts;
}

// Letters that only the Finnish texts have.
bool HasFinnishLetters(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("[äöåÄÖÅ]")));
}

// Words of the Finnish texts without those letters; none is an English word.
const char* const kFinnishWords[] = {
    "Uusi",      "sarja",      "peli",     "Apua",         "Ulos",      "Parhaat",
    "Asetukset", "Aikaa",      "Pisteit",  "Nimi",         "Tulos",     "Sija",
    "Rivi",      "sarake",     "Naapurit", "Reuna",        "Laiton",    "Ruutu",
    "Nuoli",     "tyhj",       "Kentt",    "alkoi",        "Tehty",     "Tietoja",
    "Muotokuva", "Peliohjeet", "Aikaraja", "Painalluksia", "Onnistuit", "Tuntematon",
};

bool HasFinnishWords(const QString& text) {
    // The game's name is the same in every language.
    QString withoutName = text;
    withoutName.remove(QString::fromUtf8(kOhjelmanNimi));
    for (const char* word : kFinnishWords)
        if (withoutName.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
            return true;
    return HasFinnishLetters(withoutName);
}

// A component's rectangle, its caption's width and the room it gives the caption.
struct Caption {
    QWidget* widget;
    QString text;
    int room;
};

std::vector<Caption> CaptionsOf(QWidget* window) {
    std::vector<Caption> captions;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty())
                captions.push_back({w, label->text(), label->width()});
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // The box's indicator and its gap come before the text.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect text =
                box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            captions.push_back({w, box->text(), text.width()});
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            captions.push_back({w, button->text(), button->width() - 8});
        }
    }
    return captions;
}

void OpenEveryWindow() {
    for (TForm* window : EveryWindow()) {
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
}

} // namespace

TEST_F(English, TheDesktopsEnglishIsChosen) {
    EXPECT_EQ(PelinKieli(), QStringLiteral("en"));
}

TEST_F(English, TheWindowsCaptionsButtonsAndNamesAreEnglish) {
    struct Expected {
        QString actual;
        const char* english;
    };
    frmHelp->Show();
    frmAsetus->Show();
    frmNewscore->Show();
    const Expected expected[] = {
        {f->btnUusiPeli->text(), "New series"},
        {f->btnCustomPeli->text(), "Single game"},
        {f->btnAsetus->text(), "Settings"},
        {f->btnHighscore->text(), "High scores"},
        {f->btnHelp->text(), "Help"},
        {f->btnUlos->text(), "Quit"},
        {f->btnUusiPeli->toolTip(), "New series (F2)"},
        {f->Image2->toolTip(), "About the game (F12)"},
        {f->lblOtsake1->Caption(), "Score:"},
        {f->lblOtsake2->Caption(), "Time:"},
        {f->imLauta->accessibleName(), "Game board"},
        {f->lblScore->accessibleName(), "Score"},
        {f->lblAika->accessibleName(), "Time"},
        {f->windowTitle(), kOhjelmanNimi},
        {frmHighscore->windowTitle(), "High scores"},
        {frmNewscore->windowTitle(), "You made the list!"},
        {frmNewscore->edNimi->text(), "[Name]"},
        {frmNewscore->lblNimi->Caption(), "Name:"},
        {frmNewscore->edNimi->accessibleName(), "Name"},
        {frmNewscore->Image1->accessibleName(), "Portrait"},
        {frmAsetus->windowTitle(), "Single game settings"},
        {frmAsetus->cbAikaraja->text(), "Time limit"},
        {frmAsetus->lblOtsake1->Caption(), "Taps to solve"},
        {frmAsetus->lblOtsake2->Caption(), "Starting time"},
        {frmAsetus->lblOtsake3->Caption(), "Bonus time per tap"},
        {frmAsetus->scrlAika->accessibleName(), "Starting time"},
        {frmHelp->windowTitle(), "How to play"},
        {frmHelp->Label3->Caption(), "Illegal move (empty)"},
        {frmHelp->lblX->accessibleName(), "Illegal move"},
        {frmHelp->Image1->accessibleName(), "Empty tile"},
        {frmHelp->Image2->accessibleName(), "Tile, 4"},
        {frmHelp->Image5->accessibleName(), "Tile to click, 1"},
        {frmHelp->Image19->accessibleName(), "Arrow"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(e.actual, QString::fromUtf8(e.english));
    EXPECT_TRUE(frmHelp->Memo1->toPlainText().startsWith(
        QStringLiteral("The aim of the game is to clear the board of ")));
}

TEST_F(English, NoWindowShowsOrNamesAFinnishWord) {
    OpenEveryWindow();
    // The texts that change in play too: a series running, a result waiting for its name.
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    pelikulku::TestAccess::Pisteet(f->Kulku) = 500;
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    ASSERT_TRUE(frmNewscore->isVisible());
    for (TForm* window : EveryWindow())
        for (const QString& text : TextsOf(window))
            EXPECT_FALSE(HasFinnishWords(text)) << text.toStdString();
    // The checker itself sees the Finnish words.
    EXPECT_TRUE(HasFinnishWords(QStringLiteral("Keskeytä sarja")));
    EXPECT_TRUE(HasFinnishWords(QStringLiteral("Uusi pelisarja")));
    EXPECT_FALSE(HasFinnishWords(QStringLiteral("New series")));
}

TEST_F(English, EveryCaptionIsWholeInsideItsWindowAndClearOfTheOthers) {
    OpenEveryWindow();
    // The longest texts the main window and the name window show in play.
    pelikulku::TestAccess::Pisteet(f->Kulku) = 9999;
    f->NaytaPisteet();
    f->NaytaAika(999);
    pelikulku::TestAccess::EnnatysPisteet(f->Kulku) = 9999;
    pelikulku::TestAccess::Sija(f->Kulku) = 9;
    frmNewscore->NaytaTulos();
    for (TForm* window : EveryWindow()) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const std::vector<Caption> captions = CaptionsOf(window);
        EXPECT_FALSE(captions.empty());
        for (const Caption& c : captions) {
            SCOPED_TRACE(c.text.toStdString());
            EXPECT_LE(QFontMetrics(c.widget->font()).horizontalAdvance(c.text), c.room) << "cut";
            EXPECT_TRUE(window->rect().contains(c.widget->geometry())) << "off the window";
            for (const Caption& other : captions) {
                if (&other != &c && qobject_cast<QLabel*>(c.widget)) {
                    EXPECT_FALSE(c.widget->geometry().intersects(other.widget->geometry()))
                        << "overlaps " << other.text.toStdString();
                }
            }
        }
    }
    // The name window's heading keeps clear of the portrait and the name box below it.
    EXPECT_LE(frmNewscore->lblOtsake->geometry().bottom(), frmNewscore->Image1->y());
    // The labels of the settings keep clear of their bars.
    for (auto [label, bar] : {std::pair{frmAsetus->lblOtsake2, frmAsetus->scrlAika},
                              std::pair{frmAsetus->lblOtsake3, frmAsetus->scrlLisaaika},
                              std::pair{frmAsetus->lblOtsake1, frmAsetus->scrlTaso}})
        EXPECT_FALSE(label->geometry().intersects(bar->geometry()))
            << label->Caption().toStdString();
    EXPECT_FALSE(frmAsetus->cbAikaraja->geometry().intersects(frmAsetus->lblOtsake2->geometry()));
    // The countdown's heading stays right of the score.
    EXPECT_GE(f->lblOtsake2->x(), f->lblScore->x() + f->lblScore->width());
    // Grabs for a person to look at, where asked for.
    const QByteArray folder = qgetenv("POMPPELI_GRABS");
    if (!folder.isEmpty()) {
        const char* const names[] = {"main", "highscore", "newscore", "settings", "help"};
        for (int i = 0; i < 5; ++i)
            EveryWindow()[i]->grab().save(
                QDir(QString::fromLocal8Bit(folder))
                    .filePath(QString::fromLatin1(names[i]) + QStringLiteral(".png")));
    }
}

TEST_F(English, TheRulesLinesFitTheBoxWithoutWrapping) {
    frmHelp->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmHelp));
    EXPECT_EQ(frmHelp->Memo1->document()->blockCount(), 18);
    ExpectEveryLineWholeInTheBox(frmHelp->Memo1);
}

// A series to its end, the name entered and the list; every box and the name window in English.
TEST_F(English, ASeriesEndsInTheNameWindowAndTheList) {
    AsetaSiemen(3);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_EQ(f->btnUusiPeli->text(), QStringLiteral("End series"));
    pelikulku::TestAccess::Pisteet(f->Kulku) = 130; // with this tap, enters the default table at rank 8
    SetBoard({{0, 1, 1}, {1, 0, 1}, {6, 6, 2}});
    TapTile(*f, 0, 0);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("No legal moves left.")});
    EXPECT_EQ(boxes.titles, QStringList{QString::fromUtf8(kOhjelmanNimi)});
    EXPECT_EQ(f->btnUusiPeli->text(), QStringLiteral("New series"));
    ASSERT_TRUE(frmNewscore->isVisible());
    EXPECT_EQ(frmNewscore->lblScore->Caption(), QStringLiteral("Score: 131"));
    // The rank as the Finnish window shows it, after "Rank: ".
    const QString rank = frmNewscore->lblSija->Caption();
    EXPECT_TRUE(rank.startsWith(QStringLiteral("Rank: "))) << rank.toStdString();
    EXPECT_EQ(frmNewscore->edNimi->accessibleDescription(), QStringLiteral("Score: 131, ") + rank);
    QTest::keyClicks(frmNewscore->edNimi, QStringLiteral("Alice"));
    QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
    ASSERT_TRUE(frmHighscore->isVisible());
    EXPECT_EQ(frmHighscore->windowTitle(), QStringLiteral("High scores"));
    EXPECT_EQ(frmHighscore->pbNimilista->accessibleName(), QStringLiteral("High scores"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(frmHighscore->pbNimilista);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 10);
    EXPECT_EQ(list->child(f->Kulku.Sija())->text(QAccessible::Name).toStdString(),
              QStringLiteral("%1. Alice, 131").arg(f->Kulku.Sija() + 1).toStdString());
}

// Qt's own texts come in English too: the message boxes' button and the name box's menu.
TEST_F(English, QtsOwnTextsAreEnglish) {
    QStringList buttons;
    boxes.onBox = [&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
    };
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(kOhjelmanNimi) + QLatin1Char(' ') +
                                       QString::fromUtf8(kVersio) +
                                       QStringLiteral("\nMade with Qt, for the joy of players.")});
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    std::unique_ptr<QMenu> menu(frmNewscore->edNimi->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Undo"))) << texts.join(", ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("&Kumoa")));
}

TEST_F(English, ATimedGameLosesInEnglish) {
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = 2;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajanBonus = 3;
    AsetaSiemen(5);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    EXPECT_EQ(f->btnCustomPeli->text(), QStringLiteral("End game"));
    for (int tick = 0; tick < 3; ++tick)
        f->naks(f->tmrAika);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Time is up. You lost.")});
    EXPECT_EQ(f->btnCustomPeli->text(), QStringLiteral("Single game"));
}

TEST_F(English, ACellIsReadInEnglish) {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(f->imLauta);
    ASSERT_NE(board, nullptr);
    pelikulku::TestAccess::Ruudut(f->Kulku) = {};
    pelikulku::TestAccess::Ruudut(f->Kulku)[1][0] = 4;
    QAccessibleInterface* cell = board->child(0); // row 1, column 1
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Row 1, column 1: empty"));
    EXPECT_EQ(cell->text(QAccessible::Description),
              QStringLiteral("Neighbors: right 4, below empty"));
}

// Two games, one in Finnish and one in English, share one file: the defaults written in English
// are the bytes the Finnish game writes, and what the English game enters reads back the same.
TEST_F(English, TheScoreFileIsTheSameInEveryLanguage) {
    const QString path = tulostiedosto::FilePath();
    ASSERT_FALSE(QFile::exists(path)) << "a fresh folder";
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    ASSERT_TRUE(f->TallennaTulokset());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // What the Finnish game would write of the same table and settings: the codec knows no
    // language.
    const std::string finnish = score::WriteScoreFile(f->Kulku.Taulukko(), f->Kulku.Asetukset());
    EXPECT_EQ(bytes, QByteArray(finnish.data(), int(finnish.size())));
    // The default nicknames are the game's own, not translated.
    for (int row = 0; row < score::kRows; ++row) {
        const std::string name(reinterpret_cast<const char*>(f->Kulku.Taulukko().names[row].data()));
        EXPECT_NE(std::find(score::kNicknames.begin(), score::kNicknames.end(), name),
                  score::kNicknames.end())
            << name;
    }
}
