#pragma once

#include <QGroupBox>

// Styled group box with an image check indicator (when its owner makes it
// checkable); reports its caller-given index with every toggle.
class QGroupBoxEx : public QGroupBox
{
    Q_OBJECT
public:
    explicit QGroupBoxEx(QWidget* parent = nullptr);
    QGroupBoxEx(const QString& strTitle, QWidget* parent = nullptr);
    ~QGroupBoxEx() override;

    void SetIndex(int nIndex);

signals:
    void Toggled(int iIndex, bool bChecked);

private slots:
    void OnToggled(bool bChecked);

private:
    void InitStyle(QWidget* parent);

    int m_nIndex = -1;
};
