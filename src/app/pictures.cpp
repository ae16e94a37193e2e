/*
 * Renders an SVG resource at a fixed list of pixel sizes and gathers the pixmaps in one QIcon, so
 * small and large uses get a picture drawn for their size.
 */
#include "app/pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

QIcon render(const QString &name, std::initializer_list<int> sizes)
{
    QSvgRenderer renderer(QStringLiteral(":/pictures/") + name);
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        // A new pixmap's pixels are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

namespace Pictures {

QIcon icon()
{
    return render(QStringLiteral("tarvel.svg"), {16, 24, 32, 48, 64});
}

QIcon openFolder()
{
    return render(QStringLiteral("open.svg"), {16, 32});
}

QIcon diskette()
{
    return render(QStringLiteral("save.svg"), {16, 32});
}

} // namespace Pictures
