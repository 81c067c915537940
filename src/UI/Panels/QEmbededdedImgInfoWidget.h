#pragma once

#include "JasDefine.h"

#include <QString>
#include <QWidget>

class QTimer;
class QTreeWidgetEx;
class QTreeWidgetItem;
class QVBoxLayout;

typedef _EMBEDDED_IMAGE_INFO_ EMBEDDED_IMAGE_INFO;

// The dock panel of the information a camera embeds in each frame: one
// caption row and one value row per item. Polls the open camera's last
// decoded record every 100 ms; rows of the items the camera does not offer
// are hidden.
//
// Threads: GUI thread only.
class QEmbededdedImgInfoWidget : public QWidget
{
    Q_OBJECT
public:
    static const int kRowCount = 9;
    static const int kRefreshMs = 100;

    // Throws std::bad_alloc when the panel cannot be built.
    explicit QEmbededdedImgInfoWidget(QWidget* parent = nullptr);
    ~QEmbededdedImgInfoWidget() override;

    bool InitWidget();
    void Release();

    void OnCameraOpen(long lCameraID);
    void OnCameraClose(long lCameraID);
    // Writes the nine value texts from a record and its mask.
    void OnEmbeddedImageInfo(_EMBEDDED_IMAGE_INFO_ stInfo, long lMask);
    // Writes the nine texts shown without information.
    void ResetEmbeddedImageInfo();
    // Shows the rows whose selector index the camera accepts.
    void UpdateAllItemsVisiable();
    int GetEmbeddedSlector();
    bool SetEmbeddedSlector(int nValue);
    void OnStartRefreshTimer();
    void OnCloseRefreshTimer();
    void RefreshWidgetInfo();

    // Value text of one row for a record, as shown when the row's flag is
    // set in the mask; the empty-state text otherwise.
    static QString ValueText(int nRow, const _EMBEDDED_IMAGE_INFO_& stInfo, long lMask);
    static QString EmptyText(int nRow);
    QString CaptionText(int nRow) const;

    QTreeWidgetItem* CaptionItem(int nRow) const;
    QTreeWidgetItem* ValueItem(int nRow) const;
    bool IsRefreshing() const;
    long CameraID() const { return m_lCameraID; }

signals:
    void SigEmbeddedImageInfo(EMBEDDED_IMAGE_INFO stEmbeddedImgInfo, long lEmbeddedImageInfoFlag);

public slots:
    void OnUpdateAllItems();
    void OnEmbeddedTimer();

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    // The selector's value; false when it cannot be read.
    bool ReadEmbeddedSlector(int& nValue);

    QTreeWidgetEx* m_pTree = nullptr;
    QTreeWidgetItem* m_pCaptionItems[kRowCount] = {};
    QTreeWidgetItem* m_pValueItems[kRowCount] = {};
    QVBoxLayout* m_pLayout = nullptr;
    QTimer* m_pTimer = nullptr;
    long m_lCameraID = -1;
};
