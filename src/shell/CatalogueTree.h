#pragma once

#include <QString>
#include <QStringList>

// The catalogue tree's rules on the node texts in tree order (absolute index = position in the
// list), so that they are tested without a tree widget.

// Absolute index of the first node whose text equals `text` (letter case counting), or -1.
int FindNodeIndex(const QStringList& nodes, const QString& text);
// The same among the nodes whose index is greater than `lower` and less than `upper`.
int FindNodeIndexBetween(const QStringList& nodes, const QString& text, int lower, int upper);

// The four quantities, in the order of the tree's roots and of the Window-menu kinds 0 to 3.
enum class Quantity { Temperature, Pressure, Level, Flow };
inline constexpr int QuantityCount = 4;
QString QuantityRootText(Quantity q);

// What a click on the selected node asks of the main window.
struct TreeClickResult {
    // The information commands to run, in order (a root click, then at most one branch).
    QList<Quantity> Commands;
    // A temperature branch: position the temperature information window on the node's text.
    bool SearchTemperatureGrid = false;
    // Status panel 1's new text; empty: the panel keeps its text.
    QString Panel1;
    int LastClickedNode = 0;
    int LastHandledNode = 0;
};

// The click rule: the clicked node's index `node` in `nodes`, the two remembered indices and the
// number of open child windows in, the commands, panel text and remembered indices out. A click
// on the node handled last, or on the node clicked last while no child window is open, does
// nothing.
TreeClickResult TreeClickRule(const QStringList& nodes, int node, int lastClickedNode,
                              int lastHandledNode, int childWindowCount);
