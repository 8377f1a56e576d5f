// SPDX-License-Identifier: MIT
#include "platform/Language.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// "en" of "en-GB", "en_GB.UTF-8" or "en".
QString LanguageOf(const QString& name) {
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    // Lower case lets the locale names "C" and "POSIX" match the comparisons in
    // PlainMessagesLocale().
    return (end < 0 ? name : name.left(end)).toLower();
}

} // namespace

bool PlainMessagesLocale() {
    QByteArray locale = qgetenv("LC_ALL");
    // An empty variable counts as unset, so the next one is asked.
    if (locale.isEmpty())
        locale = qgetenv("LC_MESSAGES");
    if (locale.isEmpty())
        locale = qgetenv("LANG");
    // The encoding is cut off too: "C.UTF-8" becomes "c" and counts as plain.
    const QString language = LanguageOf(QString::fromLatin1(locale));
    return language.isEmpty() || language == QLatin1String("c") ||
           language == QLatin1String("posix");
}

QString ChooseLanguage(const QStringList& asked, const QStringList& offered,
                       const QString& fallback) {
    for (const QString& name : asked) {
        const QString language = LanguageOf(name);
        // An exact match, so `offered` must hold bare lower-case codes; an entry such as "pt_BR"
        // is never chosen.
        if (offered.contains(language))
            return language;
    }
    return fallback;
}

QStringList TranslatedLanguages(const QString& folder, const QString& base) {
    const QString prefix = base + QLatin1Char('_');
    QStringList languages;
    const QStringList files =
        QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        languages << file.mid(prefix.size(), file.size() - prefix.size() - 3);
    return languages;
}
