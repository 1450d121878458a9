#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform mat4 mvpMatrix;
uniform mat4 mvMatrix;
uniform mat3 normalMatrix;
uniform vec3 light0Position;
uniform vec3 light1Position;
uniform vec3 light2Position;
uniform vec3 light3Position;

in vec4 vertex;
in vec3 normal;
in vec4 color;
#ifdef TEXTURED
in vec2 texCoord;
#endif

out vec4 varyingColor;
out vec3 varyingNormal;
out vec3 varyingLight0Direction;
out vec3 varyingLight1Direction;
out vec3 varyingLight2Direction;
out vec3 varyingLight3Direction;
out vec3 varyingViewerDirection;
#ifdef TEXTURED
out vec2 varyingTexCoord;
#endif

void main(void)
{
    vec4 eyeVertex = mvMatrix * vertex;
    eyeVertex /= eyeVertex.w;
    varyingNormal = normalMatrix * normal;
    varyingLight0Direction = light0Position - eyeVertex.xyz;
    varyingLight1Direction = light1Position - eyeVertex.xyz;
    varyingLight2Direction = light2Position - eyeVertex.xyz;
    varyingLight3Direction = light3Position - eyeVertex.xyz;
    // The eye sits at the origin of eye coordinates.
    varyingViewerDirection = -eyeVertex.xyz;
    varyingColor = color;
#ifdef TEXTURED
    // v counts up from the image's bottom row; the image goes up top row first.
    varyingTexCoord = vec2(texCoord.x, 1.0 - texCoord.y);
#endif
    gl_Position = mvpMatrix * vertex;
}
