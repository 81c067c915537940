// Start-up and shutdown steps of the main program around its event loop.
#ifndef QJASSTARTUP_H
#define QJASSTARTUP_H

#include <QString>

class QApplication;
class QWidget;

// Adds the program directory's "plugins" folder to the library paths.
void InitializeCodec();
// Creates the utility singleton; false when it cannot be created. Until a
// message dialog is installed, QFunction::ShowMessage shows a plain message
// box (ShowPlainMessage).
bool InitJAS();
// A plain message box with the text, details, title and icon of
// QFunction::ShowMessage.
void ShowPlainMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                      int nType);
// Ends the side programs this process started, then releases the utility
// singleton, the settings store (which writes its files), the camera
// registry and the feature manager, in that order.
void ClearJAS();
// Ends the side program of that file name if this process started it.
bool EndToolProcess(QString strName);
// Makes "segoeui.ttf" of the program directory the application font, or
// the fallback family when it cannot be loaded.
void LoadApplicationFont(const QString& strProgramDir);

#endif
