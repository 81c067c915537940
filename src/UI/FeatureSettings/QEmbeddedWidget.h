// The "Embedded Information" page: which items of per-frame information the
// camera embeds, as one bit mask in FrameSpecInfo_Reg. Boxes of items the
// camera does not offer are hidden; every click writes the whole mask.
#ifndef QEMBEDDEDWIDGET_H
#define QEMBEDDEDWIDGET_H

#include <QWidget>

class QButtonGroup;
class QCheckBoxEx;
class QGridLayout;
class QGroupBoxEx;

class QEmbeddedWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kItemCount = 9; // boxes 0 to 8; box 9 is "All"

    explicit QEmbeddedWidget(QWidget* parent = nullptr);
    ~QEmbeddedWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void UpdateFeatures();
    void RefreshWidgetInfo();

    QCheckBoxEx* Box(int nIndex) const { return m_pBoxes[nIndex]; }
    long long Mask() const { return m_nMask; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    bool OnBtnClicked(int nBtnIndex);

private:
    bool AllCheckedByMask() const;

    QGroupBoxEx* m_pGroup = nullptr;
    QGridLayout* m_pGrid = nullptr;
    QCheckBoxEx* m_pBoxes[kItemCount + 1] = {};
    QButtonGroup* m_pButtonGroup = nullptr;
    long long m_nMask = 0;
};

#endif
