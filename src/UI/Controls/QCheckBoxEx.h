#pragma once

#include <QCheckBox>

// Styled check box that reports its caller-given index with every toggle.
class QCheckBoxEx : public QCheckBox
{
    Q_OBJECT
public:
    explicit QCheckBoxEx(QWidget* parent = nullptr);
    QCheckBoxEx(const QString& strText, QWidget* parent = nullptr);
    ~QCheckBoxEx() override;

    void SetIndex(int nIndex);

signals:
    void Toggled(int iIndex, bool bChecked);

private slots:
    void OnToggled(bool bChecked);

private:
    void InitStyle(QWidget* parent);

    int m_nIndex = -1;
};
