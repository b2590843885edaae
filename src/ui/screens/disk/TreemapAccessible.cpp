/*
 * Gives Qt's accessibility a list for a treemap, with one child per labelled tile. `install`
 * registers the factory, the factory makes the list, and the list makes its children when they are
 * first asked for. A child holds just the map and an index and looks its tile up afresh, so it can
 * outlast a change of level. Qt's cache holds the children by id, and the list deletes them when
 * it goes.
 */
#include "ui/screens/disk/TreemapAccessible.h"

#include "engine/common/Format.h"
#include "ui/screens/disk/Treemap.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

// One labelled tile. It is found again by its place among the labelled tiles at every question,
// so it follows the map to another level.
class TileAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TileAccessible(Treemap* map, qsizetype index)
        : map_(map)
        , index_(index)
    {
    }

    // False once the map is gone or has too few labelled tiles for this index.
    bool isValid() const override { return tile().has_value(); }
    // A tile is drawn and has no QObject of its own; its window comes from the map's interface
    // instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return map_ ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return map_ ? QAccessible::queryAccessibleInterface(map_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        const std::optional<Treemap::Tile> shown = tile();
        if (!shown)
            return {};
        if (t == QAccessible::Name)
            return shown->node.name;
        if (t == QAccessible::Description)
            return Format::bytes(shown->node.bytes);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !map_ || !map_->isVisible();
        return state;
    }

    QRect rect() const override
    {
        const std::optional<Treemap::Tile> shown = tile();
        if (!shown)
            return {};
        // Rounds outwards to whole pixels before moving to screen coordinates: a tile from 1.5 to
        // 98.5 becomes 1 to 99.
        const QRect local = shown->rect.toAlignedRect();
        return QRect(map_->mapToGlobal(local.topLeft()), local.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the action interface through this cast; any other type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        const std::optional<Treemap::Tile> shown = tile();
        if (action == pressAction() && shown && map_->isEnabled())
            map_->open(shown->node);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<Treemap::Tile> tile() const
    {
        if (!map_)
            return std::nullopt;
        const QList<Treemap::Tile> tiles = map_->labelledTiles();
        return index_ < tiles.size() ? std::optional(tiles[index_]) : std::nullopt;
    }

    // Becomes null when the map is destroyed, which lets the methods above answer with nothing
    // instead of reading a dead widget.
    QPointer<Treemap> map_;
    qsizetype index_;
};

class TreemapAccessible : public QAccessibleWidget {
public:
    explicit TreemapAccessible(Treemap* map)
        : QAccessibleWidget(map, QAccessible::List)
    {
    }

    ~TreemapAccessible() override
    {
        // The cache would otherwise keep the tiles' interfaces after the list that made them.
        for (QAccessible::Id id : std::as_const(tiles_))
            QAccessible::deleteAccessibleInterface(id);
    }

    Treemap* map() const { return static_cast<Treemap*>(widget()); }

    int childCount() const override { return int(map()->labelledTiles().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // Children are made in order up to `index`: a first request for 2 registers 0, 1 and 2, so
        // a place in `tiles_` equals the tile's index. `tiles_` does not shrink with the map; this
        // check hides the leftovers until enough tiles are labelled again.
        if (index < 0 || index >= childCount())
            return nullptr;
        // Qt's cache owns what is registered with it; the tiles' interfaces go with this one.
        while (tiles_.size() <= index)
            tiles_.append(QAccessible::registerAccessibleInterface(new TileAccessible(map(), tiles_.size())));
        return QAccessible::accessibleInterface(tiles_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // With 5 registered and 3 labelled tiles, only the first 3 are searched, in step with
        // `childCount`.
        const qsizetype shown = std::min<qsizetype>(tiles_.size(), childCount());
        for (qsizetype i = 0; i < shown; ++i) {
            if (QAccessible::accessibleInterface(tiles_[i]) == child)
                return int(i);
        }
        return -1;
    }

private:
    // Mutable because `child` is const yet registers tiles on demand.
    mutable QList<QAccessible::Id> tiles_;
};

// Goes by the object's type and ignores the class name; null leaves other objects to other
// factories.
QAccessibleInterface* treemapInterface(const QString&, QObject* object)
{
    if (auto* map = qobject_cast<Treemap*>(object))
        return new TreemapAccessible(map);
    return nullptr;
}

} // namespace

namespace TreemapAccessibility {

void install()
{
    QAccessible::installFactory(treemapInterface);
}

} // namespace TreemapAccessibility
