/*
 * Brings one row of the feature tree up to date with a value that has already been read. Each
 * public method except IntReg hands Refresh a lambda that makes its editor; Refresh runs Begin,
 * CheckAccess, the lambda and Finish in that order and stops at the first that fails. Info carries
 * the texts Begin found in the element to the later steps. The lambdas may capture locals by
 * reference because they run before Refresh returns, whereas the queued slots run later and
 * capture only the panel pointer and a guarded editor pointer.
 */
#include "QFeatureEditorRefresh.h"

#include "QCameraRef.h"
#include "QFeatureEditorFactory.h"
#include "QFeaturesWidget.h"
#include "QIntegerParamSetCtrl.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"
#include "QPropertyPushButton.h"
#include "QTreeWidgetEx.h"
#include "QTreeWidgetItemEx.h"

#include <QDomElement>
#include <QPointer>

namespace {

// Camera-supplied text shown as a tooltip stays plain text.
QString PlainToolTip(const QString& strText)
{
    // An empty text must stay empty, since Qt shows no tooltip for it. Around other text the span
    // makes Qt read it as rich text, so that the escapes turn back into the characters they stand
    // for.
    if (strText.isEmpty())
        return strText;
    return QStringLiteral("<span>%1</span>").arg(strText.toHtmlEscaped());
}

// Outcome of an access mode: -1 no editor (hidden), 0 read-only, 1 writable
// mode (still subject to the lock and availability).
int AccessOutcome(GenApi::EAccessMode eMode)
{
    switch (eMode) {
    case GenApi::WO:
    case GenApi::RW:
        return 1;
    case GenApi::RO:
        return 0;
    // Every mode not named above ends here, NI and NA among them.
    default:
        return -1;
    }
}

} // namespace

// The panel and the factory are kept by reference and must outlive this object. The filter must
// hold a callable, because Finish calls it for each row it completes.
QFeatureEditorRefresh::QFeatureEditorRefresh(QFeaturesWidget& panel, QFeatureEditorFactory& editors,
                                             std::function<void(QTreeWidgetItemEx*, bool, const QString&)> fnFilter)
    : m_panel(panel)
    , m_editors(editors)
    , m_fnFilter(std::move(fnFilter))
{
}

void QFeatureEditorRefresh::Refresh(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites,
                                    const MakeEditor& make, QPropertyComboBox* pEnumCombo)
{
    // Asked before Begin, so that without a camera the row keeps its old editor and texts.
    if (!QCameraRef::LookUp(m_panel.GetCameraID()))
        return;
    Info info;
    QTreeWidgetItemEx* pItem = Begin(pElement, bFavorites, info, pEnumCombo);
    bool bWritable = false;
    // Stopping here also skips Finish, so the filter does not run on a row that CheckAccess has
    // just hidden.
    if (!pItem || !CheckAccess(pItem, info, eMode, bWritable))
        return;
    QWidget* pEditor = nullptr;
    if (!make(pItem, info, bWritable, pEditor))
        return;
    Finish(pItem, pEditor, bWritable, bFavorites, info.strName);
}

QTreeWidgetItemEx* QFeatureEditorRefresh::Begin(QDomElement* pElement, bool bFavorites, Info& info,
                                                QPropertyComboBox* pEnumCombo)
{
    QTreeWidgetEx* pTree = m_panel.GetTree();
    // The filter at the end goes by the user level and the search, so a panel without those two
    // widgets is turned away before the row is changed.
    if (!pElement || !pTree || !m_panel.GetUserLevelCombo() || !m_panel.GetSearchEdit())
        return nullptr;
    info.strName = pElement->attribute(QStringLiteral("Name"));
    QTreeWidgetItemEx* pItem = m_panel.GetItemByName(info.strName, bFavorites);
    if (!pItem)
        return nullptr;

    // The old editor is muted first: it must never report after it was
    // replaced (it may still hold the focus and an uncommitted text).
    if (QWidget* pOld = pTree->itemWidget(pItem, 1)) {
        pOld->blockSignals(true);
        // blockSignals mutes one object only, so the parts of a composite editor are muted one by
        // one; findChildren also finds nested ones.
        for (QObject* pChild : pOld->findChildren<QObject*>())
            pChild->blockSignals(true);
        // Qt deletes the removed widget later, from the event loop, so it can still receive events
        // after this call. That is why it was muted first.
        pTree->removeItemWidget(pItem, 1);
    }
    pItem->setText(1, QString());
    // The loop below sets only what the element has a child for, so the reset has to come before
    // it.
    pItem->ResetData();

    for (QDomElement child = pElement->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("DisplayName")) {
            pItem->setText(0, child.text());
            pItem->SetDisplayName(child.text());
        } else if (strTag == QLatin1String("ToolTip")) {
            // The tag's own text is not used here: its presence is the cue to build both tooltips
            // from the whole element. Column 0 shows the display name, column 1 the full
            // description.
            const QString strDoc = m_panel.GetFeatureDocText(pElement);
            pItem->SetToolTip(strDoc);
            pItem->setToolTip(1, strDoc);
            pItem->setToolTip(0, PlainToolTip(m_panel.GetFeatureDisplayName(pElement)));
        } else if (strTag == QLatin1String("Description")) {
            pItem->SetDescription(child.text());
        } else if (strTag == QLatin1String("Visibility")) {
            pItem->SetVisibility(child.text());
        } else if (strTag == QLatin1String("pIsImplemented")) {
            info.strImplemented = child.text();
        } else if (strTag == QLatin1String("pIsAvailable")) {
            info.strAvailable = child.text();
        } else if (strTag == QLatin1String("pIsLocked")) {
            info.strLocked = child.text();
        } else if (strTag == QLatin1String("pValue")) {
            info.strPValue = child.text();
        } else if (strTag == QLatin1String("pInc")) {
            info.strPInc = child.text();
        } else if (strTag == QLatin1String("Inc")) {
            info.strInc = child.text();
        } else if (strTag == QLatin1String("Representation")) {
            info.strRepresentation = child.text();
        } else if (strTag == QLatin1String("EnumEntry") && pEnumCombo) {
            // Only Enumeration passes a combo box. Its entries are added before the access check,
            // so a box may be filled and then never placed.
            m_panel.AddEnumerationEntry(pEnumCombo, &child);
        }
    }
    return pItem;
}

bool QFeatureEditorRefresh::CheckAccess(QTreeWidgetItemEx* pItem, const Info& info, GenApi::EAccessMode eMode,
                                        bool& bWritable)
{
    // Asked first: for an unimplemented feature the other two conditions are not evaluated, and
    // bWritable keeps the value the caller gave it.
    if (!m_panel.IsFeatureImplemented(info.strImplemented)) {
        pItem->SetVisibility(QStringLiteral("Invisible"));
        pItem->setHidden(true);
        return false;
    }
    const bool bAvailable = m_panel.IsFeatureAvailable(info.strAvailable);
    const bool bLocked = m_panel.IsFeatureLocked(info.strLocked);
    const int nOutcome = AccessOutcome(eMode);
    if (nOutcome < 0) {
        if (eMode == GenApi::NA)
            pItem->setText(1, QStringLiteral("<error!>"));
        pItem->SetVisibility(QStringLiteral("Invisible"));
        pItem->setHidden(true);
        return false;
    }
    // An unavailable or locked feature is not hidden: with RW and a lock the outcome is 1 but
    // bWritable is false, so the editor is made and Finish disables it.
    bWritable = nOutcome == 1 && bAvailable && !bLocked;
    return true;
}

void QFeatureEditorRefresh::Finish(QTreeWidgetItemEx* pItem, QWidget* pEditor, bool bWritable, bool bFavorites,
                                   const QString& strName)
{
    if (pEditor) {
        if (!bWritable) {
            pEditor->setEnabled(false);
            pItem->setDisabled(true);
        } else {
            // A new widget starts enabled, but the item outlives its editors and may still be
            // disabled from an earlier refresh, so it has to be enabled again here.
            pItem->setDisabled(false);
        }
    }
    // Rows without an editor are filtered as well.
    m_fnFilter(pItem, bFavorites, strName);
}

void QFeatureEditorRefresh::Boolean(QDomElement* pElement, GenApi::EAccessMode eMode, bool bValue, bool bFavorites)
{
    Refresh(pElement, eMode, bFavorites, [&](QTreeWidgetItemEx* pItem, const Info& info, bool, QWidget*& pEditor) {
        QPropertyComboBox* pCombo = m_editors.Boolean(pItem, info.strName, bValue);
        if (!pCombo)
            return false;
        // The slot call is queued, and another refresh of this row may delete the combo box before
        // it runs. The guard then passes null instead of a dangling pointer, so the slot must
        // accept null. The signal's own pointer argument is ignored for the same reason.
        QPointer<QPropertyComboBox> guard(pCombo);
        QFeaturesWidget* pPanel = &m_panel;
        pEditor = pCombo;
        // Connected only after the factory has set the value. The conversion to bool gives both
        // returns of the lambda one type, and a failed connect ends the refresh.
        return bool(QObject::connect(pCombo, &QPropertyComboBox::SigPropertyChanged, pPanel,
                                     [pPanel, guard](QString strNode, int nValue, QPropertyComboBox*) {
                                         pPanel->OnBooleanNodeValueChanged(strNode, nValue, guard.data());
                                     },
                                     Qt::QueuedConnection));
    });
}

void QFeatureEditorRefresh::Command(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites)
{
    Refresh(pElement, eMode, bFavorites, [&](QTreeWidgetItemEx* pItem, const Info& info, bool, QWidget*& pEditor) {
        // A command has no value to show, so WO and RW give the same button.
        QPropertyPushButton* pButton = m_editors.Command(pItem, info.strName);
        if (!pButton)
            return false;
        // Guarded as in Boolean, because the button may be gone when the queued call runs.
        QPointer<QPropertyPushButton> guard(pButton);
        QFeaturesWidget* pPanel = &m_panel;
        pEditor = pButton;
        return bool(QObject::connect(pButton, &QPropertyPushButton::SigBtnClicked, pPanel,
                                     [pPanel, guard](QString strNode, QPropertyPushButton*) {
                                         pPanel->OnCommandNodeBtnClicked(strNode, guard.data());
                                     },
                                     Qt::QueuedConnection));
    });
}

qint64 QFeatureEditorRefresh::SliderIncrement(const Info& info)
{
    qint64 nInc = 1;
    // The first source present decides, with no fallback to the next: a pInc that cannot be read
    // gives 1 even when Inc is there. An Inc text that is no decimal number gives 0, which
    // IntegerSlider raises to 1.
    if (!info.strPInc.isEmpty()) {
        qint64 nRead = 1;
        if (m_panel.GetIntegerInc(info.strPInc, nRead))
            nInc = nRead;
    } else if (!info.strInc.isEmpty()) {
        nInc = info.strInc.toLongLong();
    } else if (!info.strPValue.isEmpty()) {
        qint64 nRead = 1;
        if (m_panel.GetInterIncByPValue(info.strPValue, nRead))
            nInc = nRead;
    }
    return nInc;
}

// The limits arrive maximum first and are passed on minimum first. Both have the same type, so a
// swap would compile and turn 0 to 255 into a reversed range.
void QFeatureEditorRefresh::Integer(QDomElement* pElement, GenApi::EAccessMode eMode, long long nValue,
                                    long long nMax, long long nMin, bool bFavorites)
{
    Refresh(pElement, eMode, bFavorites, [&](QTreeWidgetItemEx* pItem, const Info& info, bool, QWidget*& pEditor) {
        switch (QFeatureEditorFactory::ChooseIntegerEditor(info.strRepresentation, nMin, nMax, eMode)) {
        case QFeatureEditorFactory::INTEGER_LINE_EDIT: {
            QPropertyLineEdit* pEdit =
                m_editors.IntegerLineEdit(pItem, info.strName, info.strRepresentation, nValue, nMin, nMax);
            pEditor = pEdit;
            return pEdit && QObject::connect(pEdit, &QPropertyLineEdit::SigIntegerPropertyChanged, &m_panel,
                                             &QFeaturesWidget::OnIntegerNodeValueChanged, Qt::QueuedConnection);
        }
        // pEditor stays null, and Finish leaves the item's state alone without an editor, so the
        // row is disabled here.
        case QFeatureEditorFactory::INTEGER_TEXT:
            pItem->setText(1, QString::number(nValue));
            pItem->setDisabled(true);
            return true;
        case QFeatureEditorFactory::INTEGER_SLIDER: {
            // The increment may need a node read through the panel, so it is worked out only when
            // a slider is really made.
            QIntegerParamSetCtrl* pCtrl =
                m_editors.IntegerSlider(pItem, info.strName, nValue, nMin, nMax, SliderIncrement(info));
            pEditor = pCtrl;
            return pCtrl && QObject::connect(pCtrl, &QIntegerParamSetCtrl::SigValueChanged, &m_panel,
                                             &QFeaturesWidget::OnIntegerNodeValueChanged, Qt::QueuedConnection);
        }
        }
        return true;
    });
}

void QFeatureEditorRefresh::Enumeration(QDomElement* pElement, GenApi::EAccessMode eMode, int nValue,
                                        bool bFavorites)
{
    // Refresh makes the same check; doing it here first avoids creating a combo box for nothing.
    if (!QCameraRef::LookUp(m_panel.GetCameraID()))
        return;
    // The entries are added while the element is read, before the combo
    // box has its place in the tree.
    QPropertyComboBox* pCombo = QFeatureEditorFactory::NewEnumeration();
    if (!pCombo)
        return;
    bool bPlaced = false;
    Refresh(
        pElement, eMode, bFavorites,
        [&](QTreeWidgetItemEx* pItem, const Info& info, bool, QWidget*& pEditor) {
            m_editors.PlaceEnumeration(pItem, pCombo, info.strName, nValue);
            // The tree owns the combo box from the placement on. The flag is set before connect,
            // so that a failed connection cannot lead to the delete below.
            bPlaced = true;
            QPointer<QPropertyComboBox> guard(pCombo);
            QFeaturesWidget* pPanel = &m_panel;
            pEditor = pCombo;
            return bool(QObject::connect(pCombo, &QPropertyComboBox::SigPropertyChanged, pPanel,
                                         [pPanel, guard](QString strNode, int nNewValue, QPropertyComboBox*) {
                                             pPanel->OnEnumerationNodeValueChanged(strNode, nNewValue, guard.data());
                                         },
                                         Qt::QueuedConnection));
        },
        pCombo);
    // Refresh stopped before the lambda, for instance because the feature has no item or
    // CheckAccess hid it. The box still belongs to this method then.
    if (!bPlaced)
        delete pCombo;
}

void QFeatureEditorRefresh::Float(QDomElement* pElement, GenApi::EAccessMode eMode, float fValue, float fMax,
                                  float fMin, bool bFavorites)
{
    Refresh(pElement, eMode, bFavorites, [&](QTreeWidgetItemEx* pItem, const Info& info, bool, QWidget*& pEditor) {
        // The limits change order here too: fMax comes before fMin in this method, after it in the
        // factory.
        QPropertyLineEdit* pEdit = m_editors.Float(pItem, info.strName, fValue, fMin, fMax);
        pEditor = pEdit;
        return pEdit && QObject::connect(pEdit, &QPropertyLineEdit::SigPropertyChanged, &m_panel,
                                         &QFeaturesWidget::OnFloatNodeValueChanged, Qt::QueuedConnection);
    });
}

void QFeatureEditorRefresh::StringReg(QDomElement* pElement, GenApi::EAccessMode eMode, const char* pValue,
                                      int nMaxLength, bool bFavorites)
{
    Refresh(pElement, eMode, bFavorites,
            [&](QTreeWidgetItemEx* pItem, const Info& info, bool bWritable, QWidget*& pEditor) {
                // A null pointer shows as an empty text. The characters are copied into a QString
                // here, so pValue has to stay valid only during this call.
                QPropertyLineEdit* pEdit = m_editors.String(pItem, info.strName, QString::fromUtf8(pValue ? pValue : ""),
                                                            nMaxLength, bWritable);
                pEditor = pEdit;
                return pEdit && QObject::connect(pEdit, &QPropertyLineEdit::SigStringRegPropertyChanged, &m_panel,
                                                 &QFeaturesWidget::OnStringRegNodeValueChanged, Qt::QueuedConnection);
            });
}

void QFeatureEditorRefresh::IntReg(QDomElement* pElement, bool bFavorites)
{
    // No editor and no camera needed: only the level and the search decide
    // whether it shows.
    Info info;
    QTreeWidgetItemEx* pItem = Begin(pElement, bFavorites, info, nullptr);
    if (!pItem)
        return;
    // A fixed text is shown instead of the register's content.
    pItem->setText(1, QStringLiteral("IntRegValue"));
    // With no editor, the false for bWritable has no effect.
    Finish(pItem, nullptr, false, bFavorites, info.strName);
}
