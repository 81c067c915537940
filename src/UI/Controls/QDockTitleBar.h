#pragma once

#include <QWidget>

class QHBoxLayout;
class QImageButton;
class QLabel;

// Title bar installed on the docks: a title, a small close button, and
// press zones that decide between closing, nothing, and dragging the dock.
class QDockTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit QDockTitleBar(QWidget* parent);
    ~QDockTitleBar() override;

    void SetTitle(QString strTitle);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

public slots:
    void OnBtnClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool IsVerticalBar() const;

    QImageButton* m_pCloseBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QLabel* m_pTitleLabel = nullptr;
};
