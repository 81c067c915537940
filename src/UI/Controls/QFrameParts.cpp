/*
 * Makes the plain widgets and rows from which the window frames are put together. The two line
 * makers start from NewTile and then pin one dimension to a single pixel. A widget belongs to the
 * parent passed in, while a row starts with no owner.
 */
#include "QFrameParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWidget>

#include <new>

namespace QFrameParts {

QWidget* NewTile(QWidget* pParent, const char* pszName, const QString& strSheet)
{
    QWidget* pTile = new (std::nothrow) QWidget(pParent);
    if (!pTile)
        return nullptr;
    // A sheet that selects by #name works only when it uses this same name.
    pTile->setObjectName(QString::fromLatin1(pszName));
    pTile->setStyleSheet(strSheet);
    pTile->setAttribute(Qt::WA_StyledBackground, true);
    return pTile;
}

QWidget* NewSideLine(QWidget* pParent, const char* pszName, const QString& strSheet)
{
    QWidget* pTile = NewTile(pParent, pszName, strSheet);
    if (!pTile)
        return nullptr;
    pTile->setFixedWidth(1);
    pTile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return pTile;
}

QWidget* NewBottomLine(QWidget* pParent, const char* pszName, const QString& strSheet)
{
    QWidget* pTile = NewTile(pParent, pszName, strSheet);
    if (!pTile)
        return nullptr;
    pTile->setFixedHeight(1);
    pTile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return pTile;
}

QHBoxLayout* NewRow(QWidget* pLeft, QWidget* pMid, QWidget* pRight)
{
    // The caller must add the row to another layout or a widget, which then owns and deletes it.
    QHBoxLayout* pRow = new (std::nothrow) QHBoxLayout;
    if (!pRow)
        return nullptr;
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(0);
    pRow->addWidget(pLeft);
    pRow->addWidget(pMid);
    pRow->addWidget(pRight);
    return pRow;
}

bool IsEscape(const QKeyEvent* pEvent)
{
    return pEvent && pEvent->key() == Qt::Key_Escape;
}

} // namespace QFrameParts
