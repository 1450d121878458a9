// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfjson.h"

#include <QCoreApplication>
#include <cmath>

GltfObject::GltfObject(const Json *value, const QString &owner, QString &error)
    : object(value)
    , name(owner)
    , fault(error)
{
    if (object && !object->is_object()) {
        fail(QCoreApplication::translate("GltfReader", "is not an object"));
        object = nullptr;
    }
}

bool GltfObject::fail(const QString &what)
{
    if (fault.isEmpty())
        fault = name + QLatin1Char(' ') + what;
    return false;
}

const GltfObject::Json *GltfObject::find(const char *key) const
{
    if (!object || !fault.isEmpty())
        return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

bool GltfObject::has(const char *key) const
{
    return find(key) != nullptr;
}

int GltfObject::index(const char *key, qsizetype count, const char *listName, bool required)
{
    const Json *value = find(key);
    if (!value) {
        if (required && fault.isEmpty())
            fail(QCoreApplication::translate("GltfReader", "has no '%1'").arg(QLatin1String(key)));
        return -1;
    }
    if (!value->is_number_integer() || value->get<qint64>() < 0 || value->get<qint64>() >= count) {
        fail(QCoreApplication::translate("GltfReader", "refers to %1 %2, but there are %3")
                 .arg(QLatin1String(listName), QString::fromStdString(value->dump()))
                 .arg(count));
        return -1;
    }
    return int(value->get<qint64>());
}

qint64 GltfObject::whole(const char *key, qint64 fallback, bool required)
{
    const Json *value = find(key);
    if (!value) {
        if (required && fault.isEmpty())
            fail(QCoreApplication::translate("GltfReader", "has no '%1'").arg(QLatin1String(key)));
        return fallback;
    }
    if (!value->is_number_integer() || value->get<qint64>() < 0) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is %2, not a whole number from 0")
                 .arg(QLatin1String(key), QString::fromStdString(value->dump())));
        return fallback;
    }
    return value->get<qint64>();
}

double GltfObject::number(const char *key, double fallback)
{
    const Json *value = find(key);
    if (!value)
        return fallback;
    if (!value->is_number()) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is not a number")
                 .arg(QLatin1String(key)));
        return fallback;
    }
    return value->get<double>();
}

bool GltfObject::boolean(const char *key, bool fallback)
{
    const Json *value = find(key);
    if (!value)
        return fallback;
    if (!value->is_boolean()) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is not true or false")
                 .arg(QLatin1String(key)));
        return fallback;
    }
    return value->get<bool>();
}

QString GltfObject::string(const char *key)
{
    const Json *value = find(key);
    if (!value)
        return {};
    if (!value->is_string()) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is not a string")
                 .arg(QLatin1String(key)));
        return {};
    }
    return QString::fromStdString(value->get_ref<const std::string &>());
}

QList<double> GltfObject::numbers(const char *key, qsizetype size, const QList<double> &fallback)
{
    const Json *value = find(key);
    if (!value)
        return fallback;
    if (!value->is_array() || qsizetype(value->size()) != size) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is not an array of %2 numbers")
                 .arg(QLatin1String(key))
                 .arg(size));
        return fallback;
    }
    QList<double> result;
    for (const Json &element : *value) {
        if (!element.is_number() || !std::isfinite(element.get<double>())) {
            fail(QCoreApplication::translate("GltfReader",
                                             "'%1' holds something other than a finite number")
                     .arg(QLatin1String(key)));
            return fallback;
        }
        result << element.get<double>();
    }
    return result;
}

GltfObject GltfObject::member(const char *key, const QString &owner)
{
    const Json *value = find(key);
    if (value && !value->is_object()) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is not an object")
                 .arg(QLatin1String(key)));
        value = nullptr;
    }
    return GltfObject(value, owner, fault);
}

const GltfObject::Json *GltfObject::array(const char *key)
{
    const Json *value = find(key);
    if (value && !value->is_array()) {
        fail(QCoreApplication::translate("GltfReader", "'%1' is not an array")
                 .arg(QLatin1String(key)));
        return nullptr;
    }
    return value;
}
