#include "plot/report_layout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace kinevar {

ReportLayout::ReportLayout(QPdfWriter& writer) : writer_(writer), painter_(&writer) {
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    width_ = page.width();
    height_ = page.height();
    body_ = QFont(QStringLiteral("DejaVu Sans"), 9);
    bold_ = QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    titleFont_ = QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold);
    mono_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono_.setFamily(QStringLiteral("DejaVu Sans Mono"));
    mono_.setPointSizeF(7.0);
}

ReportLayout::~ReportLayout() {
    if (painter_.isActive()) painter_.end();
}

void ReportLayout::ensureRoom(int height) {
    if (y_ > 0 && y_ + height > height_) newPage();
}

void ReportLayout::newPage() {
    writer_.newPage();
    y_ = 0;
}

void ReportLayout::textBlock(const QString& text, const QFont& font, int flags) {
    painter_.setFont(font);
    const QFontMetrics metrics(font, &writer_);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width_, height_), flags, text);
    ensureRoom(bounds.height());
    painter_.drawText(QRect(0, y_, width_, bounds.height()), flags, text);
    y_ += bounds.height() + metrics.lineSpacing() / 2;
}

void ReportLayout::title(const QString& text) {
    textBlock(text, titleFont_, Qt::TextWordWrap);
}

void ReportLayout::heading(const QString& text) {
    const QFontMetrics metrics(bold_, &writer_);
    ensureRoom(4 * metrics.lineSpacing());  // never a heading alone at the foot of a page
    y_ += metrics.lineSpacing() / 2;
    textBlock(text, bold_, Qt::TextWordWrap);
}

void ReportLayout::paragraph(const QString& text) {
    textBlock(text, body_, Qt::TextWordWrap);
}

void ReportLayout::monospace(const QString& text) {
    painter_.setFont(mono_);
    const QFontMetrics metrics(mono_, &writer_);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ensureRoom(metrics.lineSpacing());
        painter_.drawText(QRect(0, y_, width_, metrics.lineSpacing()), Qt::TextSingleLine, line);
        y_ += metrics.lineSpacing();
    }
    y_ += metrics.lineSpacing() / 2;
}

void ReportLayout::widget(QWidget& shown, double heightRatio) {
    // Laid out at a screen size, then scaled to the page: the painter keeps it as vectors.
    constexpr int kScreenWidth = 1000;
    const int screenHeight = int(kScreenWidth * heightRatio);
    shown.resize(kScreenWidth, screenHeight);
    shown.setAttribute(Qt::WA_DontShowOnScreen);
    shown.show();
    const double scale = double(width_) / kScreenWidth;
    const int height = int(screenHeight * scale);
    ensureRoom(height);
    painter_.save();
    painter_.translate(0, y_);
    painter_.scale(scale, scale);
    shown.render(&painter_, QPoint(), QRegion(), QWidget::DrawChildren);
    painter_.restore();
    y_ += height + QFontMetrics(body_, &writer_).lineSpacing();
}

bool ReportLayout::finish() {
    return painter_.end();
}

}  // namespace kinevar
