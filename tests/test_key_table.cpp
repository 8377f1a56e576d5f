// SPDX-License-Identifier: MIT
// The game's keys have one home, windows/Nappaimet.h: the main window binds its shortcuts from
// it, and no other shortcut. (test_documents holds the manual pages and docs/accessibility.md
// to the same table.)
#include "TestSupport.h"

#include "platform/Controls.h"
#include "windows/Nappaimet.h"
#include "windows/PomppeliMain.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTest>

#include <vector>

namespace {

QSet<QString> TableKeys() {
    QSet<QString> keys;
    for (const nappaimet::Nappain& nappain : nappaimet::kNappaimet)
        keys.insert(QString::fromUtf8(nappain.nimi.data(), qsizetype(nappain.nimi.size())));
    return keys;
}

} // namespace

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
    const QSet<QString> inTable = TableKeys();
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
