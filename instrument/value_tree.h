#pragma once
// The tree of component, sensor and value kind that the recent-values window shows of a scan.
// Nodes hold the index of their value, never a pointer: the values live in the window's one
// container and are replaced by the next scan.

#include "instrument/value_list.h"

#include <QString>
#include <cstddef>
#include <vector>

struct TValueNode
{
    QString Text;
    std::size_t Value = 0; // index into the scanned values
    std::vector<TValueNode> Children;
};
using TValueTree = std::vector<TValueNode>;

// Walks the values in scan order: a root per component, a child per sensor (its current value
// opens it), a leaf per value kind. A sensor whose average answer names it differently renames
// the sensor node; the current value's leaf then takes its own sensor's name, or goes when
// the sensor lies beyond that answer's sensor count.
TValueTree BuildValueTree(const std::vector<TValue>& values);
