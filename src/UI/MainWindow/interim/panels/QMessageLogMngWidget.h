// Stand-in message log: one line per entry, newest on top.
#ifndef QMESSAGELOGMNGWIDGET_H
#define QMESSAGELOGMNGWIDGET_H

#include <QWidget>

class QListWidget;

class QMessageLogMngWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QMessageLogMngWidget(QWidget* parent);

public slots:
    void InsertMsgLog(int nMsgLogLevel, QString strSource, QString strMsg);

private:
    QListWidget* m_pList = nullptr;
};

#endif
