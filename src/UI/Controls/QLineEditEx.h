#pragma once

#include <QLineEdit>

// Styled line edit that reports Enter and focus loss with its text. In the
// main program the first click after each focus gain selects the whole text.
class QLineEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit QLineEditEx(QWidget* parent = nullptr);
    QLineEditEx(const QString& strText, QWidget* parent = nullptr);
    ~QLineEditEx() override;

#ifdef JAS_EDITION_MAIN
    void InitFont();
#endif

signals:
    void SigEnterKeyPress(QString strText);
    void SigFocusOutEvent(QString strText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
#ifdef JAS_EDITION_MAIN
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
#endif

private:
    void InitStyle();

#ifdef JAS_EDITION_MAIN
    bool m_bFirstClick = false;
#endif
};
