// The questions a feature's editor asks through other integer nodes: its
// conditions (pIsImplemented, pIsAvailable, pIsLocked), which of an
// enumeration's entries are offered, and its increment, through a pValue
// chain when the feature has none of its own. The XML says which node to
// read; the read itself is the panel's (from the camera, or from what the
// reader thread read with the record being applied), so the class can be
// tested with any source of values.
#ifndef QFEATURENODEREADER_H
#define QFEATURENODEREADER_H

#include <QDomElement>
#include <QSet>
#include <QString>

#include <functional>

class QFeatureXmlModel;

class QFeatureNodeReader
{
public:
    // Reads one integer node; false when it cannot be read.
    using ReadFn = std::function<bool(const QString& strNode, qint64& nValue)>;

    QFeatureNodeReader(QFeatureXmlModel& model, ReadFn fnRead);

    bool ReadInteger(const QString& strNode, qint64& nValue) const;
    // An empty reference means implemented, available, not locked; a
    // reference holds only when it reads as a value other than 0.
    bool IsImplemented(const QString& strNode) const;
    bool IsAvailable(const QString& strNode) const;
    bool IsLocked(const QString& strNode) const;
    // An EnumEntry is offered when it is implemented, available and not
    // locked; its text is the display name, else the name.
    bool OfferedEntry(const QDomElement& entry, QString& strText, int& nValue) const;
    // The increment of the named integer, or of the first node along its
    // pValue chain that has Inc or pInc: a pInc that cannot be read gives 1,
    // an Inc that is no number 0. False when the chain has none, comes
    // back on itself or is too long to follow.
    bool IncByPValue(const QString& strName, qint64& nInc) const;

private:
    bool ReadCondition(const QString& strNode) const;

    QFeatureXmlModel& m_model;
    ReadFn m_fnRead;
};

#endif
