// Writes one program's resource tree: the images under their resource paths
// and the .qrc that lists them.
#pragma once

#include "ImagePainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <functional>

using S = ImagePainter::State;
// The states AddStates walks through, in the order in which it draws and lists them.
inline const S kStates[] = {ImagePainter::Normal, ImagePainter::Hover, ImagePainter::Pressed, ImagePainter::Disabled};

// Add writes the images and collects their paths, and WriteQrc lists what was collected, so it has
// to come last. A failed image does not stop the run: m_bOk stays false from then on.
class TreeWriter
{
public:
    explicit TreeWriter(const QString& strRoot) : m_strRoot(strRoot) {}

    // Lists the path only after the image is written, so a failed write adds no entry. Adding a
    // path twice overwrites the file and lists it twice.
    bool Add(const QString& strPath, const QImage& img)
    {
        const QString file = m_strRoot + "/" + strPath;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImageWriter writer(file);
        // Icons get their format set here; for other files the writer takes it from the suffix.
        if (strPath.endsWith(".ico"))
            writer.setFormat("ico");
        if (img.isNull() || !writer.write(img)) {
            std::fprintf(stderr, "jas_resgen: cannot write %s: %s\n", qPrintable(file),
                         qPrintable(writer.errorString()));
            m_bOk = false;
            return false;
        }
        m_files << strPath;
        return true;
    }

    // Four state images "<base>", "<base>_hov", "<base>_sel", "<base>_dis".
    void AddStates(const QString& strBase, const std::function<QImage(S)>& draw,
                   bool bDisabled = true)
    {
        // draw runs within this call, so a lambda may capture the caller's locals by reference.
        for (S s : kStates) {
            if (s == ImagePainter::Disabled && !bDisabled)
                continue;
            Add(strBase + ImagePainter::Suffix(s) + ".png", draw(s));
        }
    }

    bool WriteQrc(const QString& strName)
    {
        QFile qrc(m_strRoot + "/" + strName + ".qrc");
        if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QTextStream out(&qrc);
        out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
        // Sorting keeps the list independent of the order of the Add calls.
        m_files.sort();
        for (const QString& f : m_files)
            out << "  <file>" << f.toHtmlEscaped() << "</file>\n";
        out << "</qresource>\n</RCC>\n";
        // One failed Add makes this false even though the list itself was written.
        return m_bOk && out.status() == QTextStream::Ok;
    }

private:
    QString m_strRoot;
    QStringList m_files;
    bool m_bOk = true;
};

// Images of the main program's areas, one file each (AreaImages.cpp).
void AddMainWindowImages(TreeWriter& w);
void AddDeviceTreeImages(TreeWriter& w);
void AddPreviewImages(TreeWriter& w);
void AddFeatureTreeImages(TreeWriter& w);
void AddFeatureSettingsImages(TreeWriter& w);
void AddPanelsImages(TreeWriter& w);
