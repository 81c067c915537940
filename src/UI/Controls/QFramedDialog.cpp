/*
 * Assembles the frame of a dialog in two calls that must come in order: CreateContent makes the
 * content tile and its side lines, then StackFrame puts them between the title row and the bottom
 * parts. SetLayoutEx fills the content tile afterwards. The member pointers record what is already
 * built, so a repeated call makes only what is still null.
 */
#include "QFramedDialog.h"

#include "QFrameParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <new>

// No parent is taken here; QDialogEx sets it later with setParent.
QFramedDialog::QFramedDialog()
    : QDialog(nullptr)
{
}

QFramedDialog::~QFramedDialog() = default;

bool QFramedDialog::CreateContent(const char* pszLeft, const QString& strLeftSheet, const char* pszMid,
                                  const QString& strMidSheet, const char* pszRight, const QString& strRightSheet)
{
    if (!m_pContentLeft && !(m_pContentLeft = QFrameParts::NewSideLine(this, pszLeft, strLeftSheet)))
        return false;
    if (!m_pContentMid) {
        m_pContentMid = QFrameParts::NewTile(this, pszMid, strMidSheet);
        if (!m_pContentMid)
            return false;
        m_pContentMid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    return m_pContentRight || (m_pContentRight = QFrameParts::NewSideLine(this, pszRight, strRightSheet));
}

bool QFramedDialog::StackFrame(QWidget* pTitleLeft, QWidget* pTitle, QWidget* pTitleRight, QHBoxLayout* pBottomRow)
{
    if (!m_pTitleRow && !(m_pTitleRow = QFrameParts::NewRow(pTitleLeft, pTitle, pTitleRight)))
        return false;
    if (!m_pContentRow && !(m_pContentRow = QFrameParts::NewRow(m_pContentLeft, m_pContentMid, m_pContentRight)))
        return false;
    if (!m_pMainLayout) {
        m_pMainLayout = new (std::nothrow) QVBoxLayout;
        if (!m_pMainLayout)
            return false;
        m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        m_pMainLayout->setSpacing(0);
        m_pMainLayout->addLayout(m_pTitleRow);
        m_pMainLayout->addLayout(m_pContentRow);
        if (pBottomRow)
            m_pMainLayout->addLayout(pBottomRow);
        // Read only while the column is first built, so a bottom line made later would not appear.
        if (m_pBottomLine)
            m_pMainLayout->addWidget(m_pBottomLine);
        setLayout(m_pMainLayout);
    }
    return true;
}

void QFramedDialog::SetLayoutEx(QLayout* pLayout)
{
    if (!pLayout || !m_pContentMid)
        return;
    // Qt keeps the first layout a widget gets, so a second call does not replace the content.
    m_pContentMid->setLayout(pLayout);
    if (m_pMainLayout && layout() != m_pMainLayout)
        setLayout(m_pMainLayout);
}

void QFramedDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // QDialog would answer Escape with reject(); other keys, Enter among them, still reach it.
    if (QFrameParts::IsEscape(pEvent))
        return;
    QDialog::keyPressEvent(pEvent);
}
