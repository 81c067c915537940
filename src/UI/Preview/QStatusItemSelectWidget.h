// The popup list in which the user picks the status items that the preview's
// status bar shows: thirteen item boxes and "All". The choice is kept as a
// bit mask in the settings store (View/StatusShowFlage), where bit 3 stands
// for the resolution item and bit 4 for the bandwidth item; the default 79
// picks line rate, acquisition rate, image number, resolution and packets
// lost. Every click is reported by SigItemToggled.
//
// Threads: GUI thread only.
#ifndef QSTATUSITEMSELECTWIDGET_H
#define QSTATUSITEMSELECTWIDGET_H

#include <QWidget>

class QButtonGroup;
class QCheckBoxEx;
class QEvent;
class QVBoxLayout;

class QStatusItemSelectWidget : public QWidget
{
    Q_OBJECT
public:
    enum { ItemCount = 13, ItemAll = 13, BoxCount = 14 };

    explicit QStatusItemSelectWidget(QWidget* parent);
    ~QStatusItemSelectWidget() override;

    bool IsItemChecked(int nIndex) const;
    void SetLineCamera(bool bLineCamera);
    void UpdateCheckState();
    void LoadFromXmlFile();
    void SaveToXmlFile();
    void RefreshWidgetInfo();

    // The mask bit of an item (bits 3 and 4 are crossed), -1 for "All".
    static int MaskBit(int nIndex);
    QCheckBoxEx* Box(int nIndex) const;

signals:
    void SigItemToggled(int nIndex, bool bChecked);

public slots:
    void OnBtnClicked(int nBtnIndex);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release();
    bool HasAllBoxes() const;

    QCheckBoxEx* m_pBoxes[BoxCount] = {};
    QWidget* m_pPanel = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    QVBoxLayout* m_pPanelLayout = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    int m_nMask = 0;
    bool m_bLineCamera = false;
    bool m_bAll = false;
};

#endif
