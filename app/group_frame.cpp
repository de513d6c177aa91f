#include "group_frame.h"

#include <QPainter>

namespace kinevar {
namespace {

constexpr int kCaptionIndent = 6;   // from the frame's left edge to the caption [px]
constexpr int kCaptionPadding = 2;  // gap in the frame line on each side of the caption [px]

}  // namespace

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int top = metrics.height() / 2;
    const QRect frame(0, top, width() - 2, height() - top - 2);

    // Etched: a light line offset by one pixel under a darker one.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);

    const int textWidth = metrics.horizontalAdvance(title_);
    const QRect caption(kCaptionIndent, 0, textWidth + 2 * kCaptionPadding, metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title_);
}

}  // namespace kinevar
