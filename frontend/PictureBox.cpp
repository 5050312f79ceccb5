#include "frontend/PictureBox.h"

#include "frontend/ZoomSteps.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void PictureBox::Clear(const QSize &size)
{
    m_surface = QImage();
    m_cells = QSize();
    m_overlays.clear();
    resize(size);
    update();
}

QImage &PictureBox::newSurface(const QSize &size)
{
    m_cells = size;
    m_surface = QImage(size, QImage::Format_RGB32);
    m_surface.fill(palette().color(backgroundRole()));
    fitToZoom();
    return m_surface;
}

void PictureBox::setOverlays(const QList<PictureOverlay> &overlays)
{
    m_overlays = overlays;
    update();
}

void PictureBox::setZoom(double zoom)
{
    m_zoom = zoom;
    fitToZoom();
    update();
}

QSize PictureBox::zoomedSize(const QSize &cells, double zoom)
{
    return QSize(int(std::lround(cells.width() * zoom)), int(std::lround(cells.height() * zoom)));
}

CellMapping PictureBox::cellMapping() const
{
    return {m_zoom, QPointF(contentsRect().topLeft())};
}

void PictureBox::fitToZoom()
{
    // A cleared box keeps the size it was given; an empty picture makes it as small as its border.
    if (!m_cells.isValid())
        return;
    const QSize border = size() - contentsRect().size();
    resize(border + zoomedSize(m_cells, m_zoom));
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    if (m_surface.isNull())
        return;
    QPainter painter(this);
    const CellMapping cells = cellMapping();
    // Only the cells under the exposed pixels are scaled: a large map at 8x is too big to scale whole on
    // every repaint. Two cells more on each side keep a smoothed edge the same as the whole picture's.
    const QRectF exposed = QRectF(event->rect()).translated(-cells.origin);
    const QPoint first(int(std::floor(exposed.left() / m_zoom)) - 2, int(std::floor(exposed.top() / m_zoom)) - 2);
    const QPoint last(int(std::ceil(exposed.right() / m_zoom)) + 2, int(std::ceil(exposed.bottom() / m_zoom)) + 2);
    const QRect source = QRect(first, last) & m_surface.rect();
    if (!source.isEmpty()) {
        // Whole-number zooms show each cell as a sharp square; any other zoom is smoothed, so that no cell
        // is dropped when shrinking and uneven squares do not show when enlarging by a fraction.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !IsWholeZoom(m_zoom));
        const QRectF target(cells.toScreen(QPointF(source.topLeft())), QSizeF(source.size()) * m_zoom);
        painter.drawImage(target, m_surface, QRectF(source));
    }
    for (const PictureOverlay &overlay : m_overlays)
        overlay(painter, cells);
}
