/*
 * Pairs a line edit with a button that opens the directory chooser at the path now in the field
 * and writes the choice back. The field holds the only copy of the path, which text() and
 * setText() read and write; nothing here checks that the folder exists.
 */
#include "QFolderSelectWidget.h"

#include "QImageButton.h"
#include "QLineEditEx.h"

#include <QFileDialog>
#include <QHBoxLayout>

#include <new>

QFolderSelectWidget::QFolderSelectWidget(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget())
        throw std::bad_alloc();
}

QFolderSelectWidget::~QFolderSelectWidget() = default;

bool QFolderSelectWidget::InitWidget()
{
    if (!m_pFolderBtn) {
        m_pFolderBtn = new (std::nothrow) QImageButton(false);
        if (!m_pFolderBtn)
            return false;
        m_pFolderBtn->setParent(this);
    }
    if (!m_pLineEdit && !(m_pLineEdit = new (std::nothrow) QLineEditEx(this)))
        return false;
    if (!m_pLayout && !(m_pLayout = new (std::nothrow) QHBoxLayout))
        return false;
    // Under the mouse the button keeps its face; it lights up only while
    // pressed.
    m_pFolderBtn->SetBtnImage(QStringLiteral(":/JAS/Resources/ComboBox/comboboxpathbtn.png"),
                              QStringLiteral(":/JAS/Resources/ComboBox/comboboxpathbtn.png"),
                              QStringLiteral(":/JAS/Resources/ComboBox/comboboxpathbtnhov.png"),
                              QStringLiteral(":/JAS/Resources/ComboBox/ComboBoxPathBtnDis.png"));
    m_pFolderBtn->setFixedWidth(26);
    m_pLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLineEdit->setFixedHeight(26);
    m_pLayout->addWidget(m_pLineEdit);
    m_pLayout->addWidget(m_pFolderBtn);
    // No gap and no margins, so the button looks joined to the field's end.
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_pLayout);
    // A failed connection counts as a failed build and makes the constructor throw.
    return connect(m_pFolderBtn, SIGNAL(clicked()), this, SLOT(OnBtnSelectFolder()));
}

QString QFolderSelectWidget::text()
{
    return m_pLineEdit ? m_pLineEdit->text() : QString();
}

void QFolderSelectWidget::setText(QString strText)
{
    if (m_pLineEdit)
        m_pLineEdit->setText(strText);
}

void QFolderSelectWidget::OnBtnSelectFolder()
{
    // Blocks until the chooser closes; symbolic links are returned as picked and not resolved to
    // their targets.
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Open Directory"), text(),
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser returns nothing: the field keeps its text.
    if (!dir.isEmpty())
        setText(dir);
}
