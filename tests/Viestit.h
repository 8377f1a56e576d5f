// SPDX-License-Identifier: MIT
// The messages that the game shows in its message boxes, byte for byte as the player must read
// them: what the tests expect. Written here and not taken from the game's code, so that a
// changed text fails the tests.
#pragma once

#include <QString>

inline const QString kOnnistuit = QStringLiteral("Onnistuit.");
inline const QString kEiSiirtoja = QStringLiteral("Ei laillisia siirtoja jäljellä.");
inline const QString kAikaLoppui = QStringLiteral("Hävisit, koska aika loppui.");
inline const QString kEiTallennu =
    QStringLiteral("Mikähän lienee syynä, mutta Pomppeli.SCR ei tallennu...");
