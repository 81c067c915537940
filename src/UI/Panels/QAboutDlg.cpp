/*
 * Builds the About dialog, which shows the icon, the product name and the version, and
 * retranslates its captions when the language changes. The constructor runs InitWidget and throws
 * if that fails; Release does the clean-up both there and in the destructor. Two static helpers
 * turn the compiler's date text into digits and use no dialog state.
 */
#include "QAboutDlg.h"

#include "JasDefine.h"
#include "QPanelRelease.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QVBoxLayout>

#include <new>

const char* const QAboutDlg::kBuild = "20170327";

namespace {

const char* const kCaptionStyle = "color:#666666;font-size:13px;font-family:FZShuSong-Z01S;";
const char* const kValueStyle = "color:#333333;font-size:13px;font-family:FZShuSong-Z01S;";

} // namespace

QAboutDlg::QAboutDlg(QWidget* parent, int nBottomStyle)
    : QDialogEx(nBottomStyle, parent)
{
    if (!InitWidget()) {
        // The destructor does not run for an object whose constructor throws, so the clean-up has
        // to be called here.
        Release();
        throw std::bad_alloc();
    }
}

QAboutDlg::~QAboutDlg()
{
    Release();
}

bool QAboutDlg::InitWidget()
{
    // Everything is allocated before anything is linked, so one check covers all of it, and on
    // failure none of these objects has a parent yet.
    m_pIconLabel = new (std::nothrow) QLabel();
    m_pNameCaption = new (std::nothrow) QLabel();
    m_pNameLabel = new (std::nothrow) QLabel();
    m_pVersionCaption = new (std::nothrow) QLabel();
    m_pVersionLabel = new (std::nothrow) QLabel();
    m_pTextContainer = new (std::nothrow) QWidget();
    m_pTextGrid = new (std::nothrow) QGridLayout();
    m_pIconRow = new (std::nothrow) QHBoxLayout();
    m_pColumn = new (std::nothrow) QVBoxLayout();
    m_pOuterRow = new (std::nothrow) QHBoxLayout();
    if (!m_pIconLabel || !m_pNameCaption || !m_pNameLabel || !m_pVersionCaption || !m_pVersionLabel ||
        !m_pTextContainer || !m_pTextGrid || !m_pIconRow || !m_pColumn || !m_pOuterRow)
        return false;

    m_pNameCaption->setText(tr("Name:"));
    m_pNameCaption->setStyleSheet(QString::fromLatin1(kCaptionStyle));
    // Fixes the size to the text as it is now; the next line then raises the minimum width to 80
    // pixels if the text is narrower.
    m_pNameCaption->setFixedSize(m_pNameCaption->sizeHint());
    m_pNameCaption->setMinimumWidth(80);
    m_pNameLabel->setText(QStringLiteral("DRUX CAPTURE(Linux)"));
    m_pNameLabel->setFixedSize(m_pNameLabel->sizeHint());
    m_pNameLabel->setMinimumWidth(80);
    m_pNameLabel->setStyleSheet(QString::fromLatin1(kValueStyle));
    m_pVersionCaption->setText(tr("Version:"));
    m_pVersionCaption->setStyleSheet(QString::fromLatin1(kCaptionStyle));
    m_pVersionCaption->setFixedSize(m_pVersionCaption->sizeHint());
    // The build part comes from the constant kBuild, not from GetSoftwareBuildDate.
    m_pVersionLabel->setText(
        QStringLiteral("V%1 build%2").arg(QString::fromLatin1(kJasVersion), QString::fromLatin1(kBuild)));
    m_pVersionLabel->setStyleSheet(QString::fromLatin1(kValueStyle));

    m_pIconLabel->setFixedSize(52, 52);
    m_pIconLabel->setPixmap(QPixmap(QStringLiteral(":/JAS/Resources/JAS.ico")));

    m_pTextGrid->setContentsMargins(0, 0, 0, 0);
    m_pTextGrid->setSpacing(0);
    m_pTextGrid->addWidget(m_pNameCaption, 0, 1);
    m_pTextGrid->addWidget(m_pNameLabel, 0, 2);
    m_pTextGrid->addWidget(m_pVersionCaption, 1, 1);
    // Spans three columns, so a long version text does not widen the name's column by itself.
    m_pTextGrid->addWidget(m_pVersionLabel, 1, 2, 1, 3);
    m_pTextContainer->setLayout(m_pTextGrid);
    m_pTextContainer->setFixedHeight(52);

    m_pIconRow->setContentsMargins(0, 0, 0, 0);
    m_pIconRow->setSpacing(0);
    m_pIconRow->addWidget(m_pIconLabel);
    m_pIconRow->addSpacing(20);
    m_pIconRow->addWidget(m_pTextContainer);

    m_pColumn->setContentsMargins(0, 0, 0, 0);
    m_pColumn->setSpacing(0);
    m_pColumn->addSpacing(75);
    m_pColumn->addLayout(m_pIconRow);
    m_pColumn->addSpacing(90);
    m_pColumn->addSpacing(15);
    m_pColumn->setAlignment(Qt::AlignVCenter);

    m_pOuterRow->setContentsMargins(0, 0, 0, 0);
    m_pOuterRow->setSpacing(0);
    m_pOuterRow->addSpacing(30);
    m_pOuterRow->addLayout(m_pColumn);
    m_pOuterRow->addSpacing(15);
    // The layouts are nested from inside out: text grid in its container, container beside the
    // icon, that row in the column, and the column in this outer row.
    SetLayoutEx(m_pOuterRow);

    QString strTitle = tr("About");
    SetTitleText(strTitle);
    setFixedHeight(180);
    return true;
}

void QAboutDlg::Release()
{
    ReleaseOrphans(m_pIconRow, m_pColumn, m_pOuterRow, m_pTextGrid, m_pIconLabel, m_pNameCaption, m_pNameLabel,
                   m_pVersionCaption, m_pVersionLabel, m_pTextContainer);
}

void QAboutDlg::changeEvent(QEvent* e)
{
    // The base class gets every event, including the language change handled below.
    QDialogEx::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QAboutDlg::RefreshWidgetInfo()
{
    // A language change can be delivered only to captions that exist, so the refresh does nothing
    // without them.
    if (!m_pNameCaption || !m_pVersionCaption)
        return;
    // Only the captions and the title are translated; the name and version values stay as they
    // were built.
    m_pNameCaption->setText(tr("Name:"));
    m_pVersionCaption->setText(tr("Version:"));
    QString strTitle = tr("About");
    SetTitleText(strTitle);
}

QString QAboutDlg::GetSoftwareBuildDate()
{
    // The compiler fills in __DATE__ when it compiles this source, so the result is the day this
    // file was last compiled.
    return ConvertDateFormat(QString::fromLatin1(__DATE__));
}

QString QAboutDlg::ConvertDateFormat(const QString& strDate)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The compiler pads a one-digit day with a second blank. With empty parts kept, "Jan  5 2020"
    // splits into "Jan", "", "5" and "2020", while "Jan 15 2020" gives three parts.
    const QStringList parts = strDate.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return QString();
    QString strMonth = parts.first();
    for (int i = 0; i < 12; ++i) {
        if (strMonth == QLatin1String(kMonths[i])) {
            // Two digits padded with zero, so "Jan" at index 0 becomes "01". A name not in the
            // table stays as it is and ends up in the result.
            strMonth = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            break;
        }
    }
    // Counting from the end finds the day in both the three-part and the four-part form.
    QString strDay = parts.at(parts.size() - 2);
    if (strDay.size() == 1)
        strDay.prepend(QLatin1Char('0'));
    // For "Jan  5 2020" this joins "2020", "01" and "05" into "20200105".
    return parts.last() + strMonth + strDay;
}
