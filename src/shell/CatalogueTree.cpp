/*
 * Tree rules on the node texts alone. TreeClickRule finds each quantity's root by its text, with a
 * root click giving that quantity's command. A node counts as a quantity's branch when it is the
 * first node with its text between that root and the next.
 */
#include "shell/CatalogueTree.h"

#include <algorithm>

int FindNodeIndexBetween(const QStringList& nodes, const QString& text, int lower, int upper) {
    // The scan starts just after `lower`, with −1 meaning index 0. Example: nodes [A,B,A], text A,
    // lower 0 → the scan starts at 1 and returns 2.
    for (int i = std::max(lower + 1, 0); i < upper && i < nodes.size(); ++i) {
        if (nodes[i] == text)
            return i;
    }
    return -1;
}

int FindNodeIndex(const QStringList& nodes, const QString& text) {
    return FindNodeIndexBetween(nodes, text, -1, int(nodes.size()));
}

QString QuantityRootText(Quantity q) {
    switch (q) {
    case Quantity::Temperature:
        return QStringLiteral("Температура");
    case Quantity::Pressure:
        return QStringLiteral("Давление");
    case Quantity::Level:
        return QStringLiteral("Уровень");
    case Quantity::Flow:
        return QStringLiteral("Расход");
    }
    // Only reached for a value outside the four enumerators.
    return {};
}

TreeClickResult TreeClickRule(const QStringList& nodes, int node, int lastClickedNode,
                              int lastHandledNode, int childWindowCount) {
    TreeClickResult r;
    r.LastClickedNode = lastClickedNode;
    r.LastHandledNode = lastHandledNode;
    if (node == lastHandledNode || (node == lastClickedNode && childWindowCount == 0))
        return r;
    // Remembered even when no command follows.
    r.LastClickedNode = node;
    int roots[QuantityCount];
    for (int q = 0; q < QuantityCount; ++q)
        roots[q] = FindNodeIndex(nodes, QuantityRootText(Quantity(q)));
    for (int q = 0; q < QuantityCount; ++q) {
        if (node == roots[q])
            r.Commands.append(Quantity(q));
    }
    const QString text = node >= 0 && node < nodes.size() ? nodes[node] : QString();
    const QString panel = QStringLiteral("Текущий каталог: ");
    const int t = roots[0], p = roots[1], l = roots[2], f = roots[3];
    // Example: [Температура, X, X, Давление]: node 2's text first appears at 1 between roots 0 and
    // 3, so node 2 is no temperature branch.
    if (node == FindNodeIndexBetween(nodes, text, t, p)) {
        r.Commands.append(Quantity::Temperature);
        r.SearchTemperatureGrid = true;
        r.Panel1 = panel + QuantityRootText(Quantity::Temperature);
    } else if (node == FindNodeIndexBetween(nodes, text, p, l)) {
        r.Commands.append(Quantity::Pressure);
        r.Panel1 = panel + QuantityRootText(Quantity::Pressure);
    } else if (node == FindNodeIndexBetween(nodes, text, l, f)) {
        r.Commands.append(Quantity::Level);
        r.Panel1 = panel + QuantityRootText(Quantity::Level);
    } else if (node >= f) {
        r.Commands.append(Quantity::Flow);
        r.Panel1 = panel + QuantityRootText(Quantity::Flow);
    }
    // Recorded even when no command was added, so clicking the same node again does nothing.
    r.LastHandledNode = node;
    return r;
}
