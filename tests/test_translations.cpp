// SPDX-License-Identifier: MIT
// The translations kept in translations/: each holds every text of the windows, translated, with
// the same placeholders as the Finnish source; each is built into the program; and the language
// the game speaks follows the desktop's.
#include "platform/Language.h"
#include "windows/HurjaPomppeli.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// Reads the Qt Linguist .ts files and checks them three ways: against their own source texts,
// against the languages compiled into the program, and against a fresh lupdate extraction. TsFiles
// supplies the paths, ReadTs turns a file into Messages, and Placeholders reduces a text to a
// sorted list, so that two languages compare equal whatever their word order. The choice of
// language is tested by direct calls and then end to end, by starting this same executable again
// with --language. main stores argv[0] in gProgram for that purpose, so it must do so before the
// tests run.
const char* gProgram = nullptr;

// One message element of a .ts file. The same source may occur in several contexts, so only
// context and source together identify a text.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete", or empty when done
};

// Makes one forward pass and relies on the order of a .ts file: a context's name comes before its
// messages, and each message's start tag before its source and translation, which are filled into
// messages.back(). The checks are EXPECT because ASSERT needs a function that returns void.
std::vector<Message> ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.push_back({context, {}, {}, {}});
        } else if (xml.name() == QLatin1String("source")) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute is read first, because readElementText moves the reader on to the end
            // tag. A finished translation has no type attribute, which gives an empty string.
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().translation = xml.readElementText();
        }
    }
    // atEnd also turns true at a parse error, so without this check a malformed file would look
    // like a short one.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

QString SourceDir() {
    return QStringLiteral(POMPPELI_SOURCE_DIR);
}

// The shipped translations: the .ts files in translations/.
QStringList TsFiles() {
    const QDir folder(SourceDir() + QStringLiteral("/translations"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

// What a translation must carry over from its source as it stands: the arguments "%1" and the
// names of keys ("Ctrl+N", "F1", "Esc"), each as many times.
QStringList Placeholders(const QString& text) {
    // The modifier part repeats, so "Ctrl+Shift+Q" is one match and not two. "F" needs one or two
    // digits and a word boundary after it, so "Fortran" gives nothing, and neither does a "%"
    // followed by a space.
    static const QRegularExpression pattern(
        QStringLiteral(R"(%\d+|\b(?:(?:Ctrl|Alt|Shift|Meta)\+)+\S+|\bF\d{1,2}\b|\bEsc\b)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorting lets a translation reorder its arguments, while duplicates stay: "%1%1" gives two
    // entries and differs from "%1 %2".
    found.sort();
    return found;
}

QString Describe(const Message& m) {
    return m.context + QStringLiteral(": ") + m.source;
}

} // namespace

TEST(TranslationCheck, PlaceholdersAreFoundAsTheyAreWritten) {
    struct Case {
        const char* text;
        QStringList expected;
    };
    // The expected lists are in sorted order, not in the order of the text: "Ctrl+N tai F1, Esc"
    // gives Ctrl+N, Esc, F1.
    const Case cases[] = {
        {"Pisteitä %1, aikaa %2. %3.", {"%1", "%2", "%3"}},
        {"%2 ja %1", {"%1", "%2"}},
        {"%1%1", {"%1", "%1"}},
        {"Paina Ctrl+N tai F1, Esc sulkee.", {"Ctrl+N", "Esc", "F1"}},
        {"Ctrl+Shift+Q", {"Ctrl+Shift+Q"}},
        {"100 % varma, Fortran", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placeholders(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(TranslationCheck, ADifferingPlaceholderIsCaught) {
    // The second pair has two placeholders on both sides, so comparing only their number would
    // miss it: %1, %2 against %1, %1.
    const std::pair<const char*, const char*> differing[] = {
        {"Aikaa %1.", "Time."},
        {"Rivi %1, sarake %2", "Row %1, column %1"},
        {"Keskeytä: Ctrl+N", "End: Ctrl+M"},
        {"Apua (F1)", "Help (F2)"},
    };
    for (const auto& [source, translation] : differing)
        EXPECT_NE(Placeholders(QString::fromUtf8(source)),
                  Placeholders(QString::fromUtf8(translation)))
            << source;
    EXPECT_EQ(Placeholders(QStringLiteral("%2 ja %1")), Placeholders(QStringLiteral("%1 and %2")));
}

TEST(Translations, AtLeastEnglishIsShipped) {
    EXPECT_TRUE(
        TsFiles().contains(SourceDir() + QStringLiteral("/translations/hurjapomppeli_en.ts")));
}

// Each .ts file in translations/ is listed in the build, which puts it into the program.
TEST(Translations, EachIsBuiltIntoTheProgram) {
    QStringList shipped;
    // "hurjapomppeli_en.ts" gives "en". Everything after the first underscore is kept, so a name
    // ending in "_pt_BR" would give "pt_BR".
    for (const QString& path : TsFiles())
        shipped << QFileInfo(path).completeBaseName().section(QLatin1Char('_'), 1);
    // The lists are compared in order, so TranslatedLanguages has to return the codes in the file
    // name order that TsFiles uses.
    EXPECT_EQ(TranslatedLanguages(QStringLiteral(":/i18n"), QStringLiteral("hurjapomppeli")),
              shipped);
}

TEST(Translations, EveryMessageIsTranslatedWithTheSourcesPlaceholders) {
    for (const QString& path : TsFiles()) {
        SCOPED_TRACE(path.toStdString());
        const std::vector<Message> messages = ReadTs(path);
        // Without this, a file that yields no messages would pass, as the loop below would have
        // nothing to check.
        EXPECT_FALSE(messages.empty());
        for (const Message& m : messages) {
            SCOPED_TRACE(Describe(m).toStdString());
            EXPECT_EQ(m.type, QString()) << "not finished, or no longer in the code";
            EXPECT_FALSE(m.translation.isEmpty()) << "no translation";
            EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source));
        }
    }
}

// lupdate, run over the windows as they are now, finds no text that a .ts file lacks: a text
// added to the code without its translations fails here.
TEST(Translations, EachHoldsEveryTextOfTheWindows) {
    QTemporaryDir scratch; // in TMPDIR
    ASSERT_TRUE(scratch.isValid());
    // The file does not exist yet, so lupdate has no earlier messages to merge and writes only
    // what it finds in the code.
    const QString fresh = scratch.filePath(QStringLiteral("fresh.ts"));
    QStringList arguments = {SourceDir() + QStringLiteral("/windows"),
                             QStringLiteral("-extensions"),
                             QStringLiteral("cpp,h"),
                             QStringLiteral("-source-language"),
                             QStringLiteral("fi"),
                             QStringLiteral("-locations"),
                             QStringLiteral("none"),
                             QStringLiteral("-silent"),
                             QStringLiteral("-ts"),
                             fresh};
    QProcess lupdate;
    lupdate.start(QStringLiteral(POMPPELI_LUPDATE), arguments);
    // This is also false when lupdate could not be started at all.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const std::vector<Message> inCode = ReadTs(fresh);
    // Guards against an extraction that finds next to nothing, which would let the comparison
    // below pass without testing much.
    EXPECT_GT(inCode.size(), 50u);
    for (const QString& path : TsFiles()) {
        SCOPED_TRACE(path.toStdString());
        std::map<std::pair<QString, QString>, int> kept;
        for (const Message& m : ReadTs(path))
            ++kept[{m.context, m.source}];
        // The check goes one way: a message in the .ts file that the code no longer has does not
        // fail here. Map count is 1 for a key that is present, however often it occurred.
        for (const Message& m : inCode)
            EXPECT_EQ(kept.count({m.context, m.source}), 1u)
                << "missing: " << Describe(m).toStdString();
    }
}

TEST(Language, ThePlainLocaleIsTheFirstSetOfLcAllLcMessagesAndLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool plain;
    };
    // An empty value counts as not set, so the next variable decides: with LC_ALL empty,
    // LC_MESSAGES "C" wins over a Finnish LANG. With all three empty the locale is plain.
    const Case cases[] = {
        {"", "", "", true},
        {"", "", "C", true},
        {"", "", "C.UTF-8", true},
        {"", "", "POSIX", true},
        {"", "", "en_US.UTF-8", false},
        {"C", "", "en_US.UTF-8", true},
        {"", "C", "fi_FI.UTF-8", true},
        {"", "fi_FI.UTF-8", "C", false},
        {"en_GB", "C", "C", false},
    };
    // The test changes its own process's environment, which later tests and their children
    // inherit, so the values are put back at the end. The loop uses EXPECT, so a failed case still
    // reaches that point.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    for (const Case& c : cases) {
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_MESSAGES", c.lcMessages);
        qputenv("LANG", c.lang);
        EXPECT_EQ(PlainMessagesLocale(), c.plain)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_MESSAGES", saved[1]);
    qputenv("LANG", saved[2]);
}

TEST(Language, TheFirstAskedLanguageOnOfferIsChosen) {
    struct Case {
        QStringList asked;
        const char* chosen;
    };
    const QStringList offered = {QStringLiteral("en"), QStringLiteral("fi")};
    // Case, region and encoding do not matter: "EN_gb.UTF-8" finds "en". The order asked for
    // decides, passing over what is not offered, so "de", "en" gives "en". When nothing matches,
    // or nothing is asked for, the fallback "fi" is returned.
    const Case cases[] = {
        {{"en-US", "en"}, "en"},       {{"en-GB"}, "en"},
        {{"EN_gb.UTF-8"}, "en"},       {{"fi-FI", "fi"}, "fi"},
        {{"de-DE", "de"}, "fi"},       {{"de", "en"}, "en"},
        {{"sv-FI", "fi", "en"}, "fi"}, {{}, "fi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.asked, offered, QStringLiteral("fi")),
                  QString::fromLatin1(c.chosen))
            << c.asked.join(QLatin1Char(':')).toStdString();
}

// The game as started from a desktop whose environment is this: the language it speaks.
TEST(Language, TheGameFollowsTheDesktopAndFallsBackToFinnish) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* chosen;
    };
    // LANGUAGE is a priority list that goes before the locale: "de:en" gives "en", as there is no
    // German. A plain locale switches it off, so LANGUAGE "en" with LC_ALL "C" gives "fi".
    const Case cases[] = {
        {"", "", "", "en_US.UTF-8", "en"},
        {"", "", "", "en_GB.UTF-8", "en"},
        {"", "", "", "fi_FI.UTF-8", "fi"},
        {"", "", "", "C", "fi"},
        {"", "", "", "C.UTF-8", "fi"},
        {"", "", "", "POSIX", "fi"},
        {"", "", "", "", "fi"},
        {"", "", "", "de_DE.UTF-8", "fi"},
        {"de:en", "", "", "de_DE.UTF-8", "en"},
        {"fi:en", "", "", "en_US.UTF-8", "fi"},
        {"en", "C", "", "fi_FI.UTF-8", "fi"},
        {"", "en_US.UTF-8", "", "fi_FI.UTF-8", "en"},
        {"", "", "en_US.UTF-8", "fi_FI.UTF-8", "en"},
        {"", "", "fi_FI.UTF-8", "en_US.UTF-8", "fi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + c.language + " LC_ALL=" + c.lcAll +
                     " LC_MESSAGES=" + c.lcMessages + " LANG=" + c.lang);
        // The child keeps the rest of the environment, but the four variables are removed first,
        // so that the settings of whoever runs the tests cannot change a case.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        const std::pair<const char*, const char*> set[] = {{"LANGUAGE", c.language},
                                                           {"LC_ALL", c.lcAll},
                                                           {"LC_MESSAGES", c.lcMessages},
                                                           {"LANG", c.lang}};
        for (const auto& [name, value] : set) {
            // An empty string in the table means that the variable is left unset in the child.
            if (*value)
                environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        }
        QProcess game;
        game.setProcessEnvironment(environment);
        game.start(QString::fromLocal8Bit(gProgram), {QStringLiteral("--language")});
        ASSERT_TRUE(game.waitForFinished(60000));
        // Trimming removes the newline that puts adds in the child.
        EXPECT_EQ(QString::fromUtf8(game.readAllStandardOutput()).trimmed(),
                  QString::fromLatin1(c.chosen));
    }
}

int main(int argc, char** argv) {
    gProgram = argv[0];
    // The child that the language test starts: which language the game would speak here.
    if (argc == 2 && QByteArray(argv[1]) == "--language") {
        std::puts(PelinKieli().toUtf8().constData());
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
