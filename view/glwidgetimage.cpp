// SPDX-License-Identifier: GPL-3.0-or-later
// Images of what the view shows, drawn off screen at any size in tiles.
#include "view/glwidget.h"

#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <optional>
#include <vector>

double GLWidget::pixelsPerUnit(int height) const
{
    return height / (2 * viewHalfHeight(camDistanceToOrigin));
}

QImage GLWidget::renderImage(const ImageRequest &request, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    const QSize size = request.size;
    if (size.isEmpty())
        return fail(tr("an image needs a width and a height"));
    if (!context())
        return fail(problem);
    makeCurrent();
    if (!problem.isEmpty())
        return fail(problem);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return fail(tr("there is not enough memory for an image of %1 x %2 pixels")
                        .arg(size.width())
                        .arg(size.height()));

    GLint renderbufferSide = 0;
    GLint viewportSides[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSide);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportSides);
    // Four samples a pixel take four times the memory: smaller tiles then.
    const int side =
        std::max(16, std::min({request.maxTile / (multisampling ? 2 : 1), int(renderbufferSide),
                               int(viewportSides[0]), int(viewportSides[1])}));
    const QSize tileSize(std::min(side, size.width()), std::min(side, size.height()));
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    if (multisampling)
        format.setSamples(4);
    QOpenGLFramebufferObject framebuffer(tileSize, format);
    // Samples are read after they are resolved into one colour a pixel.
    std::optional<QOpenGLFramebufferObject> resolved;
    if (multisampling)
        resolved.emplace(tileSize);
    if (!framebuffer.isValid() || (resolved && !resolved->isValid()))
        return fail(tr("the graphics driver could not make a frame buffer of %1 x %2 pixels")
                        .arg(tileSize.width())
                        .arg(tileSize.height()));
    // One tile's rows, bottom first, each pixel 0xAARRGGBB as QImage::Format_RGB32 holds it.
    std::vector<QRgb> rows(size_t(tileSize.width()) * size_t(tileSize.height()));

    // The mouse works with the matrices of the view's last frame: they stay.
    const QMatrix4x4 shownProjection = projectionMatrix;
    const QMatrix4x4 shownView = viewMatrix;
    const QMatrix4x4 shownRotation = cameraRotationMatrix;
    const QVector3D shownEye = camPosition;
    for (int y = 0; y < size.height(); y += tileSize.height()) {
        for (int x = 0; x < size.width(); x += tileSize.width()) {
            const QRect tile(x, y, std::min(tileSize.width(), size.width() - x),
                             std::min(tileSize.height(), size.height() - y));
            framebuffer.bind();
            glViewport(0, 0, tile.width(), tile.height());
            paintFrame({size, tile, tile.size(), request.overlayScale, request.region});
            const QRect drawn(QPoint(), tile.size()); // at the framebuffer's lower left
            if (resolved)
                QOpenGLFramebufferObject::blitFramebuffer(&*resolved, drawn, &framebuffer, drawn);
            (resolved ? *resolved : framebuffer).bind();
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(0, 0, tile.width(), tile.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                         rows.data());
            for (int row = 0; row < tile.height(); ++row) {
                const QRgb *drawnRow = rows.data() + size_t(tile.width()) * size_t(row);
                auto *pixels =
                    reinterpret_cast<QRgb *>(image.scanLine(y + tile.height() - 1 - row)) + x;
                // Opaque, whatever the overlay left in the alpha channel.
                for (int column = 0; column < tile.width(); ++column)
                    pixels[column] = drawnRow[column] | 0xff000000;
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    projectionMatrix = shownProjection;
    viewMatrix = shownView;
    cameraRotationMatrix = shownRotation;
    camPosition = shownEye;
    doneCurrent();
    return image;
}
