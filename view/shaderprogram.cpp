#include "view/shaderprogram.h"

#include <QDebug>

namespace {

void reportFailure(const QString &what, const QString &log)
{
    // The default message handler writes to standard error.
    qWarning().noquote() << what << log.trimmed();
}

} // namespace

bool buildProgram(QOpenGLShaderProgram &program, const QString &vertexFile,
                  const QString &fragmentFile)
{
    const struct
    {
        QOpenGLShader::ShaderType type;
        const QString &file;
    } stages[] = {{QOpenGLShader::Vertex, vertexFile}, {QOpenGLShader::Fragment, fragmentFile}};
    for (const auto &stage : stages) {
        if (!program.addShaderFromSourceFile(stage.type, stage.file)) {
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
