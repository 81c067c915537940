#pragma once

#include <QSpinBox>

// Styled spin box of fixed height; reports the end of every mouse
// interaction with SigSaveParam.
class QSpinBoxEx : public QSpinBox
{
    Q_OBJECT
public:
    explicit QSpinBoxEx(QWidget* parent = nullptr);
    ~QSpinBoxEx() override;

signals:
    void SigSaveParam();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
