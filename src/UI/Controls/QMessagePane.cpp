/*
 * Builds the shared parts of a message dialog and later fills or resizes them. The New functions
 * allocate without throwing and return null on failure, so a caller must test each result before
 * passing it on. Widgets belong to the parent they are given, while the layouts come back without
 * one and must be installed by the caller. SetTexts and ShowDetails then work on the finished
 * parts.
 */
#include "QMessagePane.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <new>

namespace QMessagePane {

QLabel* NewText(QWidget* pParent, const QString& strSheet)
{
    QLabel* pLabel = new (std::nothrow) QLabel(pParent);
    if (!pLabel)
        return nullptr;
    // Qt's default automatic format would turn a message such as "<b>x</b>" into bold text.
    pLabel->setTextFormat(Qt::PlainText);
    if (!strSheet.isEmpty())
        pLabel->setStyleSheet(strSheet);
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

QWidget* NewButtonBar(QWidget* pParent)
{
    QWidget* pBar = new (std::nothrow) QWidget(pParent);
    if (!pBar)
        return nullptr;
    pBar->setFixedHeight(42);
    QPalette pal = pBar->palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(244, 244, 244));
    pBar->setPalette(pal);
    // A plain child widget does not paint its own background, so without this the palette colour
    // would not show.
    pBar->setAutoFillBackground(true);
    return pBar;
}

QString IconPath(int nType)
{
    switch (nType) {
    case 0:
        return QStringLiteral(":/JAS/Resources/Hint/figure.png");
    case 1:
        return QStringLiteral(":/JAS/Resources/Hint/error.png");
    case 2:
        return QStringLiteral(":/JAS/Resources/Hint/warning.png");
    default:
        return QString();
    }
}

QFrame* NewDetailsLine(QWidget* pParent)
{
    QFrame* pLine = new (std::nothrow) QFrame(pParent);
    if (!pLine)
        return nullptr;
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pLine->hide();
    return pLine;
}

QTextEdit* NewDetailsText(QWidget* pParent)
{
    QTextEdit* pText = new (std::nothrow) QTextEdit(pParent);
    if (!pText)
        return nullptr;
    pText->setAcceptRichText(false);
    pText->hide();
    return pText;
}

QHBoxLayout* NewIconRow(QWidget* pIcon, QWidget* pText, int nLead, int nGap)
{
    QHBoxLayout* pRow = new (std::nothrow) QHBoxLayout;
    if (!pRow)
        return nullptr;
    if (nLead > 0)
        pRow->addSpacing(nLead);
    pRow->addWidget(pIcon);
    if (nGap > 0)
        pRow->addSpacing(nGap);
    pRow->addWidget(pText);
    return pRow;
}

QHBoxLayout* NewButtonRow(QWidget* pFirst, QWidget* pSecond, int nGap)
{
    QHBoxLayout* pRow = new (std::nothrow) QHBoxLayout;
    if (!pRow)
        return nullptr;
    // The stretch takes the free width and pushes the buttons right; without pSecond the gap is
    // left out too.
    pRow->addStretch();
    pRow->addWidget(pFirst);
    if (pSecond) {
        if (nGap > 0)
            pRow->addSpacing(nGap);
        pRow->addWidget(pSecond);
    }
    return pRow;
}

QVBoxLayout* NewColumn(std::initializer_list<QWidget*> widgets)
{
    QVBoxLayout* pColumn = new (std::nothrow) QVBoxLayout;
    if (!pColumn)
        return nullptr;
    pColumn->setContentsMargins(0, 0, 0, 0);
    pColumn->setSpacing(0);
    for (QWidget* pWidget : widgets)
        pColumn->addWidget(pWidget);
    return pColumn;
}

bool SetTexts(QDialog* pDlg, QLabel* pText, QTextEdit* pDetails, const QString& strText,
              const QString& strDetails, const QString& strTitle)
{
    // Tested before anything changes, so a failed call leaves the old texts and title in place.
    if (!pText || !pDetails)
        return false;
    pText->setText(strText);
    pDetails->setPlainText(strDetails);
    pDlg->setWindowTitle(strTitle);
    return true;
}

// Only pLine may be null here; the other pointers are used unchecked.
void ShowDetails(QDialog* pDlg, bool bShow, QFrame* pLine, QTextEdit* pDetails, QPushButton* pBtn,
                 const QString& strBtnText, int nWidth, int nHeight)
{
    if (pLine)
        pLine->setVisible(bShow);
    pDetails->setVisible(bShow);
    pBtn->setText(strBtnText);
    // Sets minimum and maximum alike, replacing the previous fixed size.
    pDlg->setFixedSize(nWidth, nHeight);
}

} // namespace QMessagePane
