/*
 * Lets the user pick one camera model from a combined package and write that model's part to a
 * file of its own. Choosing the combined file leads to ListModels, which reads the model records
 * and fills the table through AddRow; the Split button then hands the chosen record's device type
 * and both paths to repack. The table and m_vecRecords are kept in step, row k showing element k,
 * because the split finds its record by row number. Files are listed and split directly in the
 * button handlers, so the window waits meanwhile.
 */
#include "QSplitPacketDialog.h"

#include "QLineEditEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QStaticLabel.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <new>

namespace {

const char kTableStyle[] =
    "QTableWidget{background:#ffffff;alternate-background-color:#f7f7f7;color:#666666;font-size:13px;"
    "font-family:'Segoe UI';selection-color:#2C88E5;selection-background-color:#d0e0f9;}"
    "QHeaderView{background:#879aad;}"
    "QHeaderView::section{background:#879aad;color:#ffffff;font-size:13px;font-family:'Segoe UI';"
    "border-top:1px solid #879aad;border-bottom:1px solid #879aad;border-left:1px solid #ffffff;"
    "border-right:1px solid #ffffff;height:10px;}";

} // namespace

QSplitPacketDialog::QSplitPacketDialog(QWidget* parent)
    : QMainWindowEx(parent)
{
    InitWidget();
}

QSplitPacketDialog::~QSplitPacketDialog()
{
    m_vecRecords.clear();
}

// The constructor already calls this; a second call would build another set of controls over the
// first.
bool QSplitPacketDialog::InitWidget()
{
    QString strTitle = tr("Split Packet");
    SetTitleText(strTitle);
    resize(600, 400);
    // The order matters: the later steps use the controls without null checks, and the short
    // circuit keeps them from running when CreatCtrls fails.
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QSplitPacketDialog::CreatCtrls()
{
    m_pMainLayout = new (std::nothrow) QVBoxLayout;
    m_pModelTable = new (std::nothrow) QTableWidget(this);
    // Runs before the combined null check below, which is why InitTableWidget tests the table
    // pointer itself.
    InitTableWidget();
    m_pPathGrid = new (std::nothrow) QGridLayout;
    m_pBigLabel = new (std::nothrow) QStaticLabel(tr("Select Big Packet:"), this);
    m_pBigPath = new (std::nothrow) QLineEditEx(this);
    m_pBigBtn = new (std::nothrow) QPushButtonEx(tr("Select"), this);
    m_pSmallLabel = new (std::nothrow) QStaticLabel(tr("Save Small Packet to:"), this);
    m_pSmallPath = new (std::nothrow) QLineEditEx(this);
    m_pSmallBtn = new (std::nothrow) QPushButtonEx(tr("Select"), this);
    m_pBtnRow = new (std::nothrow) QHBoxLayout;
    m_pSplitBtn = new (std::nothrow) QPushButtonExColor(tr("Split"), this);
    // The nothrow allocations above give null on failure, so the pointers are tested together here
    // before the first one is used.
    if (!m_pMainLayout || !m_pModelTable || !m_pPathGrid || !m_pBigLabel || !m_pBigPath || !m_pBigBtn ||
        !m_pSmallLabel || !m_pSmallPath || !m_pSmallBtn || !m_pBtnRow || !m_pSplitBtn)
        return false;
    // Shares the width 1:4:1, so the path field gets about four sixths of it as far as minimum
    // sizes allow.
    m_pPathGrid->setColumnStretch(0, 1);
    m_pPathGrid->setColumnStretch(1, 4);
    m_pPathGrid->setColumnStretch(2, 1);
    m_pBigBtn->setFixedSize(90, 30);
    m_pSmallBtn->setFixedSize(90, 30);
    m_pSplitBtn->setFixedSize(90, 30);
    return true;
}

void QSplitPacketDialog::InitTableWidget()
{
    if (!m_pModelTable)
        return;
    m_pModelTable->resize(500, 100);
    m_pModelTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pModelTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // OnGenerateBtn splits one model at a time, taken from the current row. Sorting has to stay
    // off as well, since it would move rows away from their records in m_vecRecords.
    m_pModelTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pModelTable->horizontalHeader()->setHighlightSections(false);
    m_pModelTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pModelTable->setColumnCount(1);
    // Labels are applied only to columns that exist, so the column count is set first.
    m_pModelTable->setHorizontalHeaderLabels({tr("Model Name")});
    m_pModelTable->setShowGrid(false);
    m_pModelTable->setAlternatingRowColors(true);
    m_pModelTable->setStyleSheet(QString::fromLatin1(kTableStyle));
    m_pModelTable->horizontalHeader()->setFixedHeight(25);
    m_pModelTable->setFrameShape(QFrame::NoFrame);
    m_pModelTable->verticalHeader()->setVisible(false);
    m_pModelTable->horizontalHeader()->setStretchLastSection(true);
}

// These connections are matched by name at run time: renaming a slot still compiles, but its
// connect then yields false and InitWidget reports failure.
bool QSplitPacketDialog::InitSlots()
{
    return connect(m_pBigBtn, SIGNAL(clicked()), this, SLOT(OnBtnSelectBig())) &&
           connect(m_pSmallBtn, SIGNAL(clicked()), this, SLOT(OnBtnSelectSmall())) &&
           connect(m_pSplitBtn, SIGNAL(clicked()), this, SLOT(OnGenerateBtn()));
}

bool QSplitPacketDialog::InitLayout()
{
    m_pPathGrid->addWidget(m_pBigLabel, 0, 0);
    m_pPathGrid->addWidget(m_pBigPath, 0, 1);
    m_pPathGrid->addWidget(m_pBigBtn, 0, 2);
    m_pPathGrid->addWidget(m_pSmallLabel, 1, 0);
    m_pPathGrid->addWidget(m_pSmallPath, 1, 1);
    m_pPathGrid->addWidget(m_pSmallBtn, 1, 2);
    // The stretch takes the free space on the left and pushes the button to the right edge.
    m_pBtnRow->addStretch();
    m_pBtnRow->addWidget(m_pSplitBtn);
    m_pMainLayout->addWidget(m_pModelTable);
    m_pMainLayout->addLayout(m_pPathGrid);
    m_pMainLayout->addLayout(m_pBtnRow);
    SetLayoutEx(m_pMainLayout);
    return true;
}

// Appends to the record list and the table together, and to neither when the table is gone, so a
// row number stays valid as an index into m_vecRecords.
void QSplitPacketDialog::AddRow(_DEV_TYPE_& record)
{
    if (!m_pModelTable)
        return;
    m_vecRecords.push_back(record);
    const int nRow = m_pModelTable->rowCount();
    m_pModelTable->insertRow(nRow);
    m_pModelTable->setRowHeight(nRow, 34);
    // The model field is a fixed-width text that may lack its NUL.
    const QString strModel = QString::fromUtf8(record.model, static_cast<int>(strnlen(record.model, sizeof(record.model))));
    // The table takes ownership of the item and deletes it when the row is removed.
    m_pModelTable->setItem(nRow, 0, new QTableWidgetItem(strModel));
}

void QSplitPacketDialog::Release()
{
    delete m_pMainLayout;
    m_pMainLayout = nullptr;
    delete m_pPathGrid;
    m_pPathGrid = nullptr;
    delete m_pBigLabel;
    m_pBigLabel = nullptr;
    delete m_pSmallLabel;
    m_pSmallLabel = nullptr;
    delete m_pBigPath;
    m_pBigPath = nullptr;
    delete m_pSmallPath;
    m_pSmallPath = nullptr;
    delete m_pBigBtn;
    m_pBigBtn = nullptr;
    delete m_pSmallBtn;
    m_pSmallBtn = nullptr;
    delete m_pSplitBtn;
    m_pSplitBtn = nullptr;
    delete m_pModelTable;
    m_pModelTable = nullptr;
}

void QSplitPacketDialog::ShowInfo(const QString& strContent)
{
    QMessageBoxDlg* pBox = nullptr;
    try {
        // Modal to this dialog, above it.
        pBox = new QMessageBoxDlg(this, 0);
    } catch (const std::bad_alloc&) {
        // Without memory for the box the message is dropped and the dialog carries on.
        return;
    }
    pBox->SetInfo(strContent, tr("Information"), QStringLiteral("DRUX"));
    pBox->exec(false);
    delete pBox;
}

// The old list is emptied before the chooser opens, so cancelling leaves no models, and Split then
// does nothing because no record fits the current row.
void QSplitPacketDialog::OnBtnSelectBig()
{
    m_vecRecords.clear();
    if (!m_pModelTable)
        return;
    m_pModelTable->clearContents();
    // clearContents removes the items but keeps the rows; this removes the rows too.
    m_pModelTable->setRowCount(0);
    if (!m_pBigPath)
        return;
    const QString strPath = QFileDialog::getOpenFileName(this, tr("Select Upgrade File"), QString(),
                                                         tr("Upgrade File(*.dav)"));
    if (strPath.isEmpty())
        return;
    ListModels(strPath);
}

// Reads the file twice: a call without a buffer gives the number of records, a second call fills a
// vector of that size. With three models the table gets rows 0 to 2.
void QSplitPacketDialog::ListModels(const QString& strPath)
{
    // Cleared here as well, because this method is public and can be called without
    // OnBtnSelectBig.
    m_vecRecords.clear();
    if (!m_pModelTable || !m_pBigPath)
        return;
    m_pModelTable->clearContents();
    m_pModelTable->setRowCount(0);
    m_pBigPath->setText(strPath);

    // Kept in a variable because both reads use a pointer into its bytes.
    const QByteArray baPath = QFile::encodeName(strPath);
    const unsigned int nCount = extract_dev_type(baPath.constData(), nullptr, 0);
    if (nCount == 0) {
        ShowInfo(tr("Failed to split the packet."));
        return;
    }
    std::vector<_DEV_TYPE_> records;
    try {
        records.resize(nCount);
    } catch (const std::bad_alloc&) {
        return;
    }
    // The file may have changed between the two reads: list only what the
    // second read filled.
    const unsigned int nFilled = extract_dev_type(baPath.constData(), records.data(), nCount);
    // Both limits are needed: after a count of 3, a second read returning 2 lists two rows, and
    // one returning 5 still stops at the vector's end.
    for (unsigned int i = 0; i < nFilled && i < nCount; ++i)
        AddRow(records[i]);
    // Makes the first model current, so Split works without a click in the table.
    m_pModelTable->selectRow(0);
    m_pModelTable->setFocus();
}

void QSplitPacketDialog::OnBtnSelectSmall()
{
    if (!m_pSmallPath)
        return;
    const QString strPath = QFileDialog::getSaveFileName(this, tr("Save Upgrade File"), QString(),
                                                         tr("Upgrade File(*.dav)"));
    // A cancelled chooser leaves the earlier target path in place.
    if (!strPath.isEmpty())
        m_pSmallPath->setText(strPath);
}

void QSplitPacketDialog::OnGenerateBtn()
{
    if (!m_pBigPath || !m_pSmallPath || !m_pModelTable)
        return;
    const QString strBig = m_pBigPath->text();
    const QString strSmall = m_pSmallPath->text();
    const int nRow = m_pModelTable->currentRow();
    // currentRow is -1 when no cell is current; the upper limit protects the index into
    // m_vecRecords.
    if (nRow < 0 || nRow >= static_cast<int>(m_vecRecords.size()))
        return;
    // The temporary byte arrays live until the end of this full expression, so their pointers stay
    // valid throughout the repack call.
    const int nResult = repack(QFile::encodeName(strBig).constData(),
                               static_cast<int>(m_vecRecords[static_cast<size_t>(nRow)].dev_type),
                               QFile::encodeName(strSmall).constData());
    ShowInfo(nResult == 1 ? tr("Splitting packet completed.") : tr("Splitting packet failed."));
}
