#include "scene/light.h"

QList<Light> defaultLights()
{
    struct Placement
    {
        bool isOn;
        float vRotation;
        float hRotation;
    };
    const Placement placements[] = {
        {true, 10, 0}, {false, 10, 180}, {false, -10, 270}, {false, -10, 90}};
    QList<Light> lights;
    for (const Placement &placement : placements) {
        Light light;
        light.isOn = placement.isOn;
        light.vRotation = placement.vRotation;
        light.hRotation = placement.hRotation;
        lights << light;
    }
    return lights;
}

void placeLight(Light &light)
{
    // The marker's apex points along +y; the last rotation turns it outward, away from the origin.
    light.transformation.setToIdentity();
    light.transformation.rotate(light.hRotation, 0, 1, 0);
    light.transformation.rotate(light.vRotation, 1, 0, 0);
    light.transformation.translate(0, 0, light.distanceToOrigin);
    light.transformation.scale(5);
    light.transformation.rotate(90, 1, 0, 0);
    light.position = light.transformation.map(QVector3D(0, 0, 0));
}

QVector4D lightColor(const Light &light)
{
    const float grey = light.isOn ? float(light.intensity) / 255 : 0;
    return QVector4D(grey, grey, grey, 1);
}
