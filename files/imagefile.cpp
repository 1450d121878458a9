#include "files/imagefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

QString writeImage(const QImage &image, const QString &fileName)
{
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return QCoreApplication::translate("ImageFile", "\"%1\" names no image format known "
                                                        "here (use .png, .jpg or .bmp)")
            .arg(QFileInfo(fileName).suffix());

    const bool existed = QFileInfo::exists(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, format);
    // PNG is lossless: zlib's faster levels cost a tenth more bytes and save half the encoding.
    if (format == "png")
        writer.setQuality(70);
    // The writer does not check that its last bytes reached the disk; flushing does.
    const bool written = writer.write(image) && file.flush();
    if (written)
        return QString();
    const QString reason =
        file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    file.close();
    if (!existed)
        file.remove();
    return reason;
}
