// Pages of an A4 PDF laid out from the top down: headings, paragraphs, monospaced blocks and
// charts drawn as vectors, a new page whenever the next piece does not fit.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

class QWidget;

namespace kinevar {

class ReportLayout {
public:
    explicit ReportLayout(QPdfWriter& writer);
    ~ReportLayout();

    void title(const QString& text);
    void heading(const QString& text);
    void paragraph(const QString& text);
    // Text in a fixed-width font, line by line as given (long lines are cut where they overflow).
    void monospace(const QString& text);
    // A laid-out widget (a chart view or a page of charts) at the page's width, `heightRatio`
    // times the width high.
    void widget(QWidget& widget, double heightRatio);
    void newPage();
    bool finish();  // false when the painter could not write

private:
    void ensureRoom(int height);
    void textBlock(const QString& text, const QFont& font, int flags);

    QPdfWriter& writer_;
    QPainter painter_;
    int width_ = 0, height_ = 0;  // of the page's printable area, in device units
    int y_ = 0;
    QFont body_, bold_, titleFont_, mono_;
};

}  // namespace kinevar
