// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfscene.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

GltfMatrix toMatrix(const QList<double> &columns)
{
    GltfMatrix m{};
    std::copy_n(columns.cbegin(), 16, m.begin());
    return m;
}

} // namespace

GltfMatrix gltfMultiply(const GltfMatrix &a, const GltfMatrix &b)
{
    GltfMatrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
    }
    return product;
}

QString gltfSceneInstances(const GltfDocument &document, QList<GltfInstance> &instances)
{
    QList<int> roots;
    int scene = document.scene;
    if (scene < 0 && !document.scenes.isEmpty())
        scene = 0;
    if (scene >= 0) {
        roots = document.scenes[scene];
    } else {
        QList<bool> isChild(document.nodes.size(), false);
        for (const GltfNode &node : document.nodes) {
            for (const int child : node.children)
                isChild[child] = true;
        }
        for (qsizetype n = 0; n < document.nodes.size(); ++n) {
            if (!isChild[n])
                roots << int(n);
        }
    }
    QList<bool> reached(document.nodes.size(), false);
    struct Pending
    {
        int node;
        GltfMatrix parent;
    };
    const GltfMatrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    QList<Pending> stack;
    for (auto root = roots.crbegin(); root != roots.crend(); ++root)
        stack.append({*root, identity});
    while (!stack.isEmpty()) {
        const Pending pending = stack.takeLast();
        if (reached[pending.node])
            return QCoreApplication::translate(
                       "GltfReader",
                       "Node %1 is reached twice: the nodes of a glTF scene must form "
                       "trees")
                .arg(pending.node);
        reached[pending.node] = true;
        const GltfNode &node = document.nodes[pending.node];
        const GltfMatrix matrix = gltfMultiply(pending.parent, toMatrix(node.matrix));
        if (node.mesh >= 0)
            instances.append({node.mesh, matrix});
        for (auto child = node.children.crbegin(); child != node.children.crend(); ++child)
            stack.append({*child, matrix});
    }
    return {};
}
