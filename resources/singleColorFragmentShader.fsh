#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform vec4 color;

out vec4 fragColor;

void main(void)
{
    fragColor = color;
}
