#pragma once

#include "QPushButtonEx.h"

// Styled push button bound to a command node; each click is reported with
// the node name.
class QPropertyPushButton : public QPushButtonEx
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when its own click handler cannot be connected.
    explicit QPropertyPushButton(QWidget* parent = nullptr);
    ~QPropertyPushButton() override;

    void SetNodeName(QString strNodeName);

signals:
    void SigBtnClicked(QString strNodeName, QPropertyPushButton* pBtn);

public slots:
    void OnBtnClicked();

private:
    QString m_strNodeName;
};
