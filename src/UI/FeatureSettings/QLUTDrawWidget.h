// The look-up table's curve editor: a 320 x 320 plot of the output value
// over the LUT index, shaped as a fold line through five points, a smooth
// line through three points, or drawn freely. It knows nothing of the
// camera; the page hands it 320 points and reads 320 points back.
#ifndef QLUTDRAWWIDGET_H
#define QLUTDRAWWIDGET_H

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

class QPainter;

struct Point2D
{
    double x = 0.0;
    double y = 0.0;
};

class QLUTDrawWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPointCount = 320;

    explicit QLUTDrawWidget(QWidget* parent = nullptr);
    ~QLUTDrawWidget() override;

    bool InitWidget();
    // Takes the camera's curve; a vector of other than 320 points is refused
    // (false) and changes nothing.
    bool SetLUTInfo(int nIndexMax, int nValueMax, QVector<QPoint> points, int nStyle);
    void SetDrawLineChanged(int nStyle);
    void ClearDraw();
    void GetSettinngPoints(QVector<QPoint>& points);
    void RefreshWidgetInfo();

    // Plot coordinates of a widget position (x = px - 40, y = 360 - py).
    static void ChangeToLogcalPoint(QPoint& pt);
    static void ComputeBezier(Point2D* pCtrl, int nCtrl, Point2D* pOut, int nOut);
    static Point2D PointOnSquareBezier(Point2D* pCtrl, double t);

    // One number or title beside the plot, drawn from its baseline start.
    struct AxisLabel
    {
        QString strText;
        QPoint baseline;
    };
    // The font of the axis labels.
    static QFont LabelFont();
    // Where the axis numbers and titles go for these maxima and titles in
    // the label font's metrics.
    static QVector<AxisLabel> AxisLabels(int nIndexMax, int nValueMax, const QString& strInput,
                                         const QString& strOutput, const QFontMetrics& fm);

    int LineStyle() const { return m_nLineStyle; }
    QVector<QPoint> FoldPoints() const { return m_foldPoints; }
    QVector<QPoint> SmoothPoints() const { return m_smoothPoints; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void InitBackground(QPainter* pPainter);
    void DrawFoldLine(QPainter* pPainter);
    void DrawSmoothLine(QPainter* pPainter);
    void DrawFreeLine(QPainter* pPainter);
    void DrawPointsLine(QPainter* pPainter);
    void GetFreePoints();
    void GetFlodLineVector();
    void GetSmoothLineVector();
    void ClearFreePoints();
    void GetSettingFoldPoints(QVector<QPoint>& points);
    void GetSettingSmoothPoints(QVector<QPoint>& points);
    void GetSettingFreePoints(QVector<QPoint>& points);
    bool IsFlodPointSelected(QPoint pt, int& nIndex);
    bool IsSmoothPointSelected(QPoint pt, int& nIndex);
    bool CheckPointInArea(QPoint pt);
    bool CheckPointInVArea(QPoint pt, QPoint held);
    bool CheckFlodPointUsable(QPoint pt, int nIndex);
    bool CheckSmoothPointUsable(QPoint pt, int nIndex);
    void ChangeFoldPoint(QPoint pt, int nIndex);
    void ChangeSmoothPoint(QPoint pt, int nIndex);
    void ChangedFreePoint(QPoint pt);

    int m_nIndexMax = 1023;
    int m_nValueMax = 4096;
    float m_fxScale = 0.0f;
    float m_fyScale = 0.0f;
    int m_nLineStyle = 0;
    QPainter* m_pPainter = nullptr;
    bool m_bShowGuide = false;
    int m_nHeldIndex = 0;
    QVector<QPoint> m_sourcePoints;
    QPoint* m_pFreePoints = nullptr;
    QVector<QPoint> m_foldPoints;
    QVector<QPoint> m_smoothPoints;
    bool m_bPressed = false;
    QPoint m_heldPoint;
};

#endif
