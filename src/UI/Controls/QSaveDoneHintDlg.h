#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

// Toast shown after images are saved: a dark translucent strip with an
// icon, the message and a "View" link to the saved file or folder. It
// accepts itself 2000 ms after its message was last set.
class QSaveDoneHintDlg : public QDialog
{
    Q_OBJECT
public:
    QSaveDoneHintDlg(QWidget* parent, QString strMsg, QString strPath);
    ~QSaveDoneHintDlg() override;

    void SetMsgText(QString strMsg, QString strPath);
    void SetIcon(QPixmap pixmap);

public slots:
    void OnTimerOut();
    void OnLinkBtn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    void Release();

    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pMsgLabel = nullptr;
    QPushButton* m_pViewBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QTimer* m_pTimer = nullptr;
    QString m_strPath;
};
