// The modal "Features" dialog: a category list beside a stack of task pages.
// It binds the feature manager to the camera it is shown for; each page then
// reaches the camera through the manager.
#ifndef QCLASSIFIEDFEATURESWIDGET_H
#define QCLASSIFIEDFEATURESWIDGET_H

#include "QDialogEx.h"

class QEmbeddedWidget;
class QHBoxLayout;
class QHDRWidget;
class QImageDisplayWidget;
class QInfoShowWidget;
class QListWidget;
class QListWidgetItem;
class QLUTWidget;
class QROISettingWidget;
class QStackedWidget;
class QTriggerWidget;

class QClassifiedFeaturesWidget : public QDialogEx
{
    Q_OBJECT

public:
    enum { RowCount = 7 };

    QClassifiedFeaturesWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    // Waits for the pages' workers: their destructors join them.
    ~QClassifiedFeaturesWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitListWidget();
    bool InitSlots();
    bool InitLayout();
    void SetCurCamera(long lCameraID);
    void UpdateCurrentPage();
    void RefreshWidgetInfo();

    QListWidget* ListWidget() const { return m_pList; }
    QStackedWidget* Stack() const { return m_pStack; }
    QImageDisplayWidget* ImageDisplayPage() const { return m_pImageDisplay; }
    QROISettingWidget* ROIPage() const { return m_pROI; }
    QTriggerWidget* TriggerPage() const { return m_pTrigger; }
    QHDRWidget* HDRPage() const { return m_pHDR; }
    QLUTWidget* LUTPage() const { return m_pLUT; }
    QEmbeddedWidget* EmbeddedPage() const { return m_pEmbedded; }
    QInfoShowWidget* InfoPage() const { return m_pInfo; }

signals:
    void SigClosedWidget();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void ListRowChanged(int nIndex);
    void EnableList(bool bEnable);

private:
    QHBoxLayout* m_pLayout = nullptr;
    QListWidget* m_pList = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QListWidgetItem* m_pItems[RowCount] = {};
    QImageDisplayWidget* m_pImageDisplay = nullptr;
    QROISettingWidget* m_pROI = nullptr;
    QTriggerWidget* m_pTrigger = nullptr;
    QHDRWidget* m_pHDR = nullptr;
    QLUTWidget* m_pLUT = nullptr;
    QEmbeddedWidget* m_pEmbedded = nullptr;
    QInfoShowWidget* m_pInfo = nullptr;
    int m_nLastRow = 0;
};

#endif
