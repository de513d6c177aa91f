#include "picture_control.h"

#include "svg_pixmap.h"

namespace kinevar {

QLabel* makePictureControl(QWidget* parent, const FormPicture& picture, const DialogUnits& units) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("picture%1").arg(picture.bitmapId));
    label->setAlignment(Qt::AlignCenter);
    if (picture.sunken) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    const QPixmap pixmap =
        svgPixmap(QString::fromUtf8(picture.resource.data(), qsizetype(picture.resource.size())));
    label->setPixmap(pixmap);

    QRect rect = units.toPixels(picture.rect);
    const int frame = 2 * label->frameWidth();
    const QSize needed = pixmap.deviceIndependentSize().toSize() + QSize(frame, frame);
    const QPoint centre = rect.center();
    rect.setSize(rect.size().expandedTo(needed));
    rect.moveCenter(centre);
    label->setGeometry(rect);
    return label;
}

}  // namespace kinevar
