#pragma once

#include <QWidget>

class QGroupBoxEx;
class QHBoxLayout;
class QLabel;
class QSpinBoxEx;
class QVBoxLayout;

// "Buffer" page of the options dialog: the SDK's stream buffer count and
// the frames the save queue holds. Loads from the settings store when
// built; writes back only through SaveCfgInfo.
class QBufferCfg : public QWidget
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when the page cannot be built.
    explicit QBufferCfg(QWidget* parent = nullptr);
    ~QBufferCfg() override;

    bool InitWidget();
    bool Initialize();
    void SaveCfgInfo();
    void RefreshWidgetInfo();
    void Release();

    QSpinBoxEx* StreamSpinBox() const { return m_pStreamSpin; }
    QSpinBoxEx* CaptureSpinBox() const { return m_pCaptureSpin; }

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();

    QGroupBoxEx* m_pStreamGroup = nullptr;
    QLabel* m_pStreamLabel = nullptr;
    QSpinBoxEx* m_pStreamSpin = nullptr;
    QLabel* m_pStreamHint = nullptr;
    QHBoxLayout* m_pStreamRow = nullptr;
    QGroupBoxEx* m_pCaptureGroup = nullptr;
    QLabel* m_pCaptureLabel = nullptr;
    QSpinBoxEx* m_pCaptureSpin = nullptr;
    QLabel* m_pCaptureHint = nullptr;
    QHBoxLayout* m_pCaptureRow = nullptr;
    QVBoxLayout* m_pPageLayout = nullptr;
};
