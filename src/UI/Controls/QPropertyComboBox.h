#pragma once

#include "QComboBoxEx.h"

#include <QVariant>

// Styled combo box bound to an enumeration or boolean node: each item
// carries the integer value that choosing it writes, and every reported
// change comes with the node name. Without a node name it is a plain styled
// box that ignores the mouse wheel.
class QPropertyComboBox : public QComboBoxEx
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when its own change handler cannot be connected.
    explicit QPropertyComboBox(QWidget* parent = nullptr);
    ~QPropertyComboBox() override;

    void SetNodeName(QString strNodeName);
    void AddItem(QString strText, int nValue);
    // While set, selection changes are not reported.
    void SetNoSigChangedFlage(bool bMute);
    // Selects the first item whose value equals vValue; no change when none
    // does. Reports the change unless the box is muted.
    void SetCurrentSel(QVariant vValue);

signals:
    void SigPropertyChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbo);

public slots:
    void OnCurrentIndexChanged(int nIndex);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    QString m_strNodeName;
    bool m_bNoSigChanged = false;
    // Set while rows are being inserted: the selection that an empty box
    // takes on its first item is the box's own doing, not a user's choice.
    bool m_bInserting = false;
};
