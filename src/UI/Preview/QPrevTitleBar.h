// The strip above the live video: the rendered camera's name on the left
// and, while a recording or capture runs, a blinking red dot with the
// elapsed recording time or "Capturing..." on the right.
//
// Threads: GUI thread only.
#ifndef QPREVTITLEBAR_H
#define QPREVTITLEBAR_H

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

class QPrevTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit QPrevTitleBar(QWidget* parent);
    ~QPrevTitleBar() override;

    void SetPrevTitle(QString const& strTitle);
    void SetRecordVisible(bool bVisible);
    // bRecord: raw recording (true) or image capture (false); bOn: active.
    void SetRecordState(bool bRecord, bool bOn);

    // For the container and tests.
    QLabel* TitleLabel() const { return m_pTitleLabel; }
    QLabel* DotLabel() const { return m_pDotLabel; }
    QLabel* TimeLabel() const { return m_pTimeLabel; }
    bool IsDotShown() const { return m_bDotShown; }

private slots:
    void OnTimerOut();
    void OnImgTimerOut();

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release();
    void ShowTime();

    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pDotLabel = nullptr;
    QLabel* m_pTimeLabel = nullptr;
    QHBoxLayout* m_pHLayout = nullptr;
    QVBoxLayout* m_pVLayout = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_nHours = 0;
    int m_nMinutes = 0;
    int m_nSeconds = 0;
    QTimer* m_pImgTimer = nullptr;
    bool m_bDotShown = true;
};

#endif
