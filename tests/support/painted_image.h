#pragma once
// Images for tests of painting code: 96-dpi images painted with a font the tests load themselves
// (DejaVu Sans from Debian's fonts-dejavu-core), so that no system font setting changes a pixel,
// and comparison with checked-in golden images. MKESTRA_UPDATE_GOLDEN=1 writes the drawn images
// as the new golden ones; a failing comparison writes the drawn image and a difference image
// (differing pixels red) into the temporary folder and names them.

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace painted_image {

inline QString testFontFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

// An image of 96 logical dots per inch.
inline QImage makeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::magenta);
    return image;
}

// `path`: the golden PNG in the source tree.
inline void compareWithGolden(const QImage& drawn, const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    if (qEnvironmentVariableIsSet("MKESTRA_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(drawn.save(path));
        return;
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    golden = golden.convertToFormat(drawn.format());
    ASSERT_EQ(golden.size(), drawn.size());
    QImage diff(drawn.size(), QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const bool same = drawn.pixel(x, y) == golden.pixel(x, y);
            differing += same ? 0 : 1;
            diff.setPixel(x, y, same ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
        }
    }
    if (differing > 0) {
        const QString stem = QDir::temp().filePath(name);
        drawn.save(stem + QStringLiteral("-drawn.png"));
        diff.save(stem + QStringLiteral("-diff.png"));
        ADD_FAILURE() << differing << " pixels differ from " << path.toStdString() << "; see "
                      << stem.toStdString() << "-drawn.png and -diff.png";
    }
}

} // namespace painted_image
