// SPDX-License-Identifier: MIT
// The game's keys have one home, windows/Nappaimet.h: the main window binds its shortcuts from
// it, and the manual pages and docs/accessibility.md list exactly its keys. A key bound and not
// listed, or listed and not in the table, fails.
#include "TestSupport.h"

#include "platform/Controls.h"
#include "windows/Nappaimet.h"
#include "windows/PomppeliMain.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <vector>

namespace {

QString Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QString Source(const char* relative) {
    return QStringLiteral(POMPPELI_SOURCE_DIR "/") + QLatin1String(relative);
}

// The keys that a manual page's key section names: the tag of each entry, a `.B` or `.BR`
// line after `.TP`, its quoted separators dropped and groff's umlauts made letters.
QSet<QString> KeysOfPage(const QString& page, const QString& section) {
    QString text = page;
    text.replace(QStringLiteral("\\(:a"), QStringLiteral("ä"));
    text.replace(QStringLiteral("\\(:o"), QStringLiteral("ö"));
    text.replace(QStringLiteral("\\(:A"), QStringLiteral("Ä"));
    const qsizetype start = text.indexOf(QStringLiteral(".SH ") + section + QLatin1Char('\n'));
    EXPECT_GE(start, 0) << section.toStdString();
    const qsizetype end = text.indexOf(QStringLiteral("\n.SH "), start + 1);
    const QStringList lines = text.mid(start, end - start).split(QLatin1Char('\n'));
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
        const QString key = QString::fromUtf8(nimi.data(), qsizetype(nimi.size()));
        keys.insert(key);
    }
    return keys;
}

std::string Listed(const QSet<QString>& keys) {
    QStringList list(keys.begin(), keys.end());
    list.sort();
    return list.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(KeyTable, TheEnglishPageListsExactlyTheTablesKeys) {
    const QSet<QString> page =
        KeysOfPage(Read(Source("packaging/hurjapomppeli.6.in")), QStringLiteral("KEYS"));
    EXPECT_EQ(Listed(page), Listed(TableKeys(false)));
}

TEST(KeyTable, TheFinnishPageListsExactlyTheTablesKeys) {
    const QSet<QString> page =
        KeysOfPage(Read(Source("packaging/hurjapomppeli.fi.6.in")), QStringLiteral("NÄPPÄIMET"));
    EXPECT_EQ(Listed(page), Listed(TableKeys(true)));
}

TEST(KeyTable, TheAccessibilityDocumentListsExactlyTheTablesKeys) {
    const QSet<QString> document = KeysOfDocument(Read(Source("docs/accessibility.md")));
    EXPECT_EQ(Listed(document), Listed(TableKeys(false)));
}

// Each shortcut of the table, pressed in the main window, clicks its own target and nothing
// else; and its tool tip names it.
TEST(KeyTable, EveryShortcutOfTheTableClicksItsTarget) {
    ScratchDirectory scratch;
    WindowSet windows;
    TfrmPomppeli& f = *frmPomppeli;
    f.Show();
    ProcessEvents();
    ASSERT_TRUE(ActivateWindow(&f));

    using nappaimet::Kohde;
    std::vector<Kohde> clicked;
    const auto record = [&clicked](TButton* button, Kohde kohde) {
        button->OnClick = [&clicked, kohde](TObject*) { clicked.push_back(kohde); };
    };
    record(f.btnHelp, Kohde::Apua);
    record(f.btnUusiPeli, Kohde::Sarja);
    record(f.btnCustomPeli, Kohde::Peli);
    record(f.btnAsetus, Kohde::Asetukset);
    record(f.btnHighscore, Kohde::Parhaat);
    record(f.btnUlos, Kohde::Ulos);
    f.Image2->OnClick = [&clicked](TObject*) { clicked.push_back(Kohde::Versio); };
    const std::vector<std::pair<QWidget*, Kohde>> targets = {
        {f.btnHelp, Kohde::Apua},         {f.btnUusiPeli, Kohde::Sarja},
        {f.btnCustomPeli, Kohde::Peli},   {f.btnAsetus, Kohde::Asetukset},
        {f.btnHighscore, Kohde::Parhaat}, {f.btnUlos, Kohde::Ulos},
        {f.Image2, Kohde::Versio}};

    int shortcuts = 0;
    for (const nappaimet::Nappain& nappain : nappaimet::kNappaimet) {
        if (nappain.kohde == Kohde::Muualla)
            continue;
        ++shortcuts;
        const QString name = QString::fromUtf8(nappain.nimi.data(), qsizetype(nappain.nimi.size()));
        const QKeySequence key(name, QKeySequence::PortableText);
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(key.count(), 1);
        clicked.clear();
        QTest::keyClick(&f, key[0].key(), key[0].keyboardModifiers());
        ProcessEvents();
        EXPECT_EQ(clicked, std::vector<Kohde>{nappain.kohde});
        for (const auto& [widget, kohde] : targets) {
            if (kohde == nappain.kohde) {
                EXPECT_TRUE(widget->toolTip().endsWith(QStringLiteral(" (") + name + ")"))
                    << widget->toolTip().toStdString();
            }
        }
    }
    EXPECT_EQ(shortcuts, int(targets.size()));

    // And no other function key or Ctrl+letter clicks anything: a shortcut bound beside the
    // table would be missing from the pages.
    QSet<QString> inTable = TableKeys(false);
    std::vector<QKeyCombination> others;
    for (int k = Qt::Key_F1; k <= Qt::Key_F24; ++k)
        others.push_back(QKeyCombination(Qt::NoModifier, Qt::Key(k)));
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        others.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key(k)));
    for (const QKeyCombination combination : others) {
        const QString name = QKeySequence(combination).toString(QKeySequence::PortableText);
        if (inTable.contains(name))
            continue;
        clicked.clear();
        QTest::keyClick(&f, combination.key(), combination.keyboardModifiers());
        ProcessEvents();
        EXPECT_TRUE(clicked.empty()) << name.toStdString() << " clicks a button";
    }
}
