#version 130

uniform vec4 color;

out vec4 fragColor;

void main(void)
{
    fragColor = color;
}
