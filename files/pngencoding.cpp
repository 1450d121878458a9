// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/pngencoding.h"

#include <QCoreApplication>

#include <png.h>

#include <new>

namespace {

void appendBytes(png_structp png, png_bytep data, size_t length)
{
    // An exception must not unwind through libpng; its own error leaves by longjmp.
    bool appended = true;
    try {
        static_cast<QByteArray *>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char *>(data), qsizetype(length));
    } catch (const std::bad_alloc &) {
        appended = false;
    }
    if (!appended)
        png_error(png, "there is not enough memory for the encoded image");
}

void flushNothing(png_structp) {}

[[noreturn]] void failEncoding(png_structp png, png_const_charp message)
{
    *static_cast<QString *>(png_get_error_ptr(png)) = QString::fromUtf8(message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng leaves by longjmp on an error: no C++ object lives in this frame, so none is skipped.
void encodeRows(png_structp png, png_infop info, const QImage &image)
{
    if (setjmp(png_jmpbuf(png)))
        return;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()),
                     png_uint_32(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 2);
    png_write_info(png, info);
    // A pixel is the word 0xffRRGGBB: in memory B G R and the unused byte, or the other way round.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
}

} // namespace

QString encodePng(const QImage &image, QByteArray &encoded)
{
    const QImage pixels = image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    QString problem;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &problem, failEncoding, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return QCoreApplication::translate("PngEncoding", "there is not enough memory");
    }
    encoded.clear();
    png_set_write_fn(png, &encoded, appendBytes, flushNothing);
    encodeRows(png, info, pixels);
    png_destroy_write_struct(&png, &info);
    if (!problem.isEmpty())
        encoded.clear();
    return problem;
}
