#pragma once

#include "QDialogEx.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The "About" dialog: program icon, product name and version line.
class QAboutDlg : public QDialogEx
{
    Q_OBJECT
public:
    // The fixed build text of the version line (the number is the client's
    // version, kJasVersion).
    static const char* const kBuild;

    // Throws std::bad_alloc when the dialog cannot be built.
    QAboutDlg(QWidget* parent, int nBottomStyle);
    ~QAboutDlg() override;

    bool InitWidget();
    void Release();
    void RefreshWidgetInfo();

    // The program's build date as yyyyMMdd.
    static QString GetSoftwareBuildDate();
    // "Mmm d yyyy" (the compiler's date form, blanks kept) to yyyyMMdd; an
    // empty text for any other number of parts than three or four.
    static QString ConvertDateFormat(const QString& strDate);

protected:
    void changeEvent(QEvent* e) override;

private:
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pNameCaption = nullptr;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pVersionCaption = nullptr;
    QLabel* m_pVersionLabel = nullptr;
    QWidget* m_pTextContainer = nullptr;
    QGridLayout* m_pTextGrid = nullptr;
    QHBoxLayout* m_pIconRow = nullptr;
    QVBoxLayout* m_pColumn = nullptr;
    QHBoxLayout* m_pOuterRow = nullptr;
};
