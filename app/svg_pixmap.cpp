#include "svg_pixmap.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into this static library; naming its initialiser keeps the linker
// from dropping them.
static void initPictureResources() {
    Q_INIT_RESOURCE(kinevar);
}

namespace kinevar {

QPixmap svgPixmap(const QString& resource, QSize size) {
    static const bool registered = (initPictureResources(), true);
    Q_UNUSED(registered);
    QSvgRenderer renderer{resource};
    if (size.isEmpty()) size = renderer.defaultSize();
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon appIcon() {
    QIcon icon;
    for (int side : {48, 32, 16})
        icon.addPixmap(svgPixmap(QStringLiteral(":/pictures/icon.svg"), QSize(side, side)));
    return icon;
}

}  // namespace kinevar
