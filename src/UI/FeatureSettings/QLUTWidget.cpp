/*
 * The page keeps a plotted curve in step with the camera's look-up table and with text files.
 * Camera transfers go through StartJob() to the worker thread, whose signals come back through the
 * event queue, so the slots here run in the GUI thread. A read brings new maxima and a curve for
 * the plot; an apply turns the plotted curve into a write list with the last maxima reported, and
 * is followed by a fresh read. Import and export touch the plot and the file, not the camera.
 * Message boxes and file dialogs can outlive the page, so the code after them checks before it
 * uses members.
 */
#include "QLUTWidget.h"

#include "QClassfiedFeatureManager.h"
#include "QComboBoxEx.h"
#include "QFunction.h"
#include "QGroupBoxEx.h"
#include "QLUTDrawWidget.h"
#include "QLUTThread.h"
#include "QModalGuard.h"
#include "QPropertyComboBox.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRegularFile.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QVBoxLayout>

QLUTWidget::QLUTWidget(QWidget* parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(pal);
    setAutoFillBackground(true);
    InitWidget();
}

QLUTWidget::~QLUTWidget()
{
    // The worker may still emit while it is waited for, so its signals are cut off first. The
    // worker has no parent and is deleted by hand.
    DisconnectSlots();
    delete m_pThread; // waits for a running job
    m_pThread = nullptr;
}

bool QLUTWidget::InitWidget()
{
    // The order matters: the connections need the controls to exist, and a step that fails stops
    // the ones after it.
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QLUTWidget::CreatCtrls()
{
    try {
        m_pEnableGroup = new QGroupBoxEx(tr("Enable"), this);
        m_pEnableGroup->setCheckable(true);
        // Checked before InitSlots() connects toggled, so setting this first state writes nothing
        // to the camera.
        m_pEnableGroup->setChecked(true);
        m_pOptionGroup = new QGroupBoxEx(tr("Option"), this);
        // Made without a parent, like the line style box below; setLayout() in InitLayout() gives
        // both their group box as parent.
        m_pSelector = new QPropertyComboBox();
        m_pSelector->SetNodeName(QStringLiteral("LUTSelector"));
        m_pCameraGroup = new QGroupBoxEx(tr("Camera Operation"), this);
        m_pLoad = new QPushButtonEx(tr("Load from Camera"), this);
        m_pLoad->setFixedSize(150, 30);
        m_pApply = new QPushButtonEx(tr("Apply to Camera"), this);
        m_pApply->setFixedSize(150, 30);
        m_pStyleGroup = new QGroupBoxEx(tr("Line Style"), this);
        m_pLineStyle = new QComboBoxEx(nullptr, COMBOBOX_STYLE_DARK);
        // The row number is the style number: LineStyleChanged() hands the row to the plot as it
        // is, so the order of these entries must stay. The first entry becomes current before the
        // signal is connected, which agrees with m_nLineStyle starting at 0.
        m_pLineStyle->addItem(tr("Fold Line"), 0);
        m_pLineStyle->addItem(tr("Smooth Line"), 1);
        m_pLineStyle->addItem(tr("Free Line"), 2);
        m_pFileGroup = new QGroupBoxEx(tr("File Operation"), this);
        m_pImport = new QPushButtonEx(tr("Import from File"), this);
        m_pImport->setFixedSize(150, 30);
        m_pExport = new QPushButtonEx(tr("Export to File"), this);
        m_pExport->setFixedSize(150, 30);
        m_pDraw = new QLUTDrawWidget(this);
        m_pClear = new QPushButtonExColor(tr("Clear"), this);
        m_pClear->setFixedSize(90, 30);
        // Created last, so m_pThread stays null when anything before it throws; the functions that
        // use the worker test for that.
        m_pThread = new QLUTThread();
    } catch (...) {
        return false;
    }
    return true;
}

bool QLUTWidget::InitSlots()
{
    using W = QLUTWidget;
    bool b = connect(m_pEnableGroup, &QGroupBox::toggled, this, &W::SetLutEnable);
    // The chosen entry's value, not its row, is what the camera takes.
    b = b && connect(m_pSelector, &QPropertyComboBox::SigPropertyChanged, this, &W::SetLutSelector);
    b = b && connect(m_pClear, &QPushButton::clicked, this, &W::OnClearDraw);
    b = b && connect(m_pLoad, &QPushButton::clicked, this, &W::LoadFromCamera);
    b = b && connect(m_pApply, &QPushButton::clicked, this, &W::SetToCamera);
    b = b && connect(m_pLineStyle, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &W::LineStyleChanged);
    b = b && connect(m_pImport, &QPushButton::clicked, this, &W::LoadFromFile);
    b = b && connect(m_pExport, &QPushButton::clicked, this, &W::SaveToFile);
    // The worker emits from its own thread while this page lives in the GUI thread, so Qt queues
    // these four calls and delivers them in the order they were sent. After a load,
    // UpdateLutInfo() therefore runs before OnFinshLoadFromCamera().
    b = b && connect(m_pThread, &QLUTThread::SigEnabledGroup, this, &W::EnabledGroup);
    b = b && connect(m_pThread, &QLUTThread::SigUpdateLUTInfo, this, &W::UpdateLutInfo);
    b = b && connect(m_pThread, &QLUTThread::SigLoadFromCameraFinished, this, &W::OnFinshLoadFromCamera);
    b = b && connect(m_pThread, &QLUTThread::SigSetToCameraFinished, this, &W::OnFinishSetToCamera);
    return b;
}

void QLUTWidget::DisconnectSlots()
{
    if (!m_pThread)
        return;
    disconnect(m_pThread, &QLUTThread::SigEnabledGroup, this, &QLUTWidget::EnabledGroup);
    disconnect(m_pThread, &QLUTThread::SigUpdateLUTInfo, this, &QLUTWidget::UpdateLutInfo);
    disconnect(m_pThread, &QLUTThread::SigLoadFromCameraFinished, this, &QLUTWidget::OnFinshLoadFromCamera);
    disconnect(m_pThread, &QLUTThread::SigSetToCameraFinished, this, &QLUTWidget::OnFinishSetToCamera);
}

void QLUTWidget::Release() {}

bool QLUTWidget::InitLayout()
{
    auto* pOption = new QHBoxLayout();
    pOption->addWidget(m_pSelector);
    m_pOptionGroup->setLayout(pOption);
    auto* pCamera = new QHBoxLayout();
    pCamera->addWidget(m_pLoad);
    pCamera->addWidget(m_pApply);
    m_pCameraGroup->setLayout(pCamera);
    auto* pStyle = new QHBoxLayout();
    pStyle->addWidget(m_pLineStyle);
    m_pStyleGroup->setLayout(pStyle);
    auto* pFile = new QHBoxLayout();
    pFile->addWidget(m_pImport);
    pFile->addWidget(m_pExport);
    m_pFileGroup->setLayout(pFile);

    auto* pInner = new QVBoxLayout();
    pInner->setSpacing(10);
    auto* pRow1 = new QHBoxLayout();
    pRow1->addWidget(m_pOptionGroup);
    pRow1->addWidget(m_pCameraGroup);
    pInner->addLayout(pRow1);
    auto* pRow2 = new QHBoxLayout();
    pRow2->addWidget(m_pStyleGroup);
    pRow2->addWidget(m_pFileGroup);
    pInner->addLayout(pRow2);
    auto* pRow3 = new QHBoxLayout();
    pRow3->addStretch();
    pRow3->addWidget(m_pDraw);
    pRow3->addStretch();
    pInner->addLayout(pRow3);
    auto* pRow4 = new QHBoxLayout();
    pRow4->addStretch();
    pRow4->addWidget(m_pClear);
    pRow4->addStretch();
    pInner->addLayout(pRow4);
    pInner->addStretch();
    m_pEnableGroup->setLayout(pInner);
    auto* pPage = new QVBoxLayout();
    pPage->addWidget(m_pEnableGroup);
    setLayout(pPage);
    return true;
}

void QLUTWidget::InitCommBox()
{
    if (!m_pSelector)
        return;
    // Held across the refill, because a SigPropertyChanged sent during it would reach
    // SetLutSelector() and be written to the camera as if the user had chosen.
    m_pSelector->SetNoSigChangedFlage(true);
    m_pSelector->clear();
    if (QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance())
        p->UpdateEnumerationNode(m_pSelector, QStringLiteral("LUTSelector"));
    m_pSelector->SetNoSigChangedFlage(false);
}

void QLUTWidget::SetCameraButtonsEnabled(bool bEnable)
{
    if (m_pLoad)
        m_pLoad->setEnabled(bEnable);
    if (m_pApply)
        m_pApply->setEnabled(bEnable);
}

void QLUTWidget::StartJob(int nType)
{
    if (!m_pThread)
        return;
    // A job asked for while another runs would be lost: wait for it.
    m_pThread->wait();
    m_pThread->SetThreadType(nType);
    m_pThread->start();
}

void QLUTWidget::UpdateFeatures()
{
    // Refills the selector at once, but the switch and the curve follow later from the worker. The
    // camera buttons stay off until UpdateLutInfo() receives a full curve; a read that fails to
    // get the maxima leaves them off.
    InitCommBox();
    SetCameraButtonsEnabled(false);
    StartJob(QLUTThread::JobRefresh);
}

void QLUTWidget::EnabledGroup(bool bEnable, bool bCheck)
{
    if (!m_pEnableGroup)
        return;
    // An unchecked QGroupBox disables its children, so the controls inside follow the camera's
    // switch as well as this flag.
    m_pEnableGroup->setEnabled(bEnable);
    // Showing the camera's switch is no click: nothing is written back.
    QSignalBlocker block(m_pEnableGroup);
    m_pEnableGroup->setChecked(bCheck);
}

void QLUTWidget::UpdateLutInfo(int nIndexMax, int nValueMax, float fxRate, float fyRate)
{
    if (!m_pThread)
        return;
    QVector<QPoint> curve;
    // The signal carries just the maxima and scales; the curve is copied from the worker's shared
    // vector under its lock.
    m_pThread->GetPointerVector(curve);
    m_nIndexMax = nIndexMax;
    m_nValueMax = nValueMax;
    m_fxScale = fxRate;
    m_fyScale = fyRate;
    // A table the plot cannot show (no entries) leaves the camera buttons
    // off: there is nothing to apply.
    if (curve.size() != QLUTDrawWidget::kPointCount)
        return;
    m_cameraCurve = curve;
    if (m_pDraw)
        m_pDraw->SetLUTInfo(m_nIndexMax, m_nValueMax, m_cameraCurve, m_nLineStyle);
    SetCameraButtonsEnabled(true);
}

void QLUTWidget::LoadFromCamera()
{
    SetCameraButtonsEnabled(false);
    // Paired with the SigEnableList(true) in OnFinshLoadFromCamera(), which the worker's finished
    // signal calls whether the read succeeded or not.
    emit SigEnableList(false);
    StartJob(QLUTThread::JobLoad);
}

void QLUTWidget::OnFinshLoadFromCamera()
{
    // The page goes with its dialog when the camera is lost while the box
    // is open: then nothing more is done here.
    const bool bAlive = m_pThread && m_pThread->LastJobSucceeded()
                            ? QFunction::ShowMessage(this, tr("Loading from camera completed."), QString(), QString(), 0)
                            : QFunction::ShowMessage(this, tr("Failed to load the look-up table from the camera."),
                                                     QString(), QString(), 1);
    if (!bAlive)
        return;
    SetCameraButtonsEnabled(true);
    emit SigEnableList(true);
}

void QLUTWidget::SetToCamera()
{
    if (!m_pDraw || !m_pThread)
        return;
    QVector<QPoint> curve;
    m_pDraw->GetSettinngPoints(curve);
    // Expands the 320 plotted heights to one pair for each table entry: with an index maximum of
    // 1023 the list has 1024 pairs, with 255 it has 256. The maxima are those of the last report
    // from the worker.
    const QVector<QPoint> list = QLUTThread::BuildWriteList(curve, m_nIndexMax, m_nValueMax);
    SetCameraButtonsEnabled(false);
    emit SigEnableList(false);
    // A running read would store its points over the list, since both use the same vector. The
    // wait must therefore come before SetPointerVector(); the one inside StartJob() would be too
    // late.
    m_pThread->wait();
    m_pThread->SetPointerVector(list);
    StartJob(QLUTThread::JobApply);
}

void QLUTWidget::OnFinishSetToCamera()
{
    // Read before UpdateFeatures() starts the next job, because run() sets the count back to 0.
    // Without a worker, -1 takes the failure branch.
    const int nFailures = m_pThread ? m_pThread->LastJobFailures() : -1;
    const bool bAlive =
        nFailures == 0 ? QFunction::ShowMessage(this, tr("Applied to camera successfully."), QString(), QString(), 0)
                       : QFunction::ShowMessage(this,
                                                tr("Failed to apply the look-up table: %1 entries were not written.")
                                                    .arg(nFailures),
                                                QString(), QString(), 1);
    if (!bAlive)
        return;
    SetCameraButtonsEnabled(true);
    // Reads the table back, so the plot shows what the camera now holds, rounded to plot heights.
    // This turns the camera buttons off again until that read has reported.
    UpdateFeatures();
    emit SigEnableList(true);
}

bool QLUTWidget::SetLutEnable(bool bFlage)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetBooleanNodePropertyValue("LUTEnable", bFlage ? 1 : 0);
}

bool QLUTWidget::SetLutSelector(QString, int nValue, QPropertyComboBox*)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetEnumerationNodePropertyValue("LUTSelector", nValue);
}

void QLUTWidget::OnClearDraw()
{
    if (m_pDraw)
        m_pDraw->ClearDraw();
}

void QLUTWidget::LineStyleChanged(int nIndex)
{
    m_nLineStyle = nIndex;
    if (m_pDraw)
        m_pDraw->SetDrawLineChanged(nIndex);
}

// ---- curve file ----

QByteArray QLUTWidget::FormatCurveFile(const QVector<QPoint>& points)
{
    QByteArray data;
    for (const QPoint& pt : points) {
        data += QByteArray::number(pt.x()) + "\r\n";
        data += QByteArray::number(pt.y()) + "\r\n";
    }
    return data;
}

bool QLUTWidget::ParseCurveFile(const QByteArray& data, QVector<QPoint>& points)
{
    QList<QByteArray> lines = data.split('\n');
    // The text ends with a line end: the piece after it is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // 320 points make 640 lines. Empty data splits into one empty piece, which is removed above,
    // and so fails here with 0 lines.
    if (lines.size() != 2 * QLUTDrawWidget::kPointCount)
        return false;
    QVector<QPoint> read;
    read.reserve(QLUTDrawWidget::kPointCount);
    int nValues[2] = {0, 0};
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // The CR is optional, so a file with bare LF line ends is read too.
        if (line.endsWith('\r'))
            line.chop(1);
        bool bOk = false;
        const int n = line.toInt(&bOk, 10);
        if (line.isEmpty() || !bOk || n < 0 || n > 320)
            return false;
        // Even lines hold x and odd lines y; the point is added once its y is read. Each number is
        // checked for its range alone, and the points keep the order of the file.
        nValues[i % 2] = n;
        if (i % 2 == 1)
            read.append(QPoint(nValues[0], nValues[1]));
    }
    // Assigned only after every line has passed, so a bad file leaves the caller's points as they
    // were.
    points = read;
    return true;
}

bool QLUTWidget::ExportToFile(const QString& strPath)
{
    if (!m_pDraw || strPath.isEmpty())
        return false;
    QVector<QPoint> curve;
    m_pDraw->GetSettinngPoints(curve);
    // The import lists "*.txt" only: a name given without a suffix gets it,
    // so the file just written is one the import finds.
    QString strFile = strPath;
    // "curve" becomes "curve.txt" and so does "curve.", whose suffix is empty too; "curve.dat"
    // keeps its name.
    if (QFileInfo(strFile).suffix().isEmpty())
        strFile += strFile.endsWith(QLatin1Char('.')) ? QStringLiteral("txt") : QStringLiteral(".txt");
    QSaveFile file(strFile);
    if (!file.open(QIODevice::WriteOnly)) {
        QFunction::ShowMessage(this, tr("Failed to export file."), file.errorString(), QString(), 1);
        return false;
    }
    const QByteArray data = FormatCurveFile(curve);
    // QSaveFile writes to a temporary file and replaces the target in commit(). After a short
    // write commit() is not reached, so an existing file keeps its old contents.
    if (file.write(data) != data.size() || !file.commit()) {
        QFunction::ShowMessage(this, tr("Failed to export file."), file.errorString(), QString(), 1);
        return false;
    }
    QFunction::ShowMessage(this, tr("Exporting to file completed."), QString(), QString(), 0);
    return true;
}

bool QLUTWidget::ImportFromFile(const QString& strPath)
{
    if (!m_pDraw || strPath.isEmpty())
        return false;
    // A FIFO or device is no curve file; opened plainly it would block here.
    QFile file(strPath);
    const QRegularFile::OpenResult eOpen = QRegularFile::Open(file, QIODevice::ReadOnly);
    if (eOpen == QRegularFile::OpenFailed)
        return false;
    // A curve file is a few kilobytes; anything far larger is no curve file.
    const QByteArray data = eOpen == QRegularFile::Opened ? file.read(64 * 1024 + 1) : QByteArray();
    file.close();
    QVector<QPoint> points;
    if (eOpen != QRegularFile::Opened || data.size() > 64 * 1024 || !ParseCurveFile(data, points)) {
        QFunction::ShowMessage(this, tr("Failed to import file. Incorrect file format."), QString(), QString(), 1);
        return false;
    }
    // The file holds no maxima, so the present ones and the present line style are kept. The plot
    // gets the curve before the message box opens, as the page may be gone when the box closes.
    m_pDraw->SetLUTInfo(m_nIndexMax, m_nValueMax, points, m_nLineStyle);
    QFunction::ShowMessage(this, tr("Importing from file completed."), QString(), QString(), 0);
    return true;
}

QString QLUTWidget::AskFileName(bool bSave, const QString& strCaption, const QString& strFilter)
{
    // Not QFileDialog's static functions: their dialog lives on the stack
    // and would be deleted twice when this page goes with its dialog while
    // the file dialog is open (the camera was lost).
    QModalGuard<QFileDialog> dialog(new (std::nothrow) QFileDialog(this, strCaption, QString(), strFilter));
    if (!dialog)
        return QString();
    dialog->setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The dialog asks before replacing the file that will be written, the
    // one with the suffix.
    if (bSave)
        dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The guard is tested after exec(), since the dialog can be deleted with the page while it is
    // open; selectedFiles() would then be called on a dead object.
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return QString();
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void QLUTWidget::SaveToFile()
{
    QPointer<QLUTWidget> self(this);
    const QString strPath = AskFileName(true, tr("Save as txt File"), tr("txt File (*.txt)"));
    // An empty path is not enough to stop here: ExportToFile() looks at m_pDraw before the path,
    // which a deleted page no longer has. LoadFromFile() checks for the same reason.
    if (self)
        ExportToFile(strPath);
}

void QLUTWidget::LoadFromFile()
{
    QPointer<QLUTWidget> self(this);
    const QString strPath = AskFileName(false, tr("Open txt File"), tr("txt Files (*.txt)"));
    if (self)
        ImportFromFile(strPath);
}

// ---- language ----

void QLUTWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed; the texts set with tr() at
    // creation do not change by themselves.
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QLUTWidget::RefreshWidgetInfo()
{
    // Of the controls given a new text here the Clear button is created last, so if it exists the
    // others do too.
    if (!m_pClear)
        return;
    m_pEnableGroup->setTitle(tr("Enable"));
    m_pOptionGroup->setTitle(tr("Option"));
    m_pCameraGroup->setTitle(tr("Camera Operation"));
    m_pLoad->setText(tr("Load from Camera"));
    m_pApply->setText(tr("Apply to Camera"));
    m_pStyleGroup->setTitle(tr("Line Style"));
    // The texts are replaced in place, which keeps the chosen row; clearing and refilling the box
    // would change the current index and call LineStyleChanged().
    m_pLineStyle->setItemText(0, tr("Fold Line"));
    m_pLineStyle->setItemText(1, tr("Smooth Line"));
    m_pLineStyle->setItemText(2, tr("Free Line"));
    m_pFileGroup->setTitle(tr("File Operation"));
    m_pImport->setText(tr("Import from File"));
    m_pExport->setText(tr("Export to File"));
    m_pClear->setText(tr("Clear"));
}
