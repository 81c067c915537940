/*
 * Runs on a worker thread and either writes a camera's feature values to an XML file or writes
 * such a file's values back to the camera. A setter chooses the job and run() carries it out,
 * ending with one result signal. Saving reads each listed feature by its type and emits a
 * Name/Type/Value block; loading parses the file, compares the camera model where one applies,
 * then walks the blocks several times, since features depend on one another. Each load records an
 * outcome per feature name, and the getters turn these into lists and a message. The member mutex
 * covers the shared maps and texts for short moments, while the camera's transaction lock spans a
 * whole save or load.
 */
#include "QFeaturesLoadSaveThread.h"

#include "QBoundedXml.h"
#include "QCameraRef.h"
#include "ZiDovuzoRidavaz.h"

#include <QDomDocument>
#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// The declared encoding holds because EscapeText leaves only ASCII characters in names, types and
// values, and ASCII bytes mean the same in GB2312.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

// SaveFeatures writes the model line and LoadFeatures compares it under this one condition, so
// both sides change together when a device type is added.
bool HasModelLine(QCamera* pCamera)
{
    const unsigned int nType = pCamera->GetCameraType();
    return nType == JA_GIGE_DEVICE || nType == JA_USB_DEVICE;
}

// One block's value, converted from the file's text by its type.
struct BlockValue
{
    // ParseBlockValue and ReadBlockValue fill only the member that belongs to the block's type;
    // the others keep their defaults, so the type string has to travel with the value.
    long long nInteger = 0; // Boolean (0 or 1), Enumeration, Integer
    float fFloat = 0;
    // UTF-8 bytes, the form in which the text is handed to the camera's string call.
    QByteArray string;
};

// The file's text in its type's own form, or false: a Boolean is 0 or 1, an
// Enumeration and an Integer a decimal number of their width, a Float a finite
// number of float range. Nothing else is ever turned into a 0.
bool ParseBlockValue(const QString& strType, const QString& strText, BlockValue& value)
{
    // Stays false for a type outside the five below, so an unknown type is refused rather than
    // read as zero.
    bool bOk = false;
    if (strType == QLatin1String("Boolean")) {
        const QString strTrimmed = strText.trimmed();
        bOk = strTrimmed == QLatin1String("0") || strTrimmed == QLatin1String("1");
        value.nInteger = strTrimmed == QLatin1String("1") ? 1 : 0;
    } else if (strType == QLatin1String("Enumeration")) {
        // toInt also fails on overflow: "2147483648" is one past the int range, so bOk becomes
        // false and nothing is narrowed silently by the later cast to int.
        value.nInteger = strText.toInt(&bOk);
    } else if (strType == QLatin1String("Integer")) {
        value.nInteger = strText.toLongLong(&bOk);
    } else if (strType == QLatin1String("Float")) {
        value.fFloat = strText.toFloat(&bOk);
        // Qt's toFloat accepts "inf" and "nan" as successful conversions, so the finite test is
        // what keeps them from the camera.
        bOk = bOk && std::isfinite(value.fFloat);
    } else if (strType == QLatin1String("StringReg")) {
        value.string = strText.toUtf8();
        bOk = true;
    }
    return bOk;
}

// A value as the save writes it, so that a value read back compares with the
// file's text however the file spelled it ("0.5" and "0.500000").
QString FormatBlockValue(const QString& strType, const BlockValue& value)
{
    // Six decimals are also the tolerance of the comparison made after a refused write: 0.1234561
    // and 0.1234564 both become "0.123456" and count as equal. SaveFeatures formats floats the
    // same way, and the two must stay alike.
    if (strType == QLatin1String("Float"))
        return QString::number(static_cast<double>(value.fFloat), 'f', 6);
    if (strType == QLatin1String("StringReg"))
        return QString::fromUtf8(value.string);
    // Boolean, Enumeration and Integer all arrive here; a file text of "007" was parsed to 7 and
    // so matches a camera value of 7.
    return QString::number(value.nInteger);
}

// Reads the feature's current value; false when it cannot be read.
bool ReadBlockValue(QCamera* pCamera, const char* pName, const QString& strType, BlockValue& value)
{
    if (strType == QLatin1String("Boolean")) {
        int nValue = 0;
        if (!pCamera->GetBooleanNodePropertyValue(pName, &nValue))
            return false;
        // Any non-zero answer becomes 1, because the file's Boolean is held as 0 or 1 and the two
        // are compared as text.
        value.nInteger = nValue != 0 ? 1 : 0;
        return true;
    }
    if (strType == QLatin1String("Enumeration")) {
        int nValue = 0;
        if (!pCamera->GetEnumerationNodePropertyValue(pName, &nValue, nullptr, 0))
            return false;
        value.nInteger = nValue;
        return true;
    }
    if (strType == QLatin1String("Integer"))
        return pCamera->GetIntegerNodePropertyValue(pName, &value.nInteger) != 0;
    if (strType == QLatin1String("Float"))
        return pCamera->GetFloatNodePropertyValue(pName, &value.fFloat) != 0;
    if (strType == QLatin1String("StringReg")) {
        char szBuf[513];
        // The buffer has one byte more than the 512 passed to the camera. Clearing it and setting
        // the last byte guarantee a terminator even if the camera fills all 512, and strnlen then
        // cuts the value at the first zero byte.
        std::memset(szBuf, 0, sizeof(szBuf));
        if (!pCamera->GetStringRegNodePropertyValue(pName, szBuf, 512))
            return false;
        szBuf[512] = '\0';
        value.string = QByteArray(szBuf, static_cast<int>(strnlen(szBuf, 512)));
        return true;
    }
    return false;
}

} // namespace

QFeaturesLoadSaveThread::QFeaturesLoadSaveThread() = default;

QFeaturesLoadSaveThread::~QFeaturesLoadSaveThread()
{
    quit();
    // Blocks until run() has returned, so a save or load in progress finishes before the members
    // it uses are destroyed.
    wait();
}

void QFeaturesLoadSaveThread::SetCameraID(long lCameraID)
{
    m_lCameraID = lCameraID;
}

void QFeaturesLoadSaveThread::SetFeaturesLoadInfo(QString strPath)
{
    m_strLoadPath = strPath;
    m_nOperation = 0;
}

// The map goes from feature name to type, not to value; the values are read from the camera when
// the save runs. The map is copied, so the caller may change its own afterwards.
void QFeaturesLoadSaveThread::SetFeaturesSaveInfo(QMap<QString, QString>& mapFeatures, QString strPath)
{
    QMutexLocker locker(&m_lock);
    m_mapFeatures = mapFeatures;
    m_strSavePath = strPath;
    m_nOperation = 1;
}

// Names come out in QMap key order, each once, whatever the number of blocks or passes that
// touched the feature.
QStringList QFeaturesLoadSaveThread::GetRefusedFeatures()
{
    QMutexLocker locker(&m_lock);
    QStringList list;
    for (auto it = m_mapLoadResults.constBegin(); it != m_mapLoadResults.constEnd(); ++it)
        if (it.value() == BlockRefused)
            list << it.key();
    return list;
}

QStringList QFeaturesLoadSaveThread::GetInvalidFeatures()
{
    QMutexLocker locker(&m_lock);
    QStringList list;
    for (auto it = m_mapLoadResults.constBegin(); it != m_mapLoadResults.constEnd(); ++it)
        if (it.value() == BlockInvalid)
            list << it.key();
    return list;
}

// Builds the message for the last load, one line per reason. The text is empty when the load ended
// before any reason was recorded, for instance with an empty path or no camera.
QString QFeaturesLoadSaveThread::GetLoadFailureDetails()
{
    QStringList lines;
    QBoundedXml::Result eFileResult = QBoundedXml::Ok;
    QString strParserMessage;
    qint64 nParserLine = 0;
    QString strFileModel, strCameraModel;
    {
        // The fields are copied in one locked step so that they belong together. The scope ends
        // before GetInvalidFeatures and GetRefusedFeatures are called, because each takes m_lock
        // itself and a non-recursive mutex would deadlock.
        QMutexLocker locker(&m_lock);
        eFileResult = static_cast<QBoundedXml::Result>(m_nFileResult);
        strParserMessage = m_strParserMessage;
        nParserLine = m_nParserLine;
        strFileModel = m_strFileModel;
        strCameraModel = m_strCameraModel;
    }
    switch (eFileResult) {
    case QBoundedXml::Ok:
        break;
    case QBoundedXml::NotOpened:
        lines << QWidget::tr("The file cannot be read.");
        break;
    case QBoundedXml::NotRegular:
        lines << QWidget::tr("The file is not a regular file.");
        break;
    case QBoundedXml::TooLarge:
        lines << QWidget::tr("The file is larger than %1 bytes.").arg(QBoundedXml::kMaxFileSize);
        break;
    case QBoundedXml::TooDeep:
        lines << QWidget::tr("The file's elements are nested deeper than %1 levels.").arg(QBoundedXml::kMaxDepth);
        break;
    case QBoundedXml::Malformed:
        lines << QWidget::tr("The file is not well-formed XML (line %1: %2).").arg(nParserLine).arg(strParserMessage);
        break;
    }
    // The two-argument form of arg() replaces both places in one pass, so a model name that
    // contains "%2" is not expanded again.
    if (strFileModel != strCameraModel) // both empty unless the models differ
        lines << QWidget::tr("The file was saved from a camera of the model \"%1\"; this camera is a \"%2\".")
                     .arg(strFileModel, strCameraModel);
    const QStringList invalid = GetInvalidFeatures();
    if (!invalid.isEmpty())
        lines << QWidget::tr("Values not valid for their type, not written: %1").arg(invalid.join(QStringLiteral(", ")));
    const QStringList refused = GetRefusedFeatures();
    if (!refused.isEmpty())
        lines << QWidget::tr("The camera refused: %1").arg(refused.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

void QFeaturesLoadSaveThread::run()
{
    // The setter called last decides the job, so it must be called before start(). The result is
    // computed before the signal is emitted, which means the load results are complete when a slot
    // asks for them.
    if (m_nOperation == 0)
        emit SigFeaturesLoadRst(LoadFeatures());
    else if (m_nOperation == 1)
        emit SigFeaturesSaveRst(SaveFeatures(), m_strSavePath);
}

QString QFeaturesLoadSaveThread::EscapeText(const QString& strText)
{
    QString strOut;
    strOut.reserve(strText.size());
    // Works on whole code points, so a character outside the 16-bit range, stored as two QChars,
    // gives one reference such as 128512 rather than two invalid halves. Each input character is
    // handled once, so an ampersand produced here is not escaped again.
    const QVector<uint> codes = strText.toUcs4();
    for (uint c : codes) {
        if (c == '&')
            strOut += QLatin1String("&amp;");
        else if (c == '<')
            strOut += QLatin1String("&lt;");
        else if (c == '>')
            strOut += QLatin1String("&gt;");
        else if (c < 0x80)
            strOut += QChar(static_cast<ushort>(c));
        else
            strOut += QStringLiteral("&#%1;").arg(c);
    }
    return strOut;
}

QString QFeaturesLoadSaveThread::GenerateFeatureValueInfo(QString strName, QString strType, QString strValue)
{
    // All three values go into a single arg() call: a feature value containing "%3" stays as it
    // is, which chained calls would not ensure.
    return QStringLiteral("<Feature>\r\n<Name>%1</Name>\r\n<Type>%2</Type>\r\n<Value>%3</Value>\r\n</Feature>\r\n")
        .arg(EscapeText(strName), EscapeText(strType), EscapeText(strValue));
}

bool QFeaturesLoadSaveThread::SaveFeatures()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    // Held until the file is written, so no other holder of this lock can move a selector between
    // choosing a channel and reading its ratio. Both SaveFeatures and LoadFeatures take this lock
    // before m_lock; the reverse order elsewhere could deadlock.
    std::lock_guard<std::recursive_mutex> transaction(camera->GetTransactionLock());

    QMap<QString, QString> mapFeatures;
    QString strPath;
    {
        // A private copy lets the slow camera reads run without blocking callers that need m_lock.
        QMutexLocker locker(&m_lock);
        mapFeatures = m_mapFeatures;
        strPath = m_strSavePath;
    }

    QString strText = QLatin1String(kDeclaration);
    strText += QLatin1String("<Features>\r\n");
    if (HasModelLine(camera.Get()))
        strText += QStringLiteral("<DeviceModelName>%1</DeviceModelName>\r\n").arg(EscapeText(camera->GetCameraModelName()));

    for (auto it = mapFeatures.constBegin(); it != mapFeatures.constEnd(); ++it) {
        const QString& strName = it.key();
        const QString& strType = it.value();
        // Left out of the file, so loading a saved file changes neither the camera's default user
        // set nor the selected one.
        if (strName == QLatin1String("UserSetDefault") || strName == QLatin1String("UserSetSelector"))
            continue;
        const QByteArray name = strName.toUtf8();
        if (strName == QLatin1String("BalanceRatioSelector") && strType == QLatin1String("Enumeration")) {
            // One block per channel: select it, then save the ratio it shows.
            for (int nSelector = 0; nSelector < 3; ++nSelector) {
                camera->SetEnumerationNodePropertyValue("BalanceRatioSelector", nSelector);
                // The selector block comes directly before its ratio, and LoadFeatures relies on
                // that file order to write each ratio with its channel selected.
                strText += GenerateFeatureValueInfo(strName, strType, QString::number(nSelector));
                long long nRatio = 0;
                if (camera->GetIntegerNodePropertyValue("BalanceRatio", &nRatio))
                    strText += GenerateFeatureValueInfo(QStringLiteral("BalanceRatio"), QStringLiteral("Integer"),
                                                        QString::number(nRatio));
            }
            continue;
        }
        QString strValue;
        bool bRead = false;
        if (strType == QLatin1String("Boolean")) {
            int nValue = 0;
            bRead = camera->GetBooleanNodePropertyValue(name.constData(), &nValue) != 0;
            strValue = QString::number(nValue);
        } else if (strType == QLatin1String("Integer")) {
            long long nValue = 0;
            bRead = camera->GetIntegerNodePropertyValue(name.constData(), &nValue) != 0;
            strValue = QString::number(nValue);
        } else if (strType == QLatin1String("Enumeration")) {
            int nValue = 0;
            bRead = camera->GetEnumerationNodePropertyValue(name.constData(), &nValue, nullptr, 0) != 0;
            strValue = QString::number(nValue);
        } else if (strType == QLatin1String("Float")) {
            float fValue = 0;
            bRead = camera->GetFloatNodePropertyValue(name.constData(), &fValue) != 0;
            strValue = QString::number(static_cast<double>(fValue), 'f', 6);
        } else if (strType == QLatin1String("StringReg")) {
            char szBuf[513];
            std::memset(szBuf, 0, sizeof(szBuf));
            bRead = camera->GetStringRegNodePropertyValue(name.constData(), szBuf, 512) != 0;
            szBuf[512] = '\0';
            strValue = QString::fromUtf8(szBuf, static_cast<int>(strnlen(szBuf, 512)));
        }
        // A feature that cannot be read, or whose type is none of the five, is omitted; the save
        // goes on and can still return true.
        if (bRead)
            strText += GenerateFeatureValueInfo(strName, strType, strValue);
    }
    strText += QLatin1String("</Features>");

    // Whole file or nothing: an interrupted write leaves the old file.
    QSaveFile file(strPath);
    if (strPath.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    // Loses nothing, since every character of 0x80 and above has already become a numeric
    // reference.
    const QByteArray bytes = strText.toLatin1();
    // After a short write the temporary file is discarded, so commit() never replaces the old file
    // with a partial one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool QFeaturesLoadSaveThread::LoadFeatures()
{
    {
        // Clears the previous load's outcome before the first return, so the getters never mix two
        // loads.
        QMutexLocker locker(&m_lock);
        m_mapLoadResults.clear();
        m_nFileResult = QBoundedXml::Ok;
        m_strParserMessage.clear();
        m_nParserLine = 0;
        m_strFileModel.clear();
        m_strCameraModel.clear();
    }
    if (m_strLoadPath.isEmpty() || !QFile::exists(m_strLoadPath))
        return false;
    // Bounded: a FIFO, a huge or a deeply nested file is refused with its
    // reason instead of hanging this thread or overflowing its stack.
    QDomDocument doc;
    // The whole file is parsed before the camera is looked up, so a malformed file fails without a
    // single feature written.
    const QBoundedXml::Outcome outcome = QBoundedXml::ParseFile(m_strLoadPath, doc);
    if (outcome.eResult != QBoundedXml::Ok) {
        QMutexLocker locker(&m_lock);
        m_nFileResult = outcome.eResult;
        m_strParserMessage = outcome.strMessage;
        m_nParserLine = outcome.nLine;
        return false;
    }

    const QDomElement root = doc.documentElement();
    const QDomElement first = root.firstChildElement();
    if (first.isNull())
        return false;

    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    std::lock_guard<std::recursive_mutex> transaction(camera->GetTransactionLock());
    if (HasModelLine(camera.Get())) {
        const QString strCameraModel = camera->GetCameraModelName();
        // The model text must match exactly; on a difference both names are kept for the message
        // and nothing is written.
        if (strCameraModel != first.text()) {
            QMutexLocker locker(&m_lock);
            m_strFileModel = first.text();
            m_strCameraModel = strCameraModel;
            return false;
        }
    }

    // Booleans go first, so that enumerations and numbers which depend on a switch find it already
    // set.
    for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
        LoadBoolFeature(e);
    // Enumerations and the other types are written together in file order. With selector 0, ratio,
    // selector 1, ratio, selector 2, ratio, each ratio is written right after its own selector; a
    // separate pass for all enumerations would leave every ratio to the last channel.
    for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement()) {
        LoadEnumeFeature(e);
        LoadInterFloatStringFeature(e);
    }
    // Numbers and strings are written three times in all. A value refused at first because it
    // depends on one further down gets another chance once that one is set, and the later outcome
    // replaces the earlier one. Repeated ratios go to the channel selected last, whose own ratio
    // is also the last in a saved file.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
            LoadInterFloatStringFeature(e);

    // The loaders' return values are not used, because false also means that a block belongs to
    // another pass; the recorded outcomes decide. Blocks that were passed over do not make the
    // load fail.
    return GetRefusedFeatures().isEmpty() && GetInvalidFeatures().isEmpty();
}

bool QFeaturesLoadSaveThread::LoadBoolFeature(QDomElement& element)
{
    return LoadFeature(element, LoadBool);
}

bool QFeaturesLoadSaveThread::LoadEnumeFeature(QDomElement& element)
{
    return LoadFeature(element, LoadEnum);
}

bool QFeaturesLoadSaveThread::LoadInterFloatStringFeature(QDomElement& element)
{
    return LoadFeature(element, LoadOther);
}

// Handles one block for one pass: collect its texts, check the type against the pass, convert,
// write, and record the outcome under the feature's name. LoadFeatures calls it with the
// transaction lock held.
bool QFeaturesLoadSaveThread::LoadFeature(QDomElement& element, LoadKind eKind)
{
    if (element.isNull())
        return false;
    QString strName, strType, strValue;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("Name"))
            strName = child.text();
        else if (strTag == QLatin1String("Type"))
            strType = child.text();
        else if (strTag == QLatin1String("Value"))
            strValue = child.text();
    }
    // An incomplete block, including one with an empty Value, is skipped without an entry in the
    // results.
    if (strName.isEmpty() || strType.isEmpty() || strValue.isEmpty())
        return false;

    // Every pass offers all blocks, so this filter keeps a Boolean from being written again in the
    // later ones. A type that fits no kind is skipped in each pass and is not reported.
    const bool bMine = (eKind == LoadBool && strType == QLatin1String("Boolean")) ||
                       (eKind == LoadEnum && strType == QLatin1String("Enumeration")) ||
                       (eKind == LoadOther && (strType == QLatin1String("Integer") ||
                                               strType == QLatin1String("Float") ||
                                               strType == QLatin1String("StringReg")));
    if (!bMine)
        return false;

    // Text that is no value of the block's type is named and nothing is
    // written for it. The mark stays, even if another block of that name
    // is written later.
    BlockValue value;
    if (!ParseBlockValue(strType, strValue, value)) {
        QMutexLocker locker(&m_lock);
        m_mapLoadResults[strName] = BlockInvalid;
        return false;
    }

    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    const QByteArray name = strName.toUtf8();
    int nResult = 0;
    if (strType == QLatin1String("Boolean")) {
        nResult = camera->SetBooleanNodePropertyValue(name.constData(), static_cast<int>(value.nInteger));
    } else if (strType == QLatin1String("Enumeration")) {
        nResult = camera->SetEnumerationNodePropertyValue(name.constData(), static_cast<int>(value.nInteger));
    } else if (strType == QLatin1String("Integer")) {
        nResult = camera->SetIntegerNodePropertyValue(name.constData(), value.nInteger);
    } else if (strType == QLatin1String("Float")) {
        nResult = camera->SetFloatNodePropertyValue(name.constData(), value.fFloat);
    } else {
        nResult = camera->SetStringRegNodePropertyValue(name.constData(), value.string.constData());
    }
    if (nResult == 0) {
        // A refused write changes nothing that matters when the feature
        // already holds the file's value: a camera's own file names, for
        // example, the mode of an input line, which is locked.
        BlockValue current;
        if (ReadBlockValue(camera.Get(), name.constData(), strType, current) &&
            FormatBlockValue(strType, current) == FormatBlockValue(strType, value))
            nResult = 1;
    }
    // Taken only after the camera calls, so a slow device does not hold up the getters.
    QMutexLocker locker(&m_lock);
    // A name without an entry counts as BlockWritten here, so its first outcome is stored.
    // Afterwards the latest write wins: refused, then accepted, ends as BlockWritten, while
    // BlockInvalid stays.
    if (m_mapLoadResults.value(strName, BlockWritten) != BlockInvalid)
        m_mapLoadResults[strName] = nResult != 0 ? BlockWritten : BlockRefused;
    return nResult != 0;
}
