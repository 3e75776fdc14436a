#pragma once

#include "zdkapi.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

// Card-like pictures: a gradient with a few shapes, so that they compress the
// way drawn cards do rather than as flat colour or as noise.
inline QImage drawnCard(int seed)
{
    QImage image(cardWidth, cardHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, cardWidth, cardHeight);
    gradient.setColorAt(0, QColor::fromHsv(seed * 36 % 360, 120, 240));
    gradient.setColorAt(1, QColor::fromHsv((seed * 36 + 90) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    for (int i = 0; i <= seed % 4; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 50 + i * 70) % 360, 230, 230));
        painter.drawEllipse(QPointF(50, 30 + i * 33), 28 - i * 3, 14);
    }
    painter.drawRoundedRect(image.rect().adjusted(4, 4, -5, -5), 8, 8);
    return image;
}
