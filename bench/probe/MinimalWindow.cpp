// SPDX-License-Identifier: MIT
#include "MinimalWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kTile = 30;
constexpr int kBoard = 12 * kTile;

} // namespace

MinimalBoard::MinimalBoard(QWidget* parent) : QWidget(parent), canvas_(kBoard, kBoard) {
    setGeometry(16, 80, kBoard, kBoard);
    // Tells Qt that paintEvent covers every pixel, so no background is cleared first. That holds
    // because the canvas and the widget are both kBoard square.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.fill(Qt::lightGray);
    for (int value = 0; value <= 10; ++value) {
        QPixmap tile(kTile, kTile);
        // Hues run from 0 to 300 in steps of 30, within the 0 to 359 that fromHsv accepts.
        tile.fill(QColor::fromHsv(value * 30, 160, 220));
        tiles_.push_back(tile);
    }
}

void MinimalBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, canvas_);
}

void MinimalBoard::mousePressEvent(QMouseEvent* event) {
    const QPoint cell = event->position().toPoint() / kTile;
    const QPoint neighbours[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    {
        // The inner block ends this painter before repaint() reads the canvas.
        QPainter painter(&canvas_);
        for (const QPoint& step : neighbours) {
            const QPoint at = (cell + step) * kTile;
            // The counter carries on across presses: the first draws tiles 0 to 3, the third 8, 9,
            // 10 and 0.
            painter.drawPixmap(at, tiles_[drawn_++ % tiles_.size()]);
        }
    }
    // Paints before the handler returns, where update() would leave it to the event loop.
    repaint();
}

MinimalWindow::MinimalWindow(bool withBoard) {
    setWindowTitle(QStringLiteral("Minimal"));
    move(187, 119);
    resize(573, 453);
    const char* captions[] = {
        "Uusi pelisarja", "Yksittäinen peli", "Asetukset", "Parhaat pelisarjat", "Apua", "Ulos"};
    int top = 8;
    for (const char* caption : captions) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setGeometry(400, top, 161, 41);
        top += 56;
    }
    if (withBoard)
        board_ = new MinimalBoard(this);
}
