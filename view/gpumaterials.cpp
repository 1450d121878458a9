// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/gpumaterials.h"

#include "view/mipmaplevels.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <algorithm>

namespace {

using TexStorage2D = void(QOPENGLF_APIENTRYP)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);

// glTexStorage2D where the implementation has it (OpenGL 4.2): all levels in one allocation. A
// texture defined level by level is moved to new storage as each level comes on some drivers.
TexStorage2D texStorage2D()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context->hasExtension("GL_ARB_texture_storage") &&
        context->format().version() < qMakePair(4, 2))
        return nullptr;
    return reinterpret_cast<TexStorage2D>(context->getProcAddress("glTexStorage2D"));
}

// Uploads one mipmap level of the bound texture, top row first, into its storage if it has some.
void uploadLevel(QOpenGLFunctions_3_0 &gl, int level, const QImage &pixels, bool stored)
{
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pixels.bytesPerLine() / 4));
    // A QImage pixel is one 32-bit word 0xAARRGGBB, whatever the byte order. Stored as it comes,
    // alpha and all (the shaders take the colour alone): a CPU renderer then copies it unchanged.
    if (stored)
        gl.glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, pixels.width(), pixels.height(), GL_BGRA,
                           GL_UNSIGNED_INT_8_8_8_8_REV, pixels.constBits());
    else
        gl.glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, pixels.width(), pixels.height(), 0, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, pixels.constBits());
}

// Uploads the image with its mipmaps; textures repeat outside 0..1.
GLuint makeTexture(QOpenGLFunctions_3_0 &gl, const QImage &image)
{
    // Decoded JPEG and PNG textures are 32-bit already: they go up without a copy.
    const QImage pixels =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
    const QList<QImage> levels = mipmapLevels(pixels);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    const TexStorage2D storage = texStorage2D();
    const bool stored = storage != nullptr;
    if (stored)
        storage(GL_TEXTURE_2D, GLsizei(levels.size() + 1), GL_RGBA8, pixels.width(),
                pixels.height());
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploadLevel(gl, 0, pixels, stored);
    for (qsizetype level = 0; level < levels.size(); ++level)
        uploadLevel(gl, int(level + 1), levels[level], stored);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Complete with the levels made, should memory have run short before 1 x 1.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()));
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
    return warnings;
}

void GpuMaterials::release(QOpenGLFunctions_3_0 &gl)
{
    if (!textures.empty())
        gl.glDeleteTextures(GLsizei(textures.size()), textures.data());
    textures.clear();
    materials.clear();
}

void GpuMaterials::use(QOpenGLFunctions_3_0 &gl, QOpenGLShaderProgram &program, int index)
{
    const Material &material = materials[size_t(index)];
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, material.texture);
    program.setUniformValue("materialColor", material.baseColor);
}
