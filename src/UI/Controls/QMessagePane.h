#pragma once

#include <QString>

#include <initializer_list>

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// The pieces every message dialog (QMessageBoxDlg in each program,
// QShowMessageDlg) builds the same way: the message text, the light button
// strip, the hint icon by message type and the expandable details pane. The
// dialogs keep their own sizes, layouts and translated button texts.
namespace QMessagePane {

// Plain-text (messages can carry device and SDK texts: shown as they are),
// centred label; strSheet styles it when not empty. Null when it cannot be
// made.
QLabel* NewText(QWidget* pParent, const QString& strSheet = QString());

// The 42-pixel light grey strip the buttons sit on.
QWidget* NewButtonBar(QWidget* pParent);

// Hint icon of a message type (0 information, 1 error, 2 warning); empty
// for any other type.
QString IconPath(int nType);

// The sunken line above the details text, hidden until the details show.
QFrame* NewDetailsLine(QWidget* pParent);

// The plain details text, hidden until asked for.
QTextEdit* NewDetailsText(QWidget* pParent);

// The icon and the message side by side, nLead pixels in from the left and
// nGap apart (no gaps when both are 0); null when it cannot be made.
QHBoxLayout* NewIconRow(QWidget* pIcon, QWidget* pText, int nLead, int nGap);

// The buttons at the right end, nGap pixels apart (the layout's own spacing
// when 0); pSecond may be null. Null when it cannot be made.
QHBoxLayout* NewButtonRow(QWidget* pFirst, QWidget* pSecond, int nGap);

// The widgets stacked top to bottom with no margins or gaps; null when it
// cannot be made.
QVBoxLayout* NewColumn(std::initializer_list<QWidget*> widgets);

// Puts the message, the details and the window title in place; false when
// the dialog was not built.
bool SetTexts(QDialog* pDlg, QLabel* pText, QTextEdit* pDetails, const QString& strText,
              const QString& strDetails, const QString& strTitle);

// Shows or hides the details (and the line above them when there is one),
// relabels the button with strBtnText and gives the dialog its new fixed
// size.
void ShowDetails(QDialog* pDlg, bool bShow, QFrame* pLine, QTextEdit* pDetails, QPushButton* pBtn,
                 const QString& strBtnText, int nWidth, int nHeight);

} // namespace QMessagePane
