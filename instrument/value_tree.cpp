/*
 * A single pass turns the flat scan into the tree, so the order of the values decides its shape.
 * The loop carries the open component, the open sensor and the path of the newest leaf from one
 * value to the next. A value with ID 1 looks back along that path and may rename or remove the
 * newest leaf before its own leaf is added.
 */
#include "instrument/value_tree.h"

#include "core/platform/debug_output.h"
#include "core/text/format.h"

#include <optional>

namespace {

// Where a node's children are: a component root, or one of its sensor nodes.
struct TParentPath
{
    // Both positions are indices because a push_back can move the nodes and leave a pointer or
    // reference to them dangling.
    std::size_t component = 0;
    std::optional<std::size_t> sensor;
};

TValueNode& ParentOf(TValueTree& tree, const TParentPath& path)
{
    TValueNode& component = tree[path.component];
    return path.sensor ? component.Children[*path.sensor] : component;
}

} // namespace

TValueTree BuildValueTree(const std::vector<TValue>& values)
{
    TValueTree tree;
    std::size_t component = 0;
    std::optional<std::size_t> sensor;
    // The parent of the last value node; that node is always its last child.
    std::optional<TParentPath> lastValue;
    for (std::size_t index = 0; index < values.size(); ++index) {
        const TValue& value = values[index];
        // The root's own value supplies the component ID to compare with; the empty test comes
        // first because there is no root to read yet.
        if (tree.empty() || values[tree[component].Value].ComponentID() != value.ComponentID()) {
            DebugOutput(DebugArea::Instrument,
                        Format(tree.empty() ? QStringLiteral("!%d") : QStringLiteral("!!%d"),
                               {value.ComponentID()}));
            tree.push_back({value.ComponentName(), index, {}});
            component = tree.size() - 1;
            // The sensors of the component before belong to it alone.
            sensor.reset();
        } else if (value.ValueID() == 1 && value.SensorID() == 0 && value.Count() != 0) {
            tree[component].Text = value.ComponentName();
        }

        if (value.ValueID() == 0) {
            tree[component].Children.push_back({value.SensorName(), index, {}});
            sensor = tree[component].Children.size() - 1;
        } else if (value.ValueID() == 1 && lastValue) {
            TValueNode& parent = ParentOf(tree, *lastValue);
            TValueNode& node = parent.Children.back();
            const TValue& previous = values[node.Value];
            if (previous.SensorName() != value.SensorName()) {
                // With a previous count of 2, sensor ID 1 keeps the leaf and renames it, while
                // sensor ID 2 removes it.
                if (value.SensorID() < previous.Count()) {
                    node.Text = previous.SensorName();
                } else {
                    const TValueNode& root = tree[lastValue->component];
                    DebugOutput(DebugArea::Instrument,
                                Format(QStringLiteral("Deleting %s->%s->%s"),
                                       {root.Text, lastValue->sensor ? parent.Text : QString(),
                                        node.Text}));
                    parent.Children.pop_back();
                    lastValue.reset();
                }
                // No sensor is open when a component starts with a value ID other than 0; its
                // leaves then hang directly under the root.
                if (sensor)
                    tree[component].Children[*sensor].Text = value.SensorName();
            }
        }

        const TParentPath path{component, sensor};
        ParentOf(tree, path).Children.push_back({ValueKindText(value.ValueID()), index, {}});
        lastValue = path;
    }
    return tree;
}
