// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/imagefile.h"

#include "files/pngencoding.h"
#include "files/replacefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>

QString writeImage(const QImage &image, const QString &fileName)
{
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return QCoreApplication::translate("ImageFile", "\"%1\" names no image format known "
                                                        "here (use .png, .jpg or .bmp)")
            .arg(QFileInfo(fileName).suffix());

    // Encoded in memory first, so that the file is replaced only by a whole image: a failure
    // leaves an existing file as it was.
    QByteArray encoded;
    if (format == "png") {
        const QString problem = encodePng(image, encoded);
        if (!problem.isEmpty())
            return problem;
    } else {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(image))
            return writer.errorString();
    }
    return replaceFile(fileName, encoded);
}
