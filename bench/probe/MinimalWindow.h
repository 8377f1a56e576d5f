// SPDX-License-Identifier: MIT
// The floor that Qt sets: a plain Qt Widgets window of the main window's size with six
// buttons and nothing else, and for taps the least a tap needs, a 360 x 360 picture into
// which four 30 x 30 pictures are drawn before it is repainted.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

class MinimalBoard : public QWidget {
public:
    explicit MinimalBoard(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap canvas_;
    std::vector<QPixmap> tiles_;
    int drawn_ = 0;
};

class MinimalWindow : public QWidget {
public:
    explicit MinimalWindow(bool withBoard);
    MinimalBoard* Board() const { return board_; }

private:
    MinimalBoard* board_ = nullptr;
};
