#pragma once

#include <QSlider>

// Styled slider; reports the end of every mouse interaction with
// SigSaveParam so that its owner can commit the value.
class QSliderEx : public QSlider
{
    Q_OBJECT
public:
    explicit QSliderEx(QWidget* parent = nullptr);
    QSliderEx(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~QSliderEx() override;

signals:
    void SigSaveParam();

protected:
    void mouseReleaseEvent(QMouseEvent* ev) override;

private:
    void InitStyle();
};
