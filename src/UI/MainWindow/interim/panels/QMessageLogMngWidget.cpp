/*
 * Collects the messages that QFunction signals into a list, one formatted line each.
 */
#include "QMessageLogMngWidget.h"

#include "QFunction.h"

#include <QListWidget>
#include <QVBoxLayout>

QMessageLogMngWidget::QMessageLogMngWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("MessageLog"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pList);
    if (QFunction* pFunction = QFunction::Instance())
        connect(pFunction, &QFunction::SigShowMessage, this, &QMessageLogMngWidget::InsertMsgLog);
}

void QMessageLogMngWidget::InsertMsgLog(int nMsgLogLevel, QString strSource, QString strMsg)
{
    // An entry needs both a source and a text; otherwise it is dropped.
    if (strSource.isEmpty() || strMsg.isEmpty())
        return;
    static const char* const kLevels[] = {"Message", "Critical", "Warning"};
    // Level 1 gives "Critical"; a level outside 0 to 2 leaves the brackets empty.
    const QString strLevel = (nMsgLogLevel >= 0 && nMsgLogLevel <= 2) ? QLatin1String(kLevels[nMsgLogLevel]) : QString();
    m_pList->insertItem(0, QStringLiteral("[%1] %2: %3").arg(strLevel, strSource, strMsg));
}
