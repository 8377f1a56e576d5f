// SPDX-License-Identifier: MIT
// What the documents say, held to what the tree does: the numbers, names and paths that they
// repeat from the code, the keys that they list, the names and files that the developer's
// guide pairs, and what they say of the scripts, which say themselves what they do (--help).
#include "ChildStatus.h"
#include "TemporaryFolder.h"

#include "core/Lauta.h"
#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "core/ScoreLock.h"
#include "windows/HurjaPomppeli.h"
#include "windows/Nappaimet.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tulostiedosto.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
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

// ---- Facts. The numbers, names and paths that the documents repeat have their home in the
// code. Each row of the table below is one such fact: its value, taken from the code, and where
// each document states it. A document that states another value fails, naming its file and
// line; one that no longer states the fact where the table says it does fails too, so the
// table cannot go stale unnoticed.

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
        {"the longest name that the name box takes",
         Number(score::kNameBytes - 1),
         {{R"(a name of up to (\w+) characters)", {kPage}},
          {R"(enintään (\w+) merkin nimi)", {kSivu}},
          {R"(The name box takes (\w+) characters)", {kNews}}}},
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
         {{R"((?:\$XDG_DATA_HOME|~/[\w.]+/[\w.]+)/([^/\s]+)/)", {kPage, kSivu, kNews, kMetainfo}},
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

// ---- Keys. The game's keys have one home, windows/Nappaimet.h (test_key_table holds the
// main window's shortcuts to it): the manual pages and docs/accessibility.md list exactly its
// keys. A key in the table and not listed, or listed and not in the table, fails.

// The keys that a manual page's key section names: the tag of each entry, a `.B` or `.BR`
// line after `.TP`, its quoted separators dropped and groff's umlauts made letters.
QSet<QString> KeysOfPage(const QString& page, const QString& section) {
    const qsizetype start = page.indexOf(QStringLiteral(".SH ") + section + QLatin1Char('\n'));
    EXPECT_GE(start, 0) << section.toStdString();
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    const QStringList lines = page.mid(start, end - start).split(QLatin1Char('\n'));
    QSet<QString> keys;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i - 1] != QStringLiteral(".TP"))
            continue;
        const QString& tag = lines[i];
        if (tag.startsWith(QStringLiteral(".B "))) { // one key, or one group of keys
            keys.insert(tag.mid(3));
            continue;
        }
        // `.BR Space " or " Enter`: keys between quoted separators.
        QString alternating = tag;
        alternating.remove(QRegularExpression(QStringLiteral("^\\.BR ")));
        for (const QString& key : alternating.split(
                 QRegularExpression(QStringLiteral("\\s*\"[^\"]*\"\\s*")), Qt::SkipEmptyParts))
            keys.insert(key);
    }
    return keys;
}

// The keys in the first column of the tables under the document's "## Keys".
QSet<QString> KeysOfDocument(const QString& document) {
    const qsizetype start = document.indexOf(QStringLiteral("\n## Keys\n"));
    EXPECT_GE(start, 0);
    const qsizetype end = document.indexOf(QStringLiteral("\n## "), start + 1);
    QSet<QString> keys;
    for (const QString& line : document.mid(start, end - start).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("| ")) || line.startsWith(QStringLiteral("| Key |")))
            continue;
        const QString cell = line.section(QLatin1Char('|'), 1, 1).trimmed();
        for (const QString& key : cell.split(QStringLiteral(", ")))
            keys.insert(key == QStringLiteral("arrow keys") ? QStringLiteral("Arrow keys") : key);
    }
    return keys;
}

QSet<QString> TableKeys(bool suomeksi) {
    QSet<QString> keys;
    for (const nappaimet::Nappain& nappain : nappaimet::kNappaimet) {
        const std::string_view nimi = suomeksi ? nappain.suomeksi : nappain.nimi;
        keys.insert(QString::fromUtf8(nimi.data(), qsizetype(nimi.size())));
    }
    return keys;
}

std::string Listed(const QSet<QString>& keys) {
    QStringList list(keys.begin(), keys.end());
    list.sort();
    return list.join(QStringLiteral(", ")).toStdString();
}

TEST(DocumentKeys, TheEnglishPageListsExactlyTheTablesKeys) {
    EXPECT_EQ(Listed(KeysOfPage(Document(kPage), QStringLiteral("KEYS"))),
              Listed(TableKeys(false)));
}

TEST(DocumentKeys, TheFinnishPageListsExactlyTheTablesKeys) {
    EXPECT_EQ(Listed(KeysOfPage(Document(kSivu), QString::fromUtf8("NÄPPÄIMET"))),
              Listed(TableKeys(true)));
}

TEST(DocumentKeys, TheAccessibilityDocumentListsExactlyTheTablesKeys) {
    EXPECT_EQ(Listed(KeysOfDocument(Document(kAccessibility))), Listed(TableKeys(false)));
}

// ---- Running a script of the tree: what it wrote and how it ended.

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Slurp(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Ran {
    std::string out;
    std::string err;
    std::string ended; // "exit 0", or how it ended otherwise
};

// Runs `command` (already quoted) through the shell, its output kept apart in `folder`.
Ran RunCommand(const std::string& command, const std::string& folder) {
    const std::string out = folder + "/out";
    const std::string err = folder + "/err";
    const int status = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    return {Slurp(out), Slurp(err), HowItEnded(status)};
}

std::string Source(const std::string& relative) {
    return std::string(POMPPELI_SOURCE_DIR "/") + relative;
}

// ---- The developer's guide: every path and name it gives is in the tree, and each file it
// pairs with a name defines that name (tests/guide_names.sh).

Ran CheckGuide(const std::string& guide) {
    const std::string folder = MakeTemporaryFolder("guide");
    EXPECT_FALSE(folder.empty());
    const Ran run = RunCommand("bash " + Quoted(Source("tests/guide_names.sh")) + " " +
                                   Quoted(POMPPELI_SOURCE_DIR) + " " + Quoted(guide),
                               folder);
    std::filesystem::remove_all(folder);
    return run;
}

TEST(DeveloperGuide, NamesOnlyWhatTheTreeHoldsAndPairsNamesWithTheirFiles) {
    const Ran run = CheckGuide(Source(kGuide));
    EXPECT_EQ(run.ended, "exit 0") << run.err;
    EXPECT_NE(run.out.find("pairings of a name with a file hold"), std::string::npos) << run.out;
}

// The check itself, on a small guide that pairs names with the wrong files: it fails naming
// exactly the wrong pairings, a name that the file only calls among them, and not the one that
// holds.
TEST(DeveloperGuide, TheCheckNamesExactlyTheWrongPairings) {
    const Ran run = CheckGuide(Source("tests/data/guide-wrong-pairing.md"));
    EXPECT_NE(run.ended, "exit 0");
    std::vector<std::string> reported;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) == 0)
            reported.push_back(line.substr(2, line.find(':') - 2));
    }
    EXPECT_EQ(reported,
              (std::vector<std::string>{"pairing `Sija` (`core/Lauta.h`)",
                                        "pairing `Yhdista` (`windows/Tulostiedosto.cpp`)",
                                        "pairing `btnOkClick` (`windows/PomppeliMain.cpp`)"}))
        << run.err;
}

// ---- The scripts. Each script under scripts/ says itself what it does: its --help gives its
// usage, its options and its exit codes. The documents point to it, and every option that a
// document names for a script is one that its --help lists.

constexpr char kWrongArgumentCode[] = "64";

// What a script's --help says: the usage line, the options section's text and the exit codes.
struct Help {
    std::string usage;
    std::string options;
    std::map<std::string, std::string> exitCodes; // code: what it means
};

// The sections of a --help: "Usage: ..." first, then "Options...:" up to "Exit status:",
// whose lines begin with a code (or "other") after two blanks.
Help ParseHelp(const std::string& text) {
    Help help;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, help.usage);
    enum { Before, Options, ExitStatus } section = Before;
    std::string lastCode;
    while (std::getline(lines, line)) {
        if (line.rfind("Options", 0) == 0 && line.back() == ':') {
            section = Options;
        } else if (line == "Exit status:") {
            section = ExitStatus;
        } else if (section == Options) {
            help.options += line + "\n";
        } else if (section == ExitStatus) {
            static const std::regex kCode(R"(^  (\d+|other)\s+(\S.*)$)");
            std::smatch match;
            if (std::regex_match(line, match, kCode)) {
                lastCode = match[1];
                help.exitCodes[lastCode] = match[2];
            } else if (!lastCode.empty() && !line.empty()) {
                help.exitCodes[lastCode] += " " + line.substr(line.find_first_not_of(' '));
            }
        }
    }
    return help;
}

// The codes that a script exits with by name: every `exit N` in its text.
std::set<std::string> LiteralExitCodes(const std::string& script) {
    static const std::regex kExit(R"(\bexit\s+(\d+)\b)");
    std::set<std::string> codes;
    for (std::sregex_iterator it(script.begin(), script.end(), kExit), end; it != end; ++it)
        codes.insert((*it)[1]);
    return codes;
}

// Whether the options section lists `option` as an option of its own (not inside a word).
bool Lists(const Help& help, const std::string& option) {
    const std::regex word(
        "(^|[\\s\\[,])" +
        std::regex_replace(option, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
        "($|[\\s=\\],])");
    return std::regex_search(help.options, word);
}

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Source("scripts"))) {
        if (entry.path().extension() == ".sh")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A script run with `argument` where the only commands to be found are the shell and the few
// tools that print a help: whatever else the script would do (install, build, test) cannot
// start, should its argument not stop it first.
class ScriptRun {
public:
    ScriptRun() : folder_(MakeTemporaryFolder("script-help")) {
        EXPECT_FALSE(folder_.empty());
        std::filesystem::create_directory(folder_ + "/bin");
        for (const char* tool : {"bash", "sh", "cat", "dirname"}) {
            for (const char* bin : {"/usr/bin/", "/bin/"}) {
                if (::access((std::string(bin) + tool).c_str(), X_OK) == 0) {
                    std::filesystem::create_symlink(std::string(bin) + tool,
                                                    folder_ + "/bin/" + tool);
                    break;
                }
            }
        }
    }
    ~ScriptRun() { std::filesystem::remove_all(folder_); }

    Ran operator()(const std::string& script, const std::string& argument) const {
        return RunCommand("env -i PATH=" + Quoted(folder_ + "/bin") + " /bin/bash " +
                              Quoted(Source("scripts/" + script)) + " " + Quoted(argument),
                          folder_);
    }

private:
    std::string folder_;
};

Help HelpOf(const std::string& script) {
    static std::map<std::string, Help> helps;
    if (helps.count(script) == 0)
        helps[script] = ParseHelp(ScriptRun()(script, "--help").out);
    return helps[script];
}

class ScriptHelp : public testing::TestWithParam<std::string> {};

TEST_P(ScriptHelp, SaysItsUsageOptionsAndExitCodes) {
    const std::string& script = GetParam();
    const std::string text = Slurp(Source("scripts/" + script));
    // Run only a script that takes --help: any other would do its work.
    ASSERT_NE(text.find("--help) usage; exit 0 ;;"), std::string::npos)
        << script << " takes no --help";
    const Ran run = ScriptRun()(script, "--help");
    EXPECT_EQ(run.ended, "exit 0") << run.err;
    EXPECT_EQ(run.err, "");
    const Help help = ParseHelp(run.out);
    EXPECT_EQ(help.usage.rfind("Usage: scripts/" + script + " [--help]", 0), 0u) << help.usage;
    EXPECT_TRUE(Lists(help, "--help")) << help.options;
    EXPECT_EQ(help.exitCodes.count("0"), 1u) << run.out;
    for (const std::string& code : LiteralExitCodes(text))
        EXPECT_EQ(help.exitCodes.count(code), 1u)
            << script << " exits with " << code << ", which its --help does not list";
}

// A script whose --help gives the code of a wrong argument stops with it, saying its usage,
// before it does anything.
TEST_P(ScriptHelp, AWrongArgumentStopsItWithItsUsage) {
    const std::string& script = GetParam();
    const Help help = HelpOf(script);
    if (help.exitCodes.count(kWrongArgumentCode) == 0)
        GTEST_SKIP() << script << " passes its arguments on";
    const Ran run = ScriptRun()(script, "--no-such-option");
    EXPECT_EQ(run.ended, std::string("exit ") + kWrongArgumentCode) << run.err;
    EXPECT_EQ(run.err.rfind(help.usage, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptHelp, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (const char c : info.param.substr(0, info.param.size() - 3))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Where a document names a script, "scripts/NAME.sh", and the options it gives it on that
// line: the words that begin with '-', up to the end of the command (a backtick, a comment,
// a closing bracket or the line's end).
struct ScriptMention {
    std::string script;
    std::vector<std::string> options; // without a value: "--startup-runs", "-R"
    int line;
};

std::vector<ScriptMention> ScriptMentions(const std::string& text) {
    static const std::regex kMention(R"(scripts/([A-Za-z0-9_.-]+\.sh)([^`#)\n]*))");
    std::vector<ScriptMention> mentions;
    for (std::sregex_iterator it(text.begin(), text.end(), kMention), end; it != end; ++it) {
        ScriptMention mention{(*it)[1], {}, 1};
        mention.line += int(std::count(text.begin(), text.begin() + it->position(), '\n'));
        std::istringstream words((*it)[2]);
        for (std::string word; words >> word;) {
            if (word.size() > 1 && word[0] == '-')
                mention.options.push_back(word.substr(0, word.find('=')));
        }
        mentions.push_back(mention);
    }
    return mentions;
}

TEST(ScriptMentions, TakeTheOptionsOfTheCommandAlone) {
    const std::vector<ScriptMention> mentions =
        ScriptMentions("run `scripts/a.sh -R test_play` or\n"
                       "scripts/b.sh --startup-runs=31 5   # more runs --not-this\n"
                       "(scripts/c.sh) -x\n");
    ASSERT_EQ(mentions.size(), 3u);
    EXPECT_EQ(mentions[0].script, "a.sh");
    EXPECT_EQ(mentions[0].options, std::vector<std::string>{"-R"});
    EXPECT_EQ(mentions[1].options, std::vector<std::string>{"--startup-runs"});
    EXPECT_EQ(mentions[1].line, 2);
    EXPECT_EQ(mentions[2].script, "c.sh");
    EXPECT_TRUE(mentions[2].options.empty());
}

TEST(ScriptHelpCheck, ReadsTheSectionsOfAHelp) {
    const Help help = ParseHelp("Usage: scripts/x.sh [--help] [--runs=N]\n\nWhat it does.\n\n"
                                "Options:\n  --runs=N  how many\n  --help  this\n\n"
                                "Exit status:\n  0      done\n  1      a run failed, or\n"
                                "         none ran\n  other  a build failed\n");
    EXPECT_EQ(help.usage, "Usage: scripts/x.sh [--help] [--runs=N]");
    EXPECT_TRUE(Lists(help, "--runs"));
    EXPECT_TRUE(Lists(help, "--help"));
    EXPECT_FALSE(Lists(help, "--run"));
    EXPECT_FALSE(Lists(help, "-R"));
    EXPECT_EQ(help.exitCodes,
              (std::map<std::string, std::string>{
                  {"0", "done"}, {"1", "a run failed, or none ran"}, {"other", "a build failed"}}));
    EXPECT_EQ(LiteralExitCodes("exit 2\n[ -f x ] || exit 64; exit \"$s\"; # exited 3\n"),
              (std::set<std::string>{"2", "64"}));
}

const std::vector<const char*> kDocuments = {kReadme,
                                             kAccessibility,
                                             kGuide,
                                             kTesting,
                                             "docs/benchmarks.md",
                                             "docs/packaging.md",
                                             "docs/translating.md",
                                             kPage,
                                             kSivu};

TEST(ScriptMentions, EveryScriptADocumentNamesExistsAndTakesTheOptionsItGives) {
    int mentions = 0;
    for (const char* document : kDocuments) {
        for (const ScriptMention& mention : ScriptMentions(Document(document).toStdString())) {
            ++mentions;
            const std::string where = std::string(document) + ":" + std::to_string(mention.line);
            if (!std::filesystem::exists(Source("scripts/" + mention.script))) {
                ADD_FAILURE() << where << " names scripts/" << mention.script
                              << ", which is not in the tree";
                continue;
            }
            const Help help = HelpOf(mention.script);
            for (const std::string& option : mention.options) {
                EXPECT_TRUE(Lists(help, option))
                    << where << " gives scripts/" << mention.script << " the option " << option
                    << ", which its --help does not list:\n"
                    << help.options;
            }
        }
    }
    EXPECT_GT(mentions, 0);
}

} // namespace
