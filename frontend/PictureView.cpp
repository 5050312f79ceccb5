/*
 * A scrollable view that shows a picture box at a chosen zoom, with a note that can lie over it.
 * Every change of zoom ends in zoomAround, which keeps the cell under a given point in place.
 * While fitting is on, a new picture or a resize works the zoom out again; the zoom commands and a
 * full wheel step with Ctrl turn it off.
 */
#include "frontend/PictureView.h"

#include "frontend/PictureBox.h"
#include "frontend/ZoomSteps.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;
// The note's distance from the viewport's edges.
constexpr int NoteMargin = 12;

} // namespace

PictureView::PictureView(QWidget *parent)
    : QScrollArea(parent), m_box(new PictureBox(viewport())), m_note(new QLabel(viewport()))
{
    m_note->setObjectName(QStringLiteral("pictureNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->hide();
}

void PictureView::showNote(const QString &text)
{
    m_note->setText(text);
    // The note is no part of any layout, so its place is set by hand here and again on each
    // resize.
    m_note->setGeometry(viewport()->rect().adjusted(NoteMargin, NoteMargin, -NoteMargin, -NoteMargin));
    m_note->setVisible(!text.isEmpty());
    m_note->raise();
}

bool PictureView::hasPicture() const
{
    // The box is made in the constructor but counts only once it is the scrolled widget and has a
    // surface.
    return widget() == m_box && !m_box->surface().isNull();
}

void PictureView::pictureChanged()
{
    if (m_fitting)
        fit();
}

void PictureView::zoomAround(double zoom, const QPointF &viewportPoint)
{
    zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
    // Stopping here keeps zoomChanged to real changes, and lets repeated fits that reach the same
    // zoom come to rest.
    if (zoom == m_zoom)
        return;
    const CellMapping before = m_box->cellMapping();
    // The cell under the point, as a fraction, from the old zoom; it must be taken before the box
    // changes size. With the box at (-30, 0), no border and zoom 1, point (100, 50) lies on cell
    // (130, 50).
    const QPointF cell = (viewportPoint - QPointF(m_box->pos()) - before.origin) / before.zoom;
    m_zoom = zoom;
    // The box takes its new size at once, and the scroll bars their new ranges with it.
    m_box->setZoom(zoom);
    // How far to scroll so that the cell is back under the point. Going on to zoom 2, cell (130,
    // 50) is at (260, 100) in the box, so the bars go to (160, 50). A value beyond a bar's range
    // is clamped by the bar.
    const QPointF scroll = m_box->cellMapping().toScreen(cell) - viewportPoint;
    horizontalScrollBar()->setValue(int(std::lround(scroll.x())));
    verticalScrollBar()->setValue(int(std::lround(scroll.y())));
    emit zoomChanged(m_zoom);
}

void PictureView::zoomAroundCentre(double zoom)
{
    zoomAround(zoom, QRectF(viewport()->rect()).center());
}

void PictureView::zoomIn()
{
    m_fitting = false;
    zoomAroundCentre(ZoomInFrom(m_zoom));
}

void PictureView::zoomOut()
{
    m_fitting = false;
    zoomAroundCentre(ZoomOutFrom(m_zoom));
}

void PictureView::actualSize()
{
    m_fitting = false;
    zoomAroundCentre(1);
}

void PictureView::fitToWindow()
{
    m_fitting = true;
    fit();
}

void PictureView::fit()
{
    if (!m_box->cells().isEmpty())
        zoomAroundCentre(FitZoom(m_box->cells(), viewport()->size()));
}

void PictureView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    if (!hasPicture())
        return;
    // A notch is one step; finer wheels and touch pads add up to one.
    m_wheelTurn += event->angleDelta().y();
    double zoom = m_zoom;
    // What is left below a notch stays for the next event: a turn of 300 makes two steps and keeps
    // 60.
    for (; m_wheelTurn >= WheelNotch; m_wheelTurn -= WheelNotch)
        zoom = ZoomInFrom(zoom);
    for (; m_wheelTurn <= -WheelNotch; m_wheelTurn += WheelNotch)
        zoom = ZoomOutFrom(zoom);
    if (zoom != m_zoom) {
        m_fitting = false;
        zoomAround(zoom, event->position());
    }
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the note and the fit work from the settled viewport.
    QScrollArea::resizeEvent(event);
    m_note->setGeometry(viewport()->rect().adjusted(NoteMargin, NoteMargin, -NoteMargin, -NoteMargin));
    if (m_fitting && hasPicture())
        fit();
}
