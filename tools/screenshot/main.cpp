// SPDX-License-Identifier: MIT
// Takes the screenshot that software centres show, packaging/screenshots/main-window.png: the
// main window's inside at twice the normal scale, on Qt's offscreen platform, in a series
// played from a fixed seed through its first three boards and a few taps into the fourth.
// Every run gives the same picture on the same system (fonts and Qt's drawing decide the rest).
//
//   pomppeli_screenshot OUT.png                 writes the screenshot
//   pomppeli_screenshot --same-size-as PNG      fails unless it would be as large as PNG
#include "core/Arpa.h"
#include "core/Lauta.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliMain.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kSeed = 2026;
constexpr int kBoardsCleared = 3;
constexpr int kTapsOnTheLastBoard = 9;

// The boards of a series from kSeed, as the game will generate them one after another, each
// with the cells the generator chose, in the order it chose them.
struct Board {
    lauta::Ruudukko tiles{};
    lauta::Siirrot chosen;
};

std::vector<Board> SeriesBoards(int count, int firstLevel, int levelStep) {
    struct NoScreen : lauta::Piirto {
        void PiirraRuutu(int, int, int) override {}
        void PaivitaLauta() override {}
    } screen;
    std::vector<Board> boards(count);
    AsetaSiemen(kSeed);
    for (int i = 0; i < count; ++i)
        lauta::ArvoLauta(boards[i].tiles, firstLevel + i * levelStep, screen, &boards[i].chosen);
    AsetaSiemen(kSeed);
    return boards;
}

void Tap(TfrmPomppeli& window, const std::pair<int, int>& cell) {
    const int half = lauta::RuudunKoko / 2;
    const QPoint centre(cell.first * lauta::RuudunKoko + half, cell.second * lauta::RuudunKoko + half);
    QTest::mouseClick(window.imLauta, Qt::LeftButton, {}, centre);
}

bool Fail(const char* what) {
    std::fprintf(stderr, "pomppeli_screenshot: %s\n", what);
    return false;
}

// Plays the series up to the moment of the screenshot; false, with the reason on the error
// output, when the game did not follow the boards foreseen.
bool PlayTheSeries(TfrmPomppeli& window) {
    const std::vector<Board> boards =
        SeriesBoards(kBoardsCleared + 1, window.Kulku.SarjanAlkutaso(), window.Kulku.SarjanLisays());
    // "Onnistuit." after each cleared board closes as soon as it opens.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] { CloseMessageBoxes(); });
    closer.start();

    QTest::mouseClick(window.btnUusiPeli, Qt::LeftButton);
    for (int i = 0; i < kBoardsCleared; ++i) {
        if (window.Kulku.Ruudut() != boards[i].tiles)
            return Fail("a board of the series is not the one foreseen");
        const lauta::Siirrot& chosen = boards[i].chosen;
        for (auto cell = chosen.rbegin(); cell != chosen.rend(); ++cell)
            Tap(window, *cell);
    }
    const lauta::Siirrot& last = boards[kBoardsCleared].chosen;
    if (window.Kulku.Ruudut() != boards[kBoardsCleared].tiles || int(last.size()) < kTapsOnTheLastBoard)
        return Fail("the last board of the series is not the one foreseen");
    for (int i = 1; i <= kTapsOnTheLastBoard; ++i)
        Tap(window, last[last.size() - i]);
    if (window.Kulku.SarjaKaynnissa() != 1 || window.Kulku.PeliKaynnissa() != 1)
        return Fail("the series ended before its screenshot");
    return true;
}

QImage Screenshot() {
    TfrmPomppeli& window = *frmPomppeli;
    window.Show();
    if (!QTest::qWaitForWindowExposed(window.windowHandle())) {
        Fail("the main window was never shown");
        return {};
    }
    if (!PlayTheSeries(window))
        return {};
    return window.grab().toImage().convertToFormat(QImage::Format_RGB888);
}

int Usage() {
    std::fprintf(stderr, "usage: pomppeli_screenshot OUT.png | --same-size-as PNG\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool compare = argc == 3 && std::strcmp(argv[1], "--same-size-as") == 0;
    if (argc != 2 && !compare)
        return Usage();
    const QString path = QFile::decodeName(argv[argc - 1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    // A home and a data folder of its own: no score file of the player's is read or written.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    int status = 1;
    {
        TApplication application(argc, argv);
        LuoIkkunat(application);
        const QImage picture = Screenshot();
        if (!picture.isNull()) {
            if (!compare) {
                status = picture.save(path, "PNG") ? 0 : 1;
                if (status != 0)
                    Fail("cannot write the picture");
            } else {
                const QImage committed(path);
                status = committed.size() == picture.size() ? 0 : 1;
                std::printf("%s is %dx%d; the screenshot now is %dx%d\n", argv[2],
                            committed.width(), committed.height(), picture.width(),
                            picture.height());
            }
        }
        application.DestroyForms();
    }
    return status;
}
