// The AOI tab of the "Image Display" page: the area the camera's auto
// functions measure, drawn in a picture of the sensor and typed into four
// controls (width, height, offset X and Y) that follow each other, with the
// area selector and its two usage boxes. Shows what the page's reader
// reports and writes each user change at once through the feature manager.
//
// Threads: GUI thread only.
#ifndef QIMAGEDISPLAYAOIPAGE_H
#define QIMAGEDISPLAYAOIPAGE_H

#include <QWidget>

class QCheckBoxEx;
class QGroupBoxEx;
class QLabel;
class QPropertyComboBox;
class QSliderSpinCtrl;
class ZORCustomDrawRect;

class QImageDisplayAOIPage : public QWidget
{
    Q_OBJECT

public:
    // Builds the controls and their layout; throws std::bad_alloc when out
    // of memory.
    explicit QImageDisplayAOIPage(QWidget* parent = nullptr);
    // Connects the controls to their writes.
    bool InitSignals();

    ZORCustomDrawRect* Editor() const { return m_pDrawRect; }
    QPropertyComboBox* Selector() const { return m_pSelector; }
    QSliderSpinCtrl* WidthCtrl() const { return m_pWidth; }
    QSliderSpinCtrl* HeightCtrl() const { return m_pHeight; }
    QSliderSpinCtrl* OffsetXCtrl() const { return m_pOffsetX; }
    QSliderSpinCtrl* OffsetYCtrl() const { return m_pOffsetY; }

    // Shows or hides every control of the tab.
    void SetControlsVisible(bool bVisible);
    // A line-scan camera (nScan 1) has no vertical offset to set; an area
    // camera (0) has. Other values leave the control as it is.
    void FollowScanType(int nScan);
    // Clears the drawn area until the next read shows one.
    void ClearEditor();
    void RefreshTexts();

signals:
    // A write the reader has to follow with a new read of the area; the
    // page's changes are then marked dirty or clean as bDirty says.
    void SigReadAgain(bool bDirty);

public slots:
    // What the reader reports; nothing shown here is written back.
    void UpdateAOIUsageIntensity(int nValue);
    void UpdateAOIUsageWB(int nValue);
    void SetAOIUsageIntensityVisiable(bool bVisible);
    void SetAOIUsageWBVisiable(bool bVisible);
    void EnabledAOIUsageIntensity(bool bEnable);
    void EnabledAOIUsageWB(bool bEnable);
    void UpdateAOIWidth(int nValue, int nValueMax, int nValueMin, int nInc);
    void UpdateAOIHeight(int nValue, int nValueMax, int nValueMin, int nInc);
    void UpdateAOIOffsetX(int nValue, int nValueMax, int nValueMin, int nInc);
    void UpdateAOIOffsetY(int nValue, int nValueMax, int nValueMin, int nInc);
    // The sensor's size: the largest area the editor offers.
    void GetAOIMaxWidthHeight(int nMaxWidth, int nMaxHeight);

private slots:
    void SetAOISelector(QString strNode, int nSelect, QPropertyComboBox* pCommbox);
    void SetAOIUsageIntensity(int nValue);
    void SetAOIUsageWB(int nValue);
    // A user change of one of the four controls.
    void SetAOIWitdh(float fValue);
    void SetAOIHeight(float fValue);
    void SetAOIOffsetX(float fValue);
    void SetAOIOffsetY(float fValue);
    // The user drew an area in the editor.
    void OnSigDirectDiff();

private:
    void InitLayout();
    // Sets a control from a read, muted, and lets its partner's maximum and
    // the editor follow without writing anything.
    void ShowValue(QSliderSpinCtrl* pCtrl, int& nKeep, int nValue, int nMax, int nMin, int nInc);
    void FollowValue(QSliderSpinCtrl* pCtrl, int nValue);
    // What the four write slots share.
    void WriteValue(QSliderSpinCtrl* pCtrl, int& nKeep, const char* pNode, float fValue);

    ZORCustomDrawRect* m_pDrawRect = nullptr;
    QLabel* m_pOptionLabel = nullptr;
    QPropertyComboBox* m_pSelector = nullptr;
    QCheckBoxEx* m_pUsageIntensity = nullptr;
    QCheckBoxEx* m_pUsageWB = nullptr;
    QGroupBoxEx* m_pSizeGroup = nullptr;
    QLabel* m_pWidthLabel = nullptr;
    QLabel* m_pHeightLabel = nullptr;
    QLabel* m_pOffsetXLabel = nullptr;
    QLabel* m_pOffsetYLabel = nullptr;
    QSliderSpinCtrl* m_pWidth = nullptr;
    QSliderSpinCtrl* m_pHeight = nullptr;
    QSliderSpinCtrl* m_pOffsetX = nullptr;
    QSliderSpinCtrl* m_pOffsetY = nullptr;

    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

#endif
