#pragma once
// A picture box: keeps the survey picture, one pixel per map cell, and shows it at its zoom with the
// overlays painted over it in the box's own pixels (see PictureOverlay.h). The box takes the size of the
// zoomed picture; the scroll area around it does the scrolling.
#include "frontend/PictureOverlay.h"

#include <QImage>
#include <QList>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Removes the picture and its overlays and gives the box the size.
    void Clear(const QSize &size);
    // A drawing surface of the size, cleared to the box's background; the box takes its zoomed size and
    // shows it from the next repaint.
    QImage &newSurface(const QSize &size);
    const QImage &surface() const { return m_surface; }
    // The picture's size in map cells; invalid while the box is cleared.
    QSize cells() const { return m_cells; }

    void setOverlays(const QList<PictureOverlay> &overlays);

    double zoom() const { return m_zoom; }
    // Box pixels per map cell; the box takes the zoomed picture's size.
    void setZoom(double zoom);
    // The size the box takes for a picture of the cells at the zoom.
    static QSize zoomedSize(const QSize &cells, double zoom);
    CellMapping cellMapping() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToZoom();

    QImage m_surface;
    QSize m_cells; // of the picture; invalid while the box is cleared
    QList<PictureOverlay> m_overlays;
    double m_zoom = 1;
};
