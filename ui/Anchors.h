#pragma once

// Places controls at fixed pixel positions inside a parent, each keeping its distance
// to the parent edges that it follows when the parent is resized.

#include <QLayout>
#include <QRect>
#include <QSize>

#include <vector>

// The parent edges a control keeps its distance to; a control that follows neither
// edge of a direction keeps its position and size in that direction.
enum TFollow : unsigned {
    FollowNone = 0,
    FollowLeft = 1,
    FollowTop = 2,
    FollowRight = 4,
    FollowBottom = 8,
    FollowLeftTop = FollowLeft | FollowTop,
    FollowAll = FollowLeft | FollowTop | FollowRight | FollowBottom,
};

// A layout of controls at given places in a parent designed at designSize. The
// controls sit at their places when the parent has that size; otherwise each one
// moves or stretches with the edges it follows.
class TAnchorLayout : public QLayout {
public:
    TAnchorLayout(QWidget* parent, QSize designSize);
    ~TAnchorLayout() override;

    // Puts widget at rect, following the edges in follows (left and top when none).
    void Place(QWidget* widget, const QRect& rect, unsigned follows = FollowLeftTop);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct TPlace {
        QLayoutItem* item;
        QRect rect;
        unsigned follows;
    };
    QSize designSize_;
    std::vector<TPlace> places_;
};
