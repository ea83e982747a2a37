/*
 * Keeps controls at design-time rectangles and recomputes their positions whenever the parent's
 * size changes. Place records a rectangle and the edges to follow; setGeometry then runs Follow
 * once for each axis. It starts from the stored rectangle, not the current one, so repeated
 * resizing adds up no error.
 */
#include "Anchors.h"

#include <QWidget>

namespace {

// One direction of a place: where it starts and how long it is, given the parent's
// length now and at design time.
std::pair<int, int> Follow(int start, int length, bool near, bool far, int designParent,
                           int parent) {
    // Distance to the far edge at design time: start 12 and length 319 in a parent of 345 leave
    // 14.
    const int farGap = designParent - (start + length);
    if (near && far) {
        // Following both edges stretches the control: at a parent length of 400 it becomes 400 -
        // 14 - 12 = 374 long. The length stops at 0 when the parent is too small.
        return {start, std::max(0, parent - farGap - start)};
    }
    if (far) {
        // The length is kept and the start moves, here to 400 - 14 - 319 = 67; it can turn
        // negative in a small parent.
        return {parent - farGap - length, length};
    }
    return {start, length};
}

} // namespace

TAnchorLayout::TAnchorLayout(QWidget* parent, QSize designSize)
    : QLayout(parent), designSize_(designSize) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TAnchorLayout::~TAnchorLayout() {
    for (const TPlace& place : places_) {
        // Deletes the layout item only; a widget behind a QWidgetItem belongs to its parent.
        delete place.item;
    }
}

void TAnchorLayout::Place(QWidget* widget, const QRect& rect, unsigned follows) {
    // Makes the widget a child of the layout's parent, which adding the item to places_ would not
    // do.
    addChildWidget(widget);
    places_.push_back({new QWidgetItem(widget), rect, follows});
    widget->setGeometry(rect);
    invalidate();
}

void TAnchorLayout::addItem(QLayoutItem* item) {
    places_.push_back({item, QRect(QPoint(0, 0), item->sizeHint()), FollowLeftTop});
}

QLayoutItem* TAnchorLayout::itemAt(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return places_[static_cast<std::size_t>(index)].item;
}

QLayoutItem* TAnchorLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    QLayoutItem* item = places_[static_cast<std::size_t>(index)].item;
    // The caller now owns the item, so it must leave the list or the destructor would delete it
    // too. Later indexes drop by one.
    places_.erase(places_.begin() + index);
    return item;
}

int TAnchorLayout::count() const {
    return static_cast<int>(places_.size());
}

QSize TAnchorLayout::sizeHint() const {
    return designSize_;
}

QSize TAnchorLayout::minimumSize() const {
    // Lets the parent shrink below the design size.
    return QSize(0, 0);
}

void TAnchorLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    for (const TPlace& place : places_) {
        const QRect& r = place.rect;
        const auto [x, width] =
            Follow(r.x(), r.width(), place.follows & FollowLeft, place.follows & FollowRight,
                   designSize_.width(), rect.width());
        const auto [y, height] =
            Follow(r.y(), r.height(), place.follows & FollowTop, place.follows & FollowBottom,
                   designSize_.height(), rect.height());
        const QRect target(rect.x() + x, rect.y() + y, width, height);
        // The exact rectangle, without the size policy a layout item would apply.
        if (QWidget* widget = place.item->widget()) {
            widget->setGeometry(target);
        } else {
            place.item->setGeometry(target);
        }
    }
}
