// The main program's language: the Chinese catalogues of the program and
// of Qt, installed together or not at all, and the language index kept in
// the settings (0 English, 1 Chinese; any other index starts in English and
// is kept as it is until the user switches).
#ifndef QJASLANGUAGE_H
#define QJASLANGUAGE_H

#include <QString>
#include <QTranslator>

class QJasLanguage
{
public:
    QJasLanguage() = default;

    QJasLanguage(const QJasLanguage&) = delete;
    QJasLanguage& operator=(const QJasLanguage&) = delete;

    // Installs the language the settings name, with the catalogues of
    // strDir. False, with the reason in strError, when the settings cannot
    // be opened or a catalogue cannot be loaded; neither is installed then.
    bool Init(const QString& strDir, QString& strError);
    // The user's switches; each stores the new index. Chinese needs both
    // catalogues of strDir and changes nothing without them.
    void SwitchToEnglish();
    bool SwitchToChinese(const QString& strDir);
    void Store() const;
    int Index() const { return m_nLanguage; }

private:
    void Remove();
    // Loads both catalogues of strDir; the name of the first that fails.
    QString Load(const QString& strDir);
    void Install();

    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
    int m_nLanguage = 0;
};

#endif
