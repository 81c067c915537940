#pragma once

#include "QFramedDialog.h"

#include <QLabel>
#include <QPoint>

class QHBoxLayout;
class QImageButton;
class QLabel;
class QPushButtonEx;
class QPushButtonExColor;

// Base of the framed dialogs: a frameless QDialog that draws its own title
// row (title and close button), side lines and a bottom row whose look is
// chosen at construction (0 line, 1 dark bar, 2 light bar with OK and
// Cancel). Dragged by its title row; Escape never closes it (QFramedDialog).
class QDialogEx : public QFramedDialog
{
    Q_OBJECT
public:
    QDialogEx(int nBottomStyle, QWidget* parent = nullptr);
    ~QDialogEx() override;

    // Puts one space in front of strTitle (the caller's string changes too),
    // shows it in the title row and makes it the window title.
    void SetTitleText(QString& strTitle);
#ifdef JAS_EDITION_MAIN
    QPushButtonExColor* GetOKBtn();
#endif
    int exec(bool bApplicationModal);
    using QDialog::exec;

    // Whether construction built every part (a bottom style outside 0 to 2
    // has no bottom row and fails the layout step).
    bool IsBuilt() const { return m_bBuilt; }

signals:
    void SigMoveDialog(QPoint qPos);

public slots:
    void OnClickedClose();
    void OnPressedClose(int iButtonIndex);
#ifdef JAS_EDITION_MAIN
    void OnBtnCancel();
#endif

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* TitleMiddle() const { return m_pTitleMid; }
    QImageButton* CloseButton() const { return m_pCloseBtn; }

private:
    bool IsUbuntuSystem();
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
    bool ConnectSlot();
    void SetActivateDialg();
    void SetDeactivateDilog();
    void RefreshWidgetInfo();

    QPoint m_ptPress;
    bool m_bDrag = false;
    int m_nBottomStyle = 0;
    bool m_bTitleColor = true;
#ifdef JAS_EDITION_MAIN
    QPushButtonExColor* m_pOKBtn = nullptr;
    QPushButtonEx* m_pCancelBtn = nullptr;
#endif
    QLabel* m_pTitleLeft = nullptr;
    QLabel* m_pTitleMid = nullptr;
    QLabel* m_pTitleRight = nullptr;
    QWidget* m_pBottomLeft = nullptr;
    QWidget* m_pBottomMid = nullptr;
    QWidget* m_pBottomRight = nullptr;
    QImageButton* m_pCloseBtn = nullptr;
#ifdef JAS_EDITION_MAIN
    QHBoxLayout* m_pBtnLayout = nullptr;
#endif
    QHBoxLayout* m_pTitleLayout = nullptr;
    QHBoxLayout* m_pBottomRow = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    bool m_bBuilt = false;
};
