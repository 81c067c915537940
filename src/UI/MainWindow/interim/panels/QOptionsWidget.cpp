/*
 * Sets up the options dialog and, on OK, has the settings store write both of its files before the
 * dialog is accepted.
 */
#include "QOptionsWidget.h"

#include "QLocalCfg.h"
#include "QPushButtonExColor.h"

QOptionsWidget::QOptionsWidget(QWidget* parent, int nStyle)
    : QDialogEx(nStyle, parent)
{
}

bool QOptionsWidget::InitWidget(bool, long, bool, int)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    resize(480, 360);
    // Fails when the dialog has no OK button.
    return GetOKBtn() && connect(GetOKBtn(), &QPushButton::clicked, this, &QOptionsWidget::OnBtnOK);
}

void QOptionsWidget::OnBtnOK()
{
    if (QLocalCfg* pCfg = QLocalCfg::Instance()) {
        pCfg->SaveDataToIniFile();
        pCfg->SaveLangDataToIniFile();
    }
    accept();
}
