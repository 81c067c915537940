/*
 * Chooses the application font at start-up: Load tries the file first and turns to the
 * substitution table only when that fails. It needs an existing QApplication, since it uses the
 * font database.
 */
#include "QProgramFont.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace QProgramFont {

const char* const kFallbackFamily = "Roboto";

void UseFallbackFamily()
{
    const QString strFallback = QString::fromLatin1(kFallbackFamily);
    for (const char* pszMissing : {"Segoe UI", "FZShuSong-Z01S", "Fangsong Ti"}) {
        const QString strMissing = QString::fromLatin1(pszMissing);
        // A repeated call finds the family already listed and leaves the table alone.
        if (!QFont::substitutes(strMissing).contains(strFallback))
            QFont::insertSubstitution(strMissing, strFallback);
    }
}

bool Load(const QString& strProgramDir)
{
    const int nFontId = QFontDatabase::addApplicationFont(strProgramDir + QStringLiteral("/segoeui.ttf"));
    if (nFontId == -1) {
        qDebug() << "addApplicationFont failed";
        UseFallbackFamily();
        QFont font;
        font.setFamily(QString::fromLatin1(kFallbackFamily));
        QApplication::setFont(font);
        return false;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(nFontId);
    // A file that yields no family leaves the application font unchanged, yet still counts as
    // loaded.
    if (!families.isEmpty())
        QApplication::setFont(QFont(families.first(), 13));
    qDebug() << "addApplicationFont success";
    return true;
}

} // namespace QProgramFont
