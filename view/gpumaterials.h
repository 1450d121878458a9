// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QList>
#include <QOpenGLFunctions_3_0>
#include <QStringList>
#include <QVector3D>

#include <vector>

class QOpenGLShaderProgram;

// The materials of a mesh as the GPU draws them: each one's base colour and its mipmapped
// texture; a material without a texture samples a white pixel. Lives with one GL context and
// needs it current in every call.
class GpuMaterials
{
public:
    // Replaces what was uploaded before. Returns a warning for every texture larger than the GL
    // implementation takes, which goes up scaled down to the largest size it does.
    QStringList upload(QOpenGLFunctions_3_0 &gl, const QList<MeshMaterial> &materials);
    void release(QOpenGLFunctions_3_0 &gl);
    bool isEmpty() const { return materials.empty(); }
    // Binds the texture of material `index` to texture unit 0 and sets the program's uniform
    // materialColor to its base colour.
    void use(QOpenGLFunctions_3_0 &gl, QOpenGLShaderProgram &program, int index);

private:
    struct Material
    {
        GLuint texture;
        QVector3D baseColor;
    };
    std::vector<Material> materials;
    std::vector<GLuint> textures; // every texture made, the white pixel included
};
