// SPDX-License-Identifier: MIT
// The numbers, names and paths that the documents repeat have their home in the code. Each row
// of the table below is one such fact: its value, taken from the code, and where each document
// states it. A document that states another value fails, naming its file and line; one that
// no longer states the fact where the table says it does fails too, so the table cannot go
// stale unnoticed.
#include "core/Lauta.h"
#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "core/ScoreLock.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tulostiedosto.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr char kReadme[] = "README.md";
constexpr char kNews[] = "NEWS";
constexpr char kAccessibility[] = "docs/accessibility.md";
constexpr char kGuide[] = "docs/developers-guide.md";
constexpr char kTesting[] = "docs/testing.md";
constexpr char kPage[] = "packaging/hurjapomppeli.6.in";
constexpr char kSivu[] = "packaging/hurjapomppeli.fi.6.in";
constexpr char kMetainfo[] = "packaging/fi.hurjapomppeli.HurjaPomppeli.metainfo.xml.in";

// Where documents state a fact: in each of `documents`, each match of `pattern` states it in
// each of its capture groups, in digits, as a number word or as text. A blank in a pattern
// matches any run of white space, a line break included, as the documents wrap their lines
// anywhere.
struct Statement {
    const char* pattern;
    std::vector<const char*> documents;
};

struct Fact {
    std::string what;
    std::string value; // as the code has it
    std::vector<Statement> statements;
};

// A failing fact is named by what it is.
void PrintTo(const Fact& fact, std::ostream* out) {
    *out << fact.what;
}

std::string Number(long long value) {
    return std::to_string(value);
}

// The documents give these in whole units.
static_assert(tulostiedosto::kLockWaitMs % 1000 == 0);
static_assert(kViestinOdotusLopussaMs % 1000 == 0);
static_assert(score::kMaxFileBytes % 1024 == 0);

std::vector<Fact> Facts() {
    const std::string scoreFile = score::kFileName;
    return {
        {"the lock wait of a save, in seconds",
         Number(tulostiedosto::kLockWaitMs / 1000),
         {{R"(waiting up to (\S+) seconds)", {kPage}}, {R"(enintään (\S+) sekuntia)", {kSivu}}}},
        {"the largest score file read, in KiB",
         Number(score::kMaxFileBytes / 1024),
         {{R"(at most (\S+) KiB)", {kPage}},
          {R"(enintään (\S+) KiB:n)", {kSivu}},
          {R"(a file over (\S+) KiB)", {kTesting}}}},
        {"the largest score that the file keeps",
         Number(score::kMaxScore),
         {{R"(the score file keeps \((\S+)\))", {kAccessibility}}}},
        {"a message box's wait after a termination signal, in seconds",
         Number(kViestinOdotusLopussaMs / 1000),
         {{R"(closes by itself after (\S+) seconds)", {kPage}},
          {R"(sulkeutuu itsestään (\S+) sekunnin)", {kSivu}}}},
        {"the board's rows and columns",
         Number(lauta::Koko),
         {{R"(The board (?:is|has) (\w+) × (\w+))", {kReadme, kPage}},
          {R"(Laudalla on (\w+) × (\w+))", {kSivu}},
          {R"(a board of (\w+) × (\w+))", {kMetainfo}},
          {R"(a table of (\w+) rows and (\w+) columns)", {kAccessibility}},
          {R"("table with (\w+) rows (\w+) columns")", {kAccessibility}},
          {R"(the (\w+) × (\w+) grid)", {kGuide}},
          {R"(the size: (\w+) tiles)", {kGuide}}}},
        {"the board's tiles",
         Number(lauta::Koko * lauta::Koko),
         {{R"((\w+) cells, row by row)", {kAccessibility}},
          {R"(draws all (\w+) tiles)", {kGuide}}}},
        {"a tile's pixels", Number(lauta::RuudunKoko), {{R"((\w+) pixels a tile)", {kGuide}}}},
        {"the board's pixels", Number(lauta::LaudanKoko), {{R"((\w+) pixels a board)", {kGuide}}}},
        {"the highest tile value",
         Number(lauta::Taysi),
         {{R"(values from 0 to (\w+))", {kPage}},
          {R"(arvoiltaan 0–(\w+))", {kSivu}},
          {R"(the highest tile value, (\w+))", {kGuide}},
          {R"(every tile 0 … (\w+))", {kTesting}}}},
        {"the reverse taps of a series' first board",
         Number(pelikulku::kSarjanAlkutaso),
         {{R"(made of (\w+) (?:random clicks|reverse taps))", {kReadme, kPage}},
          {R"(tehdään (\w+) käänteisestä)", {kSivu}}}},
        {"the reverse taps that each next board of a series adds",
         Number(pelikulku::kSarjanLisays),
         {{R"(one (?:with|of) (\w+) more)", {kReadme, kPage}}, {R"(on (\w+) enemmän)", {kSivu}}}},
        {"the rows of the top ten",
         Number(score::kRows),
         {{R"(its (\w+) rows)", {kPage}},
          {R"(sen (\w+) riviä)", {kSivu}},
          {R"(a list of (\w+) list items)", {kAccessibility}},
          {R"(the (\w+) rows of the top ten)", {kTesting}}}},
        {"the step of the countdown told to a screen reader, in seconds",
         Number(kAjanIlmoitusvali),
         {{R"(at each (\w+) and through)", {kAccessibility}},
          {R"(told in (\w+?)s and)", {kTesting}}}},
        {"the last seconds of the countdown told one by one",
         Number(kAjanIlmoitusLopussa),
         {{R"(last (\w+) seconds)", {kAccessibility, kTesting}},
          {R"(last \w+ seconds \((\w+), )", {kAccessibility}}}},
        {"the countdown's smallest size, in pixels",
         Number(kPieninAika),
         {{R"(never under (\w+) pixels)", {kAccessibility}}}},
        {"the name that the name window suggests",
         kNimiAluksi,
         {{R"x(\("([^"]*)" where nothing)x", {kPage}}, {R"x(\("([^"]*)", jos mitään)x", {kSivu}}}},
        // Every name of a file that ends in ".scr", in a path or alone.
        {"the score file's name",
         scoreFile,
         {{R"((\w+\.scr)\b)", {kPage, kSivu, kNews, kGuide, kTesting}}}},
        // What follows ".scr" to the end of a name; a temporary file's name goes on with a
        // '-', which the pattern leaves to the next row.
        {"the lock file's suffix",
         ScoreLock::kLockFileSuffix,
         {{R"(\.scr(\.\w+)(?![\w-]))", {kPage, kSivu, kGuide}}}},
        {"how a temporary file's name begins",
         score::TemporaryNamePrefix(scoreFile),
         {{R"((\.\w+\.scr\.[^\s*]*)\*)", {kPage, kSivu}}}},
        {"the game's folder in the data folder",
         tulostiedosto::kFolderName,
         {{R"((?:\$XDG_DATA_HOME|~/[\w.]+/[\w.]+)/([^/\s]+)/)",
           {kPage, kSivu, kNews, kMetainfo}},
          {R"(keeps its folder \.IR? (\S+))", {kPage}},
          {R"(pelin kansio \.IR? (\S+))", {kSivu}}}},
        // The two folders below the home folder, whatever they are named.
        {"the data folder below the home folder",
         tulostiedosto::kDefaultDataHome,
         {{R"((?:~|\$HOME)/([\w.]+/[\w.]+))", {kPage, kSivu, kMetainfo}}}},
    };
}

// A document's text with groff's escapes for the characters that the patterns name made
// those characters; its line breaks stay where they were.
QString Normalized(QString text) {
    static const std::vector<std::pair<const char*, const char*>> kEscapes = {
        {"\\(:a", "ä"}, {"\\(:o", "ö"}, {"\\(:A", "Ä"}, {"\\(:O", "Ö"},
        {"\\(mu", "×"}, {"\\(en", "–"}, {"\\-", "-"},
    };
    for (const auto& [escape, character] : kEscapes)
        text.replace(QString::fromUtf8(escape), QString::fromUtf8(character));
    return text;
}

QString Document(const char* path) {
    static QHash<QString, QString> read;
    const QString name = QString::fromUtf8(path);
    if (!read.contains(name)) {
        QFile file(QStringLiteral(POMPPELI_SOURCE_DIR "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        read.insert(name, Normalized(QString::fromUtf8(file.readAll())));
    }
    return read.value(name);
}

// A number written as a word, as the documents write small ones, in digits; anything else as
// it stands.
std::string InDigits(const QString& stated) {
    static const std::map<std::string, int> kWords = {
        {"one", 1},      {"two", 2},       {"three", 3},       {"four", 4},
        {"five", 5},     {"six", 6},       {"seven", 7},       {"eight", 8},
        {"nine", 9},     {"ten", 10},      {"eleven", 11},     {"twelve", 12},
        {"yksi", 1},     {"kaksi", 2},     {"kolme", 3},       {"neljä", 4},
        {"viisi", 5},    {"kuusi", 6},     {"seitsemän", 7},   {"kahdeksan", 8},
        {"yhdeksän", 9}, {"kymmenen", 10}, {"yksitoista", 11}, {"kaksitoista", 12},
    };
    const auto word = kWords.find(stated.toLower().toStdString());
    return word == kWords.end() ? stated.toStdString() : std::to_string(word->second);
}

// What is wrong with `fact` in the documents that `document` gives, one line each: a value
// other than the code's, with its file and line, or a statement no longer found.
std::vector<std::string> Disagreements(const Fact& fact, QString (*document)(const char*)) {
    std::vector<std::string> wrong;
    for (const Statement& statement : fact.statements) {
        QString pattern = QString::fromUtf8(statement.pattern);
        pattern.replace(QLatin1Char(' '), QStringLiteral("\\s+"));
        const QRegularExpression expression(pattern);
        EXPECT_TRUE(expression.isValid()) << statement.pattern;
        for (const char* path : statement.documents) {
            const QString text = document(path);
            int matches = 0;
            for (auto it = expression.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                ++matches;
                for (int group = 1; group <= expression.captureCount(); ++group) {
                    const std::string stated = InDigits(match.captured(group));
                    if (stated == fact.value)
                        continue;
                    const qsizetype line = text.left(match.capturedStart(group)).count('\n') + 1;
                    wrong.push_back(std::string(path) + ":" + std::to_string(line) + ": states " +
                                    stated + " for " + fact.what + "; the code has " + fact.value +
                                    " (\"" + match.captured(0).simplified().toStdString() + "\")");
                }
            }
            if (matches == 0) {
                wrong.push_back(std::string(path) + " no longer states " + fact.what + " (" +
                                fact.value + ") as /" + statement.pattern + "/");
            }
        }
    }
    return wrong;
}

class DocumentFacts : public testing::TestWithParam<Fact> {};

TEST_P(DocumentFacts, EveryDocumentStatesTheCodesValue) {
    for (const std::string& wrong : Disagreements(GetParam(), Document))
        ADD_FAILURE() << wrong;
}

// A fact's test is named by what it is: "the board's pixels", TheBoardsPixels.
std::string TestName(const testing::TestParamInfo<Fact>& info) {
    std::string name;
    bool wordStarts = true;
    for (const char c : info.param.what) {
        const bool letter = std::isalnum(static_cast<unsigned char>(c));
        if (letter)
            name += wordStarts ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = c == ' ' || (wordStarts && !letter);
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Facts, DocumentFacts, testing::ValuesIn(Facts()), TestName);

// The check itself, on a document of its own: a value other than the code's is named with its
// line, a number word is read as its number, and a statement that is gone is missed.
QString Example(const char* path) {
    if (std::string(path) == "wrong")
        return QStringLiteral("A save waits\nup to six seconds,\nthen up to 5 seconds.");
    return QStringLiteral("Nothing about it.");
}

TEST(DocumentFactsCheck, NamesAnotherValueWithItsLineAndAMissingStatement) {
    const Fact fact{"the wait", "5", {{R"(up to (\w+) seconds)", {"wrong", "silent"}}}};
    EXPECT_EQ(Disagreements(fact, Example),
              (std::vector<std::string>{
                  "wrong:2: states 6 for the wait; the code has 5 (\"up to six seconds\")",
                  R"(silent no longer states the wait (5) as /up to (\w+) seconds/)"}));
}

} // namespace
