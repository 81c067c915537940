#pragma once

#include <QPushButton>

// Styled secondary push button that reports its caller-given index.
class QPushButtonEx : public QPushButton
{
    Q_OBJECT
public:
    explicit QPushButtonEx(QWidget* parent = nullptr);
    QPushButtonEx(const QString& strText, QWidget* parent = nullptr);
    QPushButtonEx(const QIcon& icon, const QString& strText, QWidget* parent = nullptr);
    ~QPushButtonEx() override;

    void SetIndex(int nIndex);
#ifdef JAS_EDITION_MAIN
    void InitFont();
#endif

signals:
    void SigOnClickedButton(int nIndex);

private slots:
    void OnClickedBtn();

private:
    void InitStyle(QWidget* parent);

    int m_nIndex = 0;
};
