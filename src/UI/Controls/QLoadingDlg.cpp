/*
 * Makes a frameless dialog whose paint handler is empty, so the dialog draws nothing of its own.
 */
#include "QLoadingDlg.h"

QLoadingDlg::QLoadingDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowOpacity(1.0);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    InitWidget();
}

QLoadingDlg::~QLoadingDlg() = default;

bool QLoadingDlg::InitWidget()
{
    return true;
}

void QLoadingDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
}
