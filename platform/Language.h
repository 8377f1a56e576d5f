// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Which language the program speaks, chosen from the desktop's as Qt programs choose it.

// Whether the locale of messages (LC_ALL, else LC_MESSAGES, else LANG) is the C or POSIX
// locale, or none is set: the plain locale, which asks for no language. LANGUAGE is not
// looked at, as gettext does not look at it in that locale.
bool PlainMessagesLocale();

// Of the languages asked for, in their order (as QLocale::uiLanguages() gives them:
// "en-GB", "en"), the first whose language is among those `offered` ("en", "fi"); `fallback`
// where none is.
QString ChooseLanguage(const QStringList& asked, const QStringList& offered,
                       const QString& fallback);

// The languages that translations `base`_LANGUAGE.qm in the folder `folder` (a resource folder
// such as ":/i18n" too) offer, in alphabetical order.
QStringList TranslatedLanguages(const QString& folder, const QString& base);
