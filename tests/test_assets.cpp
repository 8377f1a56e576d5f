// SPDX-License-Identifier: MIT
// Checks the game's drawings, the committed PNGs that the build turns into the
// program's pictures: sizes, the exact cell frame, face colours, numerals, icon
// transparency and the help arrow's shape.

#include <gtest/gtest.h>
#include <optional>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace {

// Built with qRgb, which sets alpha to 255. These values can therefore be compared directly with
// what rgbAt returns, since it forces the same alpha.
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kShadow = qRgb(128, 128, 128);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kEmptyFace = qRgb(159, 183, 191);
const QRgb kWindowColour = qRgb(170, 170, 187);

// Side of a cell in logical pixels; the picture at scale 2 is 60 device pixels wide and high.
constexpr int kCell = 30;
// The face: columns 2 .. 28 of rows 1 .. 27.
constexpr int kFaceLeft = 2;
// Both ends of the face are inclusive, so loops over it use <=. It is 27 by 27, or 729 of the
// cell's 900 pixels, which leaves 171 for the frame.
constexpr int kFaceRight = 28;
constexpr int kFaceTop = 1;
constexpr int kFaceBottom = 27;

// Reads from the Qt resources compiled into the program, not from the disk. A name that cannot be
// loaded gives a null image of size 0 x 0 and no exception, so tests check isNull() or the size
// first.
QImage loadPicture(const QString& name) {
    return QImage(":/" + name);
}

QString scaledName(const QString& name, int scale) {
    return scale == 1 ? name + ".png" : name + QString("@%1x.png").arg(scale);
}

// Takes device coordinates. Alpha is overwritten with 255, so only red, green and blue take part
// in a comparison; a test of transparency must read image.pixel itself.
QRgb rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// Every device pixel of logical pixel (x, y) at `scale` has `expected`.
bool logicalPixelIs(const QImage& image, int scale, int x, int y, QRgb expected) {
    // At scale 2, logical pixel (3, 5) is the block of device columns 6 .. 7 and rows 10 .. 11,
    // and a single differing pixel among the four is enough to fail.
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            if (rgbAt(image, x * scale + dx, y * scale + dy) != expected) {
                return false;
            }
        }
    }
    return true;
}

// The looser counterpart of logicalPixelIs: one matching device pixel in the block is enough, so a
// block that is only partly covered still counts.
bool logicalPixelHasAny(const QImage& image, int scale, int x, int y, const QSet<QRgb>& colours) {
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            if (colours.contains(rgbAt(image, x * scale + dx, y * scale + dy))) {
                return true;
            }
        }
    }
    return false;
}

QString describe(QRgb rgb) {
    return QString("(%1, %2, %3)").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
}

// ---------------------------------------------------------------- sizes

struct SizeCase {
    // Name without scale suffix or extension; scaledName adds both.
    const char* name;
    int width;
    int height;
    // When false, only the picture at scale 1 is looked up, and no "@2x" file is expected.
    bool hasDoubleSize;
};

const std::vector<SizeCase> kSizes = {
    {"board-cell", 30, 30, true},  {"tile-0", 30, 30, true},     {"tile-1", 30, 30, true},
    {"tile-2", 30, 30, true},      {"tile-3", 30, 30, true},     {"tile-4", 30, 30, true},
    {"tile-5", 30, 30, true},      {"tile-6", 30, 30, true},     {"tile-7", 30, 30, true},
    {"tile-8", 30, 30, true},      {"tile-9", 30, 30, true},     {"tile-10", 30, 30, true},
    {"icon", 32, 32, true},        {"portrait", 120, 150, true}, {"help-click", 30, 30, true},
    {"help-arrow", 50, 50, true},  {"icon-16", 16, 16, false},   {"icon-24", 24, 24, false},
    {"icon-48", 48, 48, false},    {"icon-64", 64, 64, false},   {"icon-128", 128, 128, false},
    {"icon-256", 256, 256, false},
};

TEST(AssetSizes, EveryPictureHasItsSizeAtOneAndTwoTimes) {
    for (const SizeCase& picture : kSizes) {
        const QImage single = loadPicture(scaledName(picture.name, 1));
        // A missing picture ends the whole test here, so the entries after it in kSizes are not
        // checked in that run.
        ASSERT_FALSE(single.isNull()) << picture.name;
        EXPECT_EQ(single.size(), QSize(picture.width, picture.height)) << picture.name;
        if (picture.hasDoubleSize) {
            const QImage twice = loadPicture(scaledName(picture.name, 2));
            ASSERT_FALSE(twice.isNull()) << picture.name << "@2x";
            EXPECT_EQ(twice.size(), QSize(2 * picture.width, 2 * picture.height))
                << picture.name << "@2x";
        }
    }
}

TEST(AssetSizes, BoardPicturesAndPortraitAreOpaque) {
    QStringList opaque = {"board-cell", "portrait", "help-click", "help-arrow"};
    for (int value = 0; value <= 10; ++value) {
        opaque << QString("tile-%1").arg(value);
    }
    for (const QString& name : opaque) {
        for (const int scale : {1, 2}) {
            const QImage image = loadPicture(scaledName(name, scale));
            ASSERT_FALSE(image.isNull()) << qPrintable(name);
            // Judges the image's format, or its colour table if it is indexed, rather than each
            // pixel: a PNG stored with an alpha channel fails even if every pixel in it is opaque.
            EXPECT_FALSE(image.hasAlphaChannel()) << qPrintable(scaledName(name, scale));
        }
    }
}

// ---------------------------------------------------------------- cell frame

struct FrameRun {
    const char* what;
    int left, top, right, bottom; // inclusive
    QRgb colour;
};

// The frame of every cell, blank or tile.
const std::vector<FrameRun> kFrame = {
    {"column 0", 0, 0, 0, 29, kSilver},
    {"row 29", 0, 29, 29, 29, kSilver},
    {"row 0, dark edge", 1, 0, 28, 0, kShadow},
    {"column 1, dark edge", 1, 0, 1, 27, kShadow},
    {"column 29, light edge", 29, 1, 29, 28, kWhite},
    {"row 28, light edge", 2, 28, 29, 28, kWhite},
    {"corner (29, 0)", 29, 0, 29, 0, kSilver},
    {"corner (1, 28)", 1, 28, 1, 28, kSilver},
};

// Takes logical coordinates. The frame is by definition whatever lies in the cell and is not in
// here.
bool inFace(int x, int y) {
    return x >= kFaceLeft && x <= kFaceRight && y >= kFaceTop && y <= kFaceBottom;
}

// Checks the table kFrame itself, without loading a picture. A gap in it would leave frame pixels
// untested in the picture test below, and a contradiction would make that test impossible to pass.
TEST(CellFrame, TableCoversEveryPixelOutsideTheFaceWithoutContradiction) {
    std::vector<std::optional<QRgb>> seen(kCell * kCell);
    for (const FrameRun& run : kFrame) {
        for (int y = run.top; y <= run.bottom; ++y) {
            for (int x = run.left; x <= run.right; ++x) {
                ASSERT_FALSE(inFace(x, y)) << run.what;
                // Row by row index: (29, 28) is entry 28 * 30 + 29 = 869. Runs may overlap if they
                // agree on the colour, as the two dark edges do at (1, 0) and the two light ones
                // at (29, 28).
                std::optional<QRgb>& pixel = seen[y * kCell + x];
                ASSERT_TRUE(!pixel || *pixel == run.colour) << run.what << " at " << x << "," << y;
                pixel = run.colour;
            }
        }
    }
    // The loop above rejects runs that reach into the face; this one finds frame pixels that no
    // run names. The runs hold 174 pixels, three of them shared, which gives the 171 outside the
    // face.
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            EXPECT_EQ(seen[y * kCell + x].has_value(), !inFace(x, y)) << x << "," << y;
        }
    }
}

TEST(CellFrame, EveryCellPictureHasTheExactFrameAtBothScales) {
    QStringList cells = {"board-cell", "help-click"};
    for (int value = 0; value <= 10; ++value) {
        cells << QString("tile-%1").arg(value);
    }
    for (const QString& name : cells) {
        for (const int scale : {1, 2}) {
            const QString file = scaledName(name, scale);
            const QImage image = loadPicture(file);
            // Comes before any pixel is read: it stops on a null image and keeps the coordinates
            // below inside the picture.
            ASSERT_EQ(image.size(), QSize(kCell, kCell) * scale) << qPrintable(file);
            int wrong = 0;
            for (const FrameRun& run : kFrame) {
                for (int y = run.top; y <= run.bottom; ++y) {
                    for (int x = run.left; x <= run.right; ++x) {
                        // The order of the && matters: wrong goes up only for a mismatch, and goes
                        // on counting after the fifth, so five pixels at most are reported in
                        // detail while the total below stays complete.
                        if (!logicalPixelIs(image, scale, x, y, run.colour) && wrong++ < 5) {
                            // The colour printed is that of the block's top left device pixel; at
                            // scale 2 the one that differs may be another of the four.
                            ADD_FAILURE()
                                << qPrintable(file) << ": " << run.what << " pixel " << x << ","
                                << y << " is "
                                << qPrintable(describe(rgbAt(image, x * scale, y * scale)));
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << qPrintable(file);
        }
    }
}

// ---------------------------------------------------------------- faces

int faceCountNot(const QImage& image, int scale, QRgb colour, int lastRow = kFaceBottom) {
    // Counts logical pixels, not device pixels: a block with any deviating pixel adds one at
    // either scale. lastRow is inclusive, and its default covers the whole face.
    int other = 0;
    for (int y = kFaceTop; y <= lastRow; ++y) {
        for (int x = kFaceLeft; x <= kFaceRight; ++x) {
            other += logicalPixelIs(image, scale, x, y, colour) ? 0 : 1;
        }
    }
    return other;
}

TEST(CellFaces, BlankCellAndEmptyTileHavePlainFaces) {
    const struct {
        const char* name;
        QRgb face;
    } plain[] = {{"board-cell", kSilver}, {"tile-0", kEmptyFace}};
    for (const auto& cell : plain) {
        for (const int scale : {1, 2}) {
            const QImage image = loadPicture(scaledName(cell.name, scale));
            EXPECT_EQ(faceCountNot(image, scale, cell.face), 0)
                << qPrintable(scaledName(cell.name, scale));
        }
    }
}

TEST(CellFaces, NumberedTilesKeepASilverFaceAboveNumeralAndHeap) {
    // The numeral is about 16 pixels high and centred, the heap lies low: the
    // top four rows of the face stay bare.
    for (int value = 1; value <= 10; ++value) {
        for (const int scale : {1, 2}) {
            const QString file = scaledName(QString("tile-%1").arg(value), scale);
            // kFaceTop + 3 is row 4, so rows 1 .. 4 are checked, 4 * 27 = 108 logical pixels.
            EXPECT_EQ(faceCountNot(loadPicture(file), scale, kSilver, kFaceTop + 3), 0)
                << qPrintable(file);
        }
    }
}

// Whether `colour` occurs within `reach` logical pixels of the face's centre.
bool colourNearCentre(const QImage& image, int scale, QRgb colour, int reach) {
    // The centre is (15, 14), not the middle of the cell, because the face starts at column 2 but
    // at row 1.
    const int centreX = (kFaceLeft + kFaceRight) / 2;
    const int centreY = (kFaceTop + kFaceBottom) / 2;
    // Walks device pixels, and the + 1 takes in the whole last logical pixel. Reach 5 gives rows 9
    // .. 19 and columns 10 .. 20, at scale 2 device rows 18 .. 39 and columns 20 .. 41. Nothing is
    // clipped here, so reach must stay small enough for the square to lie inside the picture.
    for (int y = (centreY - reach) * scale; y < (centreY + reach + 1) * scale; ++y) {
        for (int x = (centreX - reach) * scale; x < (centreX + reach + 1) * scale; ++x) {
            if (rgbAt(image, x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(CellFaces, NumeralsShowTheirColourAndWhiteOutlineInTheMiddle) {
    // Indexed by the tile's value; entry 0 only fills the place, as the loop starts at 1. Colours
    // can repeat, 1 and 9 being the same blue, so this table does not tell the tiles apart;
    // NoTwoTilesLookAlike does.
    const QRgb colours[11] = {0,
                              qRgb(0, 0, 255),
                              qRgb(0, 128, 0),
                              qRgb(0, 128, 128),
                              qRgb(128, 0, 0),
                              qRgb(128, 0, 128),
                              qRgb(128, 64, 0),
                              qRgb(192, 192, 192),
                              qRgb(128, 128, 128),
                              qRgb(0, 0, 255),
                              qRgb(0, 255, 0)};
    for (int value = 1; value <= 10; ++value) {
        for (const int scale : {1, 2}) {
            const QString file = scaledName(QString("tile-%1").arg(value), scale);
            const QImage image = loadPicture(file);
            // The frame has white too, in column 29 and row 28, but reach 5 ends at column 20 and
            // row 19, so a hit can only come from the face.
            EXPECT_TRUE(colourNearCentre(image, scale, kWhite, 5)) << qPrintable(file);
            // The silver 7 shows only its outline; its colour is the face's.
            if (value != 7) {
                EXPECT_TRUE(colourNearCentre(image, scale, colours[value], 4)) << qPrintable(file);
            }
        }
    }
}

TEST(CellFaces, NoTwoTilesLookAlike) {
    for (const int scale : {1, 2}) {
        for (int a = 0; a <= 10; ++a) {
            // Starting at a + 1 takes each pair once and never a tile with itself: 55 pairs per
            // scale.
            for (int b = a + 1; b <= 10; ++b) {
                EXPECT_NE(loadPicture(scaledName(QString("tile-%1").arg(a), scale)),
                          loadPicture(scaledName(QString("tile-%1").arg(b), scale)))
                    << a << " and " << b << " at scale " << scale;
            }
        }
    }
}

// ---------------------------------------------------------------- help pictures

TEST(HelpClick, IsTileOneWithAPointerAndASparkle) {
    for (const int scale : {1, 2}) {
        const QImage click = loadPicture(scaledName("help-click", scale));
        const QImage tile = loadPicture(scaledName("tile-1", scale));
        ASSERT_EQ(click.size(), tile.size());
        // The pointer lies right of the numeral's stem: the left edge of the
        // face is the plain tile.
        for (int y = 0; y < click.height(); ++y) {
            // Compares columns 0 .. 6, the frame's two and the first five of the face, over the
            // full height; at scale 2 that is 14 device columns.
            for (int x = 0; x < (kFaceLeft + 5) * scale; ++x) {
                ASSERT_EQ(rgbAt(click, x, y), rgbAt(tile, x, y)) << x << "," << y;
            }
        }
        // Reach 9 covers columns 6 .. 24 and rows 5 .. 23, inside the face, so the frame cannot
        // supply either colour.
        EXPECT_TRUE(colourNearCentre(click, scale, qRgb(0, 0, 0), 9)) << scale;
        EXPECT_TRUE(colourNearCentre(click, scale, qRgb(255, 224, 0), 9)) << scale;
        EXPECT_NE(click, tile);
    }
}

// None of these equals kWindowColour, so a logical pixel that is wholly background never counts as
// arrow.
const QSet<QRgb> kArrowColours = {qRgb(51, 0, 0), qRgb(102, 0, 0), qRgb(102, 51, 0),
                                  qRgb(153, 51, 51)};

bool arrowAt(const QImage& image, int scale, int x, int y) {
    return logicalPixelHasAny(image, scale, x, y, kArrowColours);
}

TEST(HelpArrow, StandsOnTheWindowColour) {
    for (const int scale : {1, 2}) {
        const QImage arrow = loadPicture(scaledName("help-arrow", scale));
        // One value serves both axes because the picture is square. It is a device coordinate, 49
        // at scale 1 and 99 at scale 2.
        const int last = arrow.width() - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            EXPECT_EQ(rgbAt(arrow, corner.x(), corner.y()), kWindowColour) << scale;
        }
    }
}

TEST(HelpArrow, ShaftAndHeadHaveTheirShapeAndDarkRedTexture) {
    for (const int scale : {1, 2}) {
        const QImage arrow = loadPicture(scaledName("help-arrow", scale));
        // Shaft: 17 rows, 17 .. 33, from x 8.
        for (int y = 17; y <= 33; ++y) {
            // Column 7 must be pure background while column 8 already shows arrow colours, which
            // pins the shaft's left end to the pixel.
            EXPECT_TRUE(logicalPixelIs(arrow, scale, 7, y, kWindowColour)) << y;
            for (int x = 8; x <= 24; ++x) {
                EXPECT_TRUE(arrowAt(arrow, scale, x, y)) << x << "," << y << " at " << scale;
            }
        }
        // Rows 16 and 34 are the neighbours of the shaft's first and last rows; one column is
        // sampled to show that it is no thicker than 17.
        EXPECT_TRUE(logicalPixelIs(arrow, scale, 12, 16, kWindowColour));
        EXPECT_TRUE(logicalPixelIs(arrow, scale, 12, 34, kWindowColour));
        // Head: 34 rows high at its base, its tip at (42, 25).
        int headRows = 0;
        // Counts the rows that show arrow colours in column 25, the first one after the shaft
        // columns checked above. A partly covered row counts, so the limits below allow one row
        // either way around 34.
        for (int y = 0; y < 50; ++y) {
            headRows += arrowAt(arrow, scale, 25, y) ? 1 : 0;
        }
        EXPECT_GE(headRows, 33) << scale;
        EXPECT_LE(headRows, 35) << scale;
        EXPECT_TRUE(arrowAt(arrow, scale, 42, 25)) << scale;
        EXPECT_TRUE(logicalPixelIs(arrow, scale, 43, 25, kWindowColour)) << scale;
        // Mottled: more than one of the reds and browns inside.
        QSet<QRgb> used;
        // The box is logical columns 10 .. 39 and rows 18 .. 32. It reaches beyond the narrowing
        // head, so background and any blended colours are filtered out before counting.
        for (int y = 18 * scale; y < 33 * scale; ++y) {
            for (int x = 10 * scale; x < 40 * scale; ++x) {
                if (kArrowColours.contains(rgbAt(arrow, x, y))) {
                    used.insert(rgbAt(arrow, x, y));
                }
            }
        }
        // At least three of the four colours in kArrowColours must occur.
        EXPECT_GE(used.size(), 3) << scale;
    }
}

// ---------------------------------------------------------------- icon and portrait

TEST(Icon, HasTransparentCornersAndABlueMiddle) {
    const struct {
        const char* file;
        int size;
    } icons[] = {{"icon.png", 32},      {"icon@2x.png", 64},  {"icon-16.png", 16},
                 {"icon-24.png", 24},   {"icon-48.png", 48},  {"icon-64.png", 64},
                 {"icon-128.png", 128}, {"icon-256.png", 256}};
    for (const auto& icon : icons) {
        const QImage image = loadPicture(icon.file);
        ASSERT_EQ(image.size(), QSize(icon.size, icon.size)) << icon.file;
        // Checked before the corners, since an image without an alpha channel reports 255 for
        // every pixel.
        ASSERT_TRUE(image.hasAlphaChannel()) << icon.file;
        const int last = icon.size - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << icon.file;
        }
        // Reads the pixel directly, not through rgbAt, which would make the alpha check below pass
        // for any picture. For size 32 this is pixel (16, 16).
        const QColor middle = QColor::fromRgba(image.pixel(icon.size / 2, icon.size / 2));
        EXPECT_EQ(middle.alpha(), 255) << icon.file;
        // A margin rather than an exact colour, so each size may have its own shade: with red at
        // 40, blue must be at least 101.
        EXPECT_GT(middle.blue(), middle.red() + 60) << icon.file;
        EXPECT_GT(middle.blue(), middle.green() + 40) << icon.file;
    }
}

TEST(Icon, SmallIconUsesALimitedPalette) {
    const QImage icon = loadPicture("icon.png");
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            // Partly transparent pixels are refused: each one is either fully clear or fully
            // opaque, and only the opaque ones count towards the limit of 15 colours.
            EXPECT_TRUE(qAlpha(pixel) == 0 || qAlpha(pixel) == 255) << x << "," << y;
            if (qAlpha(pixel) == 255) {
                colours.insert(pixel);
            }
        }
    }
    EXPECT_LE(colours.size(), 15);
}

TEST(Portrait, IsAFullColourPicture) {
    for (const int scale : {1, 2}) {
        const QImage portrait = loadPicture(scaledName("portrait", scale));
        QSet<QRgb> colours;
        for (int y = 0; y < portrait.height(); ++y) {
            for (int x = 0; x < portrait.width(); ++x) {
                colours.insert(portrait.pixel(x, y));
            }
        }
        // The picture has 18000 pixels at scale 1 and 72000 at scale 2, so a version reduced to,
        // say, 64 colours would fail here.
        EXPECT_GE(colours.size(), 200) << scale;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, whose constructor picks the platform plugin. With
    // "offscreen" the tests run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argc and argv before GoogleTest reads the rest, and stays
    // alive until all tests have run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Nonzero when a test fails, which makes the process exit code report the result.
    return RUN_ALL_TESTS();
}
