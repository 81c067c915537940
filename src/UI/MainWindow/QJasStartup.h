// Start-up and shutdown steps of the main program around its event loop.
#ifndef QJASSTARTUP_H
#define QJASSTARTUP_H

#include <QString>

class QApplication;
class QWidget;

// Adds the program directory's "plugins" folder to the library paths.
void InitializeCodec();
// Creates the utility singleton; false when it cannot be created. Installs
// ShowPlainMessage as the message dialog unless one is installed already.
bool InitJAS();
// The plain message dialog: a QMessageBox with the text, details, title and
// the icon of the type (1 critical, 2 warning, else information), modal to
// pParent. False when pParent was deleted while the box was open.
bool ShowPlainMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                      int nType);
// Ends the side programs this process started, then releases the utility
// singleton, the settings store (which writes its files), the camera
// registry and the feature manager, in that order.
void ClearJAS();
// Ends the side program of that file name if this process started it.
bool EndToolProcess(QString strName);
// Makes "segoeui.ttf" of the program directory the application font, or
// the suite's fallback family when it cannot be loaded (QProgramFont).
void LoadApplicationFont(const QString& strProgramDir);

#endif
