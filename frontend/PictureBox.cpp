#include "frontend/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void PictureBox::Clear(const QSize &size)
{
    m_surface = QImage();
    resize(size);
    update();
}

QImage &PictureBox::newSurface(const QSize &size)
{
    m_surface = QImage(size, QImage::Format_RGB32);
    m_surface.fill(palette().color(backgroundRole()));
    return m_surface;
}

void PictureBox::setOverlay(Overlay overlay)
{
    m_overlay = std::move(overlay);
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_surface.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
    if (m_overlay)
        m_overlay(painter);
}
