#include "QPropertyComboBox.h"

#include <QAbstractItemModel>
#include <QWheelEvent>

#include <new>

QPropertyComboBox::QPropertyComboBox(QWidget* parent)
    : QComboBoxEx(parent, COMBOBOX_STYLE_DARK)
{
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(13);
    setFont(f);

    // The box's model connected its own insertion handler (which selects the
    // first item of an empty box) before these, so the flag spans it.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this]() { m_bInserting = true; });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this]() { m_bInserting = false; });

    if (!connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                 &QPropertyComboBox::OnCurrentIndexChanged))
        throw std::bad_alloc();
}

QPropertyComboBox::~QPropertyComboBox() = default;

void QPropertyComboBox::SetNodeName(QString strNodeName)
{
    m_strNodeName = strNodeName;
}

void QPropertyComboBox::AddItem(QString strText, int nValue)
{
    addItem(strText, QVariant(nValue));
}

void QPropertyComboBox::SetNoSigChangedFlage(bool bMute)
{
    m_bNoSigChanged = bMute;
}

void QPropertyComboBox::SetCurrentSel(QVariant vValue)
{
    const int nValue = vValue.toInt();
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, Qt::UserRole).toInt() == nValue) {
            setCurrentIndex(i);
            return;
        }
    }
}

void QPropertyComboBox::OnCurrentIndexChanged(int nIndex)
{
    if (m_strNodeName.isEmpty() || m_bNoSigChanged)
        return;
    // No item chosen (the box was emptied) or the first item of a box being
    // filled: nothing the user picked, so nothing to write to the camera.
    if (nIndex < 0 || m_bInserting)
        return;
    emit SigPropertyChanged(m_strNodeName, itemData(nIndex, Qt::UserRole).toInt(), this);
}

void QPropertyComboBox::wheelEvent(QWheelEvent* e)
{
    // The wheel must never change a camera setting by accident.
    if (e)
        e->accept();
}
