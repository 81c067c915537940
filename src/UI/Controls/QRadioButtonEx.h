/*
 * Declares a radio button with image indicators and, in the main edition, a text look chosen at
 * construction.
 */
#pragma once

#include <QRadioButton>

enum QRADIO_STYLE
{
    QRADIO_STYLE_DARK = 0,       // text #333333
    QRADIO_STYLE_GRAY = 1,       // text #666666
    QRADIO_STYLE_GRAY_BOLD = 2,  // text #666666, bold
};

// Styled radio button with image indicators.
class QRadioButtonEx : public QRadioButton
{
    Q_OBJECT
public:
#ifdef JAS_EDITION_MAIN
    QRadioButtonEx(const QString& strText, QWidget* parent = nullptr);
    explicit QRadioButtonEx(QWidget* parent = nullptr, QRADIO_STYLE eStyle = QRADIO_STYLE_DARK);
#else
    explicit QRadioButtonEx(QWidget* parent = nullptr);
#endif
    ~QRadioButtonEx() override;

private:
    // nStyle is a plain int so that -1, outside the enum, can mean no text rule.
    void InitStyle(QWidget* parent, int nStyle);
};
