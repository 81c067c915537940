#pragma once

#include <QString>

class QHBoxLayout;
class QKeyEvent;
class QWidget;

// The frame both frameless bases draw around their content (QDialogEx for
// the dialogs and message boxes, QMainWindowEx for the programs' windows):
// named tiles styled by their own sheet, one-pixel side and bottom lines,
// and rows of three tiles.
namespace QFrameParts {

// A tile named pszName whose style sheet draws it; null when it cannot be
// made.
QWidget* NewTile(QWidget* pParent, const char* pszName, const QString& strSheet);

// A one-pixel tile running down the side of the content.
QWidget* NewSideLine(QWidget* pParent, const char* pszName, const QString& strSheet);

// A one-pixel tile running along the bottom of the frame.
QWidget* NewBottomLine(QWidget* pParent, const char* pszName, const QString& strSheet);

// A row of the three tiles side by side with no gaps; null when it cannot
// be made.
QHBoxLayout* NewRow(QWidget* pLeft, QWidget* pMid, QWidget* pRight);

// Escape never closes a framed window: true when pEvent is that key.
bool IsEscape(const QKeyEvent* pEvent);

} // namespace QFrameParts
