#pragma once

#include <QPushButton>

// A push button that reports a caller-given index (0 until set) with every
// click: what the styled buttons QPushButtonEx and QPushButtonExColor share.
// They give it their looks and then their parent.
class QIndexPushButton : public QPushButton
{
    Q_OBJECT
public:
    ~QIndexPushButton() override;

    void SetIndex(int nIndex);

signals:
    void SigOnClickedButton(int nIndex);

private slots:
    void OnClickedBtn();

protected:
    // Made without a parent; a null icon leaves the button without one.
    QIndexPushButton(const QIcon& icon, const QString& strText);

private:
    int m_nIndex = 0;
};
