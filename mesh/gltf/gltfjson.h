// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

// Reads the members of one object of a glTF document, checking each against what glTF allows.
// The first fault is recorded in the shared error string, naming the object (`owner`, such as
// "Accessor 2"); later reads of a failed reader give defaults.
class GltfObject
{
public:
    using Json = nlohmann::json;

    GltfObject(const Json *value, const QString &owner, QString &error);

    bool exists() const { return object != nullptr; }
    bool has(const char *key) const;

    // A number of an element of a list of `count`: -1 when absent and not required.
    int index(const char *key, qsizetype count, const char *listName, bool required = false);
    // A whole number from 0; `fallback` when absent and not required.
    qint64 whole(const char *key, qint64 fallback, bool required = false);
    double number(const char *key, double fallback);
    bool boolean(const char *key, bool fallback);
    QString string(const char *key);
    // An array of exactly `size` numbers, or `fallback` when absent.
    QList<double> numbers(const char *key, qsizetype size, const QList<double> &fallback);
    // A member object; one that does not exist when absent.
    GltfObject member(const char *key, const QString &owner);
    // A member array of `kind` elements; null when absent.
    const Json *array(const char *key);

    const Json *json() const { return object; }

private:
    bool fail(const QString &what);
    const Json *find(const char *key) const;

    const Json *object;
    QString name;
    QString &fault;
};
