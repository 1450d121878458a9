// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/imageexport.h"

#include "files/imagefile.h"

#include <QCoreApplication>

#include <cmath>

double overlayScaleFor(double dotsPerInch)
{
    return dotsPerInch / 96;
}

QString exportImage(GLWidget &view, const GLWidget::ImageRequest &request,
                    std::optional<double> dotsPerInch, const QString &fileName)
{
    QString problem;
    QImage image = view.renderImage(request, &problem);
    if (image.isNull())
        return problem;
    if (dotsPerInch) {
        const int dotsPerMetre = int(std::lround(*dotsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    return writeImage(image, fileName);
}

std::optional<QString> imageTooLarge(const QSize &size)
{
    if (size.width() <= maximumImageSide && size.height() <= maximumImageSide)
        return std::nullopt;
    return QCoreApplication::translate("ImageExport",
                                       "the image would be %1 x %2 pixels, and %3 a side is the "
                                       "most; choose a smaller scale or resolution")
        .arg(size.width())
        .arg(size.height())
        .arg(maximumImageSide);
}
