// The value part of a feature's description: an Integer's range and
// increment, a Float's range, an Enumeration's offered entries. While the
// panel applies a reader record, the range is the one the reader thread read
// with that record and no other feature's range is read: the GUI thread must
// not wait on a camera that may have stopped answering. Otherwise the range
// is read from the open camera.
//
// Threads: the GUI thread only.
#ifndef QFEATUREVALUEINFO_H
#define QFEATUREVALUEINFO_H

#include "QGetFeaturesThread.h"

#include <QString>

#include <functional>

class QDomElement;
class QFeaturesWidget;

class QFeatureValueInfo
{
public:
    // True while a record is applied, with its feature's name and values.
    using RecordFn = std::function<bool(QString& strName, _FEATURE_VALUE_& value)>;

    QFeatureValueInfo(QFeaturesWidget& panel, RecordFn fnRecord);

    // The HTML, starting with its line break; only that when nothing is known.
    QString Text(QDomElement* pElement);

private:
    QFeaturesWidget& m_panel;
    RecordFn m_fnRecord;
};

#endif
