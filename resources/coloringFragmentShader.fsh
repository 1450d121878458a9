#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

in vec4 varyingColor;
#ifdef TEXTURED
uniform sampler2D materialTexture;
uniform vec3 materialColor;
in vec2 varyingTexCoord;
#endif

out vec4 fragColor;

void main(void)
{
    fragColor = varyingColor;
#ifdef TEXTURED
    fragColor.rgb *= materialColor * texture(materialTexture, varyingTexCoord).rgb;
#endif
}
