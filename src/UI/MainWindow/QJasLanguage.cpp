/*
 * Switches the program between English and Chinese by loading two Qt catalogues into member
 * translators and installing them with the application. Init() applies the stored index at start
 * without writing it back, while the two switches update the index and store it. English needs no
 * catalogue: it is what remains once both translators are removed.
 */
#include "QJasLanguage.h"

#include "QLocalCfg.h"

#include <QCoreApplication>

void QJasLanguage::Remove()
{
    QCoreApplication::removeTranslator(&m_appTranslator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
}

QString QJasLanguage::Load(const QString& strDir)
{
    const QString strAppQm = strDir + QStringLiteral("/VOVI_zu.qm");
    const QString strQtQm = strDir + QStringLiteral("/qt_zh_CN.qm");
    if (!m_appTranslator.load(strAppQm))
        return strAppQm;
    if (!m_qtTranslator.load(strQtQm))
        return strQtQm;
    return QString();
}

// Qt searches the translator installed last first, so the Qt catalogue is asked before the
// program's own.
void QJasLanguage::Install()
{
    QCoreApplication::installTranslator(&m_appTranslator);
    QCoreApplication::installTranslator(&m_qtTranslator);
}

bool QJasLanguage::Init(const QString& strDir, QString& strError)
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg) {
        strError = QStringLiteral("the settings store could not be created");
        return false;
    }
    const int nLanguage = pCfg->GetLanguageVersion();
    if (nLanguage == 0) {
        Remove();
        m_nLanguage = 0;
        return true;
    }
    // An index such as 5 counts as success: nothing is loaded and m_nLanguage is not touched.
    if (nLanguage != 1)
        return true;
    // Both are loaded before either is installed, so a failure leaves the
    // program in one language.
    const QString strMissing = Load(strDir);
    if (!strMissing.isEmpty()) {
        strError = QStringLiteral("cannot load the translation file %1").arg(strMissing);
        return false;
    }
    Install();
    m_nLanguage = 1;
    return true;
}

// Without a settings store the index is not saved, but a switch still holds for this run.
void QJasLanguage::Store() const
{
    if (QLocalCfg* pCfg = QLocalCfg::Instance())
        pCfg->SetLanguageVersion(m_nLanguage);
}

void QJasLanguage::SwitchToEnglish()
{
    Remove();
    m_nLanguage = 0;
    Store();
}

bool QJasLanguage::SwitchToChinese(const QString& strDir)
{
    if (!Load(strDir).isEmpty())
        return false;
    Install();
    m_nLanguage = 1;
    Store();
    return true;
}
