// The "Lookup Table" page: whether the camera's LUT is on, which table, the
// 320-point curve in one of three line styles, loading it from and applying
// it to the camera through the LUT worker, and the curve file.
#ifndef QLUTWIDGET_H
#define QLUTWIDGET_H

#include <QPoint>
#include <QVector>
#include <QWidget>

class QComboBoxEx;
class QGroupBoxEx;
class QLUTDrawWidget;
class QLUTThread;
class QPropertyComboBox;
class QPushButtonEx;
class QPushButtonExColor;

class QLUTWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QLUTWidget(QWidget* parent = nullptr);
    ~QLUTWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void UpdateFeatures();
    void InitCommBox();
    void DisconnectSlots();
    void Release();
    void RefreshWidgetInfo();

    // The curve file: two lines per point (x, then y), CR LF line ends.
    static QByteArray FormatCurveFile(const QVector<QPoint>& points);
    // Reads a curve file's text; false for anything but exactly 320 pairs of
    // integers in 0..320.
    static bool ParseCurveFile(const QByteArray& data, QVector<QPoint>& points);
    bool ExportToFile(const QString& strPath);
    bool ImportFromFile(const QString& strPath);

    // For tests and screenshots.
    QLUTThread* Worker() const { return m_pThread; }
    QLUTDrawWidget* Plot() const { return m_pDraw; }
    QGroupBoxEx* EnableGroup() const { return m_pEnableGroup; }
    QPropertyComboBox* SelectorBox() const { return m_pSelector; }
    QComboBoxEx* LineStyleBox() const { return m_pLineStyle; }
    QPushButtonEx* LoadButton() const { return m_pLoad; }
    QPushButtonEx* ApplyButton() const { return m_pApply; }
    int IndexMax() const { return m_nIndexMax; }
    int ValueMax() const { return m_nValueMax; }

signals:
    void SigEnableList(bool bEnable);

protected:
    void changeEvent(QEvent* event) override;

public slots:
    void LoadFromCamera();
    void SetToCamera();
    void SaveToFile();
    void LoadFromFile();

private slots:
    void EnabledGroup(bool bEnable, bool bCheck);
    void UpdateLutInfo(int nIndexMax, int nValueMax, float fxRate, float fyRate);
    void OnFinshLoadFromCamera();
    void OnFinishSetToCamera();
    bool SetLutEnable(bool bFlage);
    bool SetLutSelector(QString strNode, int nValue, QPropertyComboBox* pCommbox);
    void OnClearDraw();
    void LineStyleChanged(int nIndex);

private:
    void StartJob(int nType);
    // A curve file's path chosen in a file dialog; empty when cancelled or
    // when the page was deleted while the dialog was open.
    QString AskFileName(bool bSave, const QString& strCaption, const QString& strFilter);
    void SetCameraButtonsEnabled(bool bEnable);

    QGroupBoxEx* m_pEnableGroup = nullptr;
    QGroupBoxEx* m_pOptionGroup = nullptr;
    QPropertyComboBox* m_pSelector = nullptr;
    QGroupBoxEx* m_pCameraGroup = nullptr;
    QPushButtonEx* m_pLoad = nullptr;
    QPushButtonEx* m_pApply = nullptr;
    QGroupBoxEx* m_pStyleGroup = nullptr;
    QComboBoxEx* m_pLineStyle = nullptr;
    QGroupBoxEx* m_pFileGroup = nullptr;
    QPushButtonEx* m_pImport = nullptr;
    QPushButtonEx* m_pExport = nullptr;
    QLUTDrawWidget* m_pDraw = nullptr;
    QPushButtonExColor* m_pClear = nullptr;

    QVector<QPoint> m_cameraCurve;
    int m_nIndexMax = 20;
    int m_nValueMax = 20;
    int m_nLineStyle = 0;
    float m_fxScale = 1.0f;
    float m_fyScale = 1.0f;
    QLUTThread* m_pThread = nullptr;
};

#endif
