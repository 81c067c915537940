#include "QBoundedXml.h"

#include "QRegularFile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace QBoundedXml {

namespace {

// Walks the whole text once, keeping only the current depth.
Outcome Check(QXmlStreamReader& reader, int nMaxDepth)
{
    Outcome outcome;
    int nDepth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType eToken = reader.readNext();
        if (eToken == QXmlStreamReader::StartElement) {
            if (++nDepth > nMaxDepth) {
                outcome.eResult = TooDeep;
                outcome.nLine = reader.lineNumber();
                return outcome;
            }
        } else if (eToken == QXmlStreamReader::EndElement) {
            --nDepth;
        }
    }
    if (reader.hasError()) {
        outcome.eResult = Malformed;
        outcome.strMessage = reader.errorString();
        outcome.nLine = reader.lineNumber();
    }
    return outcome;
}

template <typename Text>
Outcome ParseText(const Text& text, QDomDocument& doc, bool bNamespaces, int nMaxDepth)
{
    QXmlStreamReader reader(text);
    Outcome outcome = Check(reader, nMaxDepth);
    if (outcome.eResult != Ok)
        return outcome;
    QString strError;
    int nLine = 0;
    if (!doc.setContent(text, bNamespaces, &strError, &nLine)) {
        outcome.eResult = Malformed;
        outcome.strMessage = strError;
        outcome.nLine = nLine;
    }
    return outcome;
}

} // namespace

Outcome Parse(const QByteArray& text, QDomDocument& doc, bool bNamespaces, int nMaxDepth)
{
    return ParseText(text, doc, bNamespaces, nMaxDepth);
}

Outcome Parse(const QString& text, QDomDocument& doc, bool bNamespaces, int nMaxDepth)
{
    return ParseText(text, doc, bNamespaces, nMaxDepth);
}

Outcome ParseFile(const QString& strPath, QDomDocument& doc, qint64 nMaxSize, int nMaxDepth)
{
    Outcome outcome;
    QFile file(strPath);
    switch (QRegularFile::Open(file, QIODevice::ReadOnly)) {
    case QRegularFile::Opened:
        break;
    case QRegularFile::NotRegular:
        outcome.eResult = NotRegular;
        return outcome;
    case QRegularFile::OpenFailed:
        outcome.eResult = NotOpened;
        return outcome;
    }
    if (file.size() > nMaxSize) {
        outcome.eResult = TooLarge;
        return outcome;
    }
    // One byte more than its size also catches a file that grew meanwhile.
    const QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > nMaxSize) {
        outcome.eResult = TooLarge;
        return outcome;
    }
    if (file.error() != QFileDevice::NoError) {
        outcome.eResult = NotOpened;
        return outcome;
    }
    // A UTF-8 byte-order mark, as editors put it in front of a file they
    // save, is no text. Left in place, a declared encoding such as GB2312
    // would decode the file again from its first byte and turn the mark
    // into characters before the declaration.
    static const char kUtf8Mark[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kUtf8Mark))
        return Parse(bytes.mid(3), doc, false, nMaxDepth);
    return Parse(bytes, doc, false, nMaxDepth);
}

} // namespace QBoundedXml
