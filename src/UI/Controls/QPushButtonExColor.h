#pragma once

#include <QPushButton>

// Styled primary push button (white text on the accent images) that
// reports its caller-given index.
class QPushButtonExColor : public QPushButton
{
    Q_OBJECT
public:
    explicit QPushButtonExColor(QWidget* parent = nullptr);
    QPushButtonExColor(const QString& strText, QWidget* parent = nullptr);
    QPushButtonExColor(const QIcon& icon, const QString& strText, QWidget* parent = nullptr);
    ~QPushButtonExColor() override;

    void SetIndex(int nIndex);
#ifdef JAS_EDITION_MAIN
    void InitFont();
#endif

    // The primary look's rules written for the given object name (the
    // message dialog gives its close button this look).
    static QString PrimaryStyleSheet(const QString& strObjectName);

signals:
    void SigOnClickedButton(int nIndex);

private slots:
    void OnClickedBtn();

private:
    void InitStyle(QWidget* parent);

    int m_nIndex = 0;
};
