// XML read into a DOM document only when it is small and shallow enough.
//
// Qt's DOM parser, the DOM's destructor and the program's walks over a
// document all recurse once per nesting level: a file nested a few hundred
// thousand elements deep ends the program with a stack overflow. Every XML
// text the program reads (favourites, parameter files, a camera's GenICam
// description) therefore goes through a streaming pass first, which does not
// recurse: the text is refused when it is nested deeper than the limit or is
// not well-formed, and a file also when it is larger than its limit, before
// any DOM is built.
#ifndef QBOUNDEDXML_H
#define QBOUNDEDXML_H

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace QBoundedXml {

// The nesting that the camera description parser of the node layer also
// allows; real files use a handful of levels.
constexpr int kMaxDepth = 256;
// Favourites and parameter files are a few kilobytes.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

enum Result {
    Ok,
    NotOpened,  // missing or unreadable
    NotRegular, // a FIFO, socket, device or directory
    TooLarge,
    TooDeep,
    Malformed
};

struct Outcome
{
    Result eResult = Ok;
    // For Malformed: the parser's message and where it stopped.
    QString strMessage;
    qint64 nLine = 0;
};

// The text as bytes: the parser honours the encoding declaration.
Outcome Parse(const QByteArray& text, QDomDocument& doc, bool bNamespaces = false, int nMaxDepth = kMaxDepth);
// Text already decoded: any encoding declaration is ignored.
Outcome Parse(const QString& text, QDomDocument& doc, bool bNamespaces = false, int nMaxDepth = kMaxDepth);
// A file by its path; only a regular file is opened (see QRegularFile). A
// UTF-8 byte-order mark at its start is skipped before its declared
// encoding applies.
Outcome ParseFile(const QString& strPath, QDomDocument& doc, qint64 nMaxSize = kMaxFileSize,
                  int nMaxDepth = kMaxDepth);

} // namespace QBoundedXml

#endif
