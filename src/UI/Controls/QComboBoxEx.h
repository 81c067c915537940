#pragma once

#include <QComboBox>
#include <QVariant>

enum COMBOBOX_STYLE
{
    COMBOBOX_STYLE_DARK = 0,   // text #333333
    COMBOBOX_STYLE_GRAY = 1,   // text #666666
};

// Styled combo box of fixed height that ignores the mouse wheel.
class QComboBoxEx : public QComboBox
{
    Q_OBJECT
public:
    explicit QComboBoxEx(QWidget* parent = nullptr, COMBOBOX_STYLE eStyle = COMBOBOX_STYLE_DARK);
    ~QComboBoxEx() override;

    // Makes the first item whose user data equals vData current; no change
    // when none does.
    void SetCurrentIndexByData(QVariant vData);

protected:
    void wheelEvent(QWheelEvent* e) override;
};
