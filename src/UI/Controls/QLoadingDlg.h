#pragma once

#include <QDialog>

// Empty frameless dialog laid over a panel while it is busy.
class QLoadingDlg : public QDialog
{
    Q_OBJECT
public:
    explicit QLoadingDlg(QWidget* parent = nullptr);
    ~QLoadingDlg() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool InitWidget();
};
