#pragma once

#include <QDialog>

class QHBoxLayout;
class QKeyEvent;
class QLayout;
class QVBoxLayout;

// The frame both frameless bases draw around their content, QDialogEx for
// the dialogs and message boxes and QMainWindowEx for the programs' windows:
// a title row on top, the content tile between one-pixel side lines, then an
// optional bottom row and an optional one-pixel bottom line. The caller's
// layout goes into the content tile. Escape never closes a framed window.
class QFramedDialog : public QDialog
{
    Q_OBJECT
public:
    ~QFramedDialog() override;

    // Puts pLayout into the content tile; nothing for a null layout or a
    // frame that was not built.
    void SetLayoutEx(QLayout* pLayout);

public slots:
    void keyPressEvent(QKeyEvent* pEvent) override;

protected:
    QFramedDialog();

    // The content tile named pszMid, expanding, between the side lines named
    // pszLeft and pszRight, each drawn by its own style sheet; false when
    // one cannot be made.
    bool CreateContent(const char* pszLeft, const QString& strLeftSheet, const char* pszMid,
                       const QString& strMidSheet, const char* pszRight, const QString& strRightSheet);
    // Stacks the frame as the window's layout: the title row of the three
    // widgets, the content row, pBottomRow when not null and the bottom line
    // when there is one; false when it cannot be made.
    bool StackFrame(QWidget* pTitleLeft, QWidget* pTitle, QWidget* pTitleRight, QHBoxLayout* pBottomRow);

    QWidget* m_pContentLeft = nullptr;
    QWidget* m_pContentMid = nullptr;
    QWidget* m_pContentRight = nullptr;
    QWidget* m_pBottomLine = nullptr;
    QHBoxLayout* m_pTitleRow = nullptr;
    QHBoxLayout* m_pContentRow = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    bool m_bUbuntu = false;
};
