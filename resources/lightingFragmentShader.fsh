#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform vec4 ambientColor;
uniform vec4 diffuse0Color;
uniform vec4 diffuse1Color;
uniform vec4 diffuse2Color;
uniform vec4 diffuse3Color;
uniform vec4 specular0Color;
uniform vec4 specular1Color;
uniform vec4 specular2Color;
uniform vec4 specular3Color;
uniform float ambientReflection;
uniform float diffuseReflection;
uniform float specularReflection;
uniform float shininess;
#ifdef TEXTURED
uniform sampler2D materialTexture;
uniform vec3 materialColor;
in vec2 varyingTexCoord;
#endif

in vec4 varyingColor;
in vec3 varyingNormal;
in vec3 varyingLight0Direction;
in vec3 varyingLight1Direction;
in vec3 varyingLight2Direction;
in vec3 varyingLight3Direction;
in vec3 varyingViewerDirection;

out vec4 fragColor;

// Diffuse and specular share of one point light (Phong).
vec4 lightShare(vec3 lightDirection, vec4 diffuseColor, vec4 specularColor, vec3 n, vec3 v)
{
    vec3 l = normalize(lightDirection);
    vec3 r = -reflect(l, n); // the light mirrored about the normal, away from the surface
    float diffuse = diffuseReflection * max(0.0, dot(l, n));
    vec4 share = diffuse * diffuseColor;
    // The power is the costliest step of the frame on a software renderer; without specular
    // reflection its product is zero anyway.
    if (specularReflection != 0.0)
        share += specularReflection * pow(max(0.0, dot(r, v)), shininess) * specularColor;
    return share;
}

void main(void)
{
    vec3 n = normalize(varyingNormal);
    vec3 v = normalize(varyingViewerDirection);
    vec4 light = ambientReflection * ambientColor;
    light += lightShare(varyingLight0Direction, diffuse0Color, specular0Color, n, v);
    light += lightShare(varyingLight1Direction, diffuse1Color, specular1Color, n, v);
    light += lightShare(varyingLight2Direction, diffuse2Color, specular2Color, n, v);
    light += lightShare(varyingLight3Direction, diffuse3Color, specular3Color, n, v);
    vec4 color = varyingColor;
#ifdef TEXTURED
    color.rgb *= materialColor * texture(materialTexture, varyingTexCoord).rgb;
#endif
    fragColor = color * light;
}
