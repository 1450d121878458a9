#version 130
// SPDX-License-Identifier: GPL-3.0-or-later

uniform vec4 ambientColor;
uniform float ambientReflection;
uniform float diffuseReflection;
uniform float specularReflection;
uniform float shininess;
// The lights that are on, the first lightCount of the four: a software renderer spends as much
// time on a light that is off as on one that is on, unless it is left out.
uniform int lightCount;
uniform vec3 lightPositions[4];
uniform vec4 diffuseColors[4];
uniform vec4 specularColors[4];
#ifdef TEXTURED
uniform sampler2D materialTexture;
uniform vec3 materialColor;
in vec2 varyingTexCoord;
#endif

in vec4 varyingColor;
in vec3 varyingNormal;
in vec3 varyingEyePosition;

out vec4 fragColor;

// Diffuse and specular share of one point light (Phong).
vec4 lightShare(vec3 lightPosition, vec4 diffuseColor, vec4 specularColor, vec3 n, vec3 v)
{
    vec3 l = normalize(lightPosition - varyingEyePosition);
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
    // The eye sits at the origin of eye coordinates.
    vec3 v = normalize(-varyingEyePosition);
    vec4 light = ambientReflection * ambientColor;
    for (int i = 0; i < lightCount; ++i)
        light += lightShare(lightPositions[i], diffuseColors[i], specularColors[i], n, v);
    vec4 color = varyingColor;
#ifdef TEXTURED
    color.rgb *= materialColor * texture(materialTexture, varyingTexCoord).rgb;
#endif
    fragColor = color * light;
}
