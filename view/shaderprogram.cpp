// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/shaderprogram.h"

#include <QDebug>
#include <QFile>

namespace {

void reportFailure(const QString &what, const QString &log)
{
    // The default message handler writes to standard error.
    qWarning().noquote() << what << log.trimmed();
}

// The shader's source with the defines after its first line; empty when the file cannot be read.
QByteArray sourceWithDefines(const QString &fileName, const QByteArray &defines)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray source = file.readAll();
    const qsizetype firstLineEnd = source.indexOf('\n');
    source.insert(firstLineEnd < 0 ? source.size() : firstLineEnd + 1, defines + '\n');
    return source;
}

} // namespace

bool buildProgram(QOpenGLShaderProgram &program, const QString &vertexFile,
                  const QString &fragmentFile, const QByteArray &defines)
{
    const struct
    {
        QOpenGLShader::ShaderType type;
        const QString &file;
    } stages[] = {{QOpenGLShader::Vertex, vertexFile}, {QOpenGLShader::Fragment, fragmentFile}};
    for (const auto &stage : stages) {
        const bool added = defines.isEmpty()
                               ? program.addShaderFromSourceFile(stage.type, stage.file)
                               : program.addShaderFromSourceCode(
                                     stage.type, sourceWithDefines(stage.file, defines));
        if (!added) {
            reportFailure(QStringLiteral("Shader %1 does not compile:").arg(stage.file),
                          program.log());
            return false;
        }
    }
    program.bindAttributeLocation("vertex", 0);
    if (!program.link()) {
        reportFailure(
            QStringLiteral("Shaders %1 and %2 do not link:").arg(vertexFile, fragmentFile),
            program.log());
        return false;
    }
    return true;
}
