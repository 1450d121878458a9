#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform mat4 mvpMatrix;

in vec4 vertex;
in vec4 color;
#ifdef TEXTURED
in vec2 texCoord;
#endif

out vec4 varyingColor;
#ifdef TEXTURED
out vec2 varyingTexCoord;
#endif

void main(void)
{
    varyingColor = color;
#ifdef TEXTURED
    // v counts up from the image's bottom row; the image goes up top row first.
    varyingTexCoord = vec2(texCoord.x, 1.0 - texCoord.y);
#endif
    gl_Position = mvpMatrix * vertex;
}
