#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform mat4 mvpMatrix;
uniform mat4 mvMatrix;
uniform mat3 normalMatrix;

in vec4 vertex;
in vec3 normal;
in vec4 color;
#ifdef TEXTURED
in vec2 texCoord;
#endif

out vec4 varyingColor;
out vec3 varyingNormal;
// The directions to the lights and to the eye follow from it in each fragment: one output in
// place of five, and a software renderer sets up and interpolates every output of every triangle.
out vec3 varyingEyePosition;
#ifdef TEXTURED
out vec2 varyingTexCoord;
#endif

void main(void)
{
    vec4 eyeVertex = mvMatrix * vertex;
    eyeVertex /= eyeVertex.w;
    varyingNormal = normalMatrix * normal;
    varyingEyePosition = eyeVertex.xyz;
    varyingColor = color;
#ifdef TEXTURED
    // v counts up from the image's bottom row; the image goes up top row first.
    varyingTexCoord = vec2(texCoord.x, 1.0 - texCoord.y);
#endif
    gl_Position = mvpMatrix * vertex;
}
