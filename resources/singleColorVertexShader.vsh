#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform mat4 mvpMatrix;

in vec4 vertex;

void main(void)
{
    gl_Position = mvpMatrix * vertex;
}
