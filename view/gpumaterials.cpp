// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/gpumaterials.h"

#include <QCoreApplication>
#include <QOpenGLShaderProgram>

#include <algorithm>

namespace {

// Uploads the image, top row first, for mipmaps made later; textures repeat outside 0..1.
GLuint makeTexture(QOpenGLFunctions_3_0 &gl, const QImage &image)
{
    // Decoded JPEG and PNG textures are 32-bit already: they go up without a copy.
    const QImage pixels =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pixels.bytesPerLine() / 4));
    // A QImage pixel is one 32-bit word 0xAARRGGBB, whatever the byte order. Stored as it comes,
    // alpha and all (the shaders take the colour alone): a CPU renderer then copies it unchanged.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width(), pixels.height(), 0, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels.constBits());
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace

QStringList GpuMaterials::upload(QOpenGLFunctions_3_0 &gl, const QList<MeshMaterial> &list)
{
    release(gl);
    GLint largest = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    QStringList warnings;
    GLuint white = 0;
    for (const MeshMaterial &material : list) {
        const QImage &image = material.texture;
        if (image.isNull()) {
            if (white == 0) {
                QImage pixel(1, 1, QImage::Format_RGB32);
                pixel.fill(Qt::white);
                textures.push_back(white = makeTexture(gl, pixel));
            }
            materials.push_back({white, material.baseColor});
            continue;
        }
        const QSize fitting(std::min(image.width(), int(largest)),
                            std::min(image.height(), int(largest)));
        if (fitting == image.size()) {
            textures.push_back(makeTexture(gl, image));
        } else {
            warnings << QCoreApplication::translate("GLWidget",
                                                    "The texture of material '%1' has %2 x %3 "
                                                    "pixels, more than the graphics driver takes; "
                                                    "it is shown with %4 x %5.")
                            .arg(material.name)
                            .arg(image.width())
                            .arg(image.height())
                            .arg(fitting.width())
                            .arg(fitting.height());
            textures.push_back(makeTexture(
                gl, image.scaled(fitting, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        }
        materials.push_back({textures.back(), material.baseColor});
    }
    unmipmapped = textures;
    return warnings;
}

void GpuMaterials::release(QOpenGLFunctions_3_0 &gl)
{
    if (!textures.empty())
        gl.glDeleteTextures(GLsizei(textures.size()), textures.data());
    textures.clear();
    unmipmapped.clear();
    materials.clear();
}

void GpuMaterials::use(QOpenGLFunctions_3_0 &gl, QOpenGLShaderProgram &program, int index)
{
    const Material &material = materials[size_t(index)];
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, material.texture);
    if (const auto found = std::find(unmipmapped.begin(), unmipmapped.end(), material.texture);
        found != unmipmapped.end()) {
        gl.glGenerateMipmap(GL_TEXTURE_2D);
        unmipmapped.erase(found);
    }
    program.setUniformValue("materialColor", material.baseColor);
}
