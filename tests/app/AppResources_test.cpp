/*
 * Checks the SVG icons built into the resources. Each named picture must load from the resource
 * system and have the view-box size given here. Drawn through QIcon at that size, more than a
 * quarter of its pixels must be non-transparent. The resources are set up twice first, so a
 * repeated set-up must leave every picture usable.
 */
#include "app/shell/AppResources.h"

#include "tests/app/AppShellTestSupport.h"

#include <QIcon>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace varnolt {
namespace {

TEST(AppResources, EveryPictureIsCompiledInAndDrawsAtItsSize)
{
    testing::EnsureApplication();
    InitAppResources();
    InitAppResources(); // a second call changes nothing

    struct TPicture {
        const char* sName;
        QSize size;
    };
    const TPicture pictures[] = {
        {"new-project", {48, 48}},   {"open-project", {48, 48}},  {"save-project", {48, 48}},  {"save-project-as", {48, 48}},
        {"options", {48, 48}},       {"exit", {48, 48}},          {"delete-survey", {48, 48}}, {"import-zone", {48, 48}},
        {"acquire-model", {48, 48}}, {"acquire-image", {48, 48}}, {"contour-lines", {48, 48}}, {"show-survey", {48, 48}},
        {"export-data", {48, 48}},   {"support", {48, 48}},       {"about", {48, 48}},         {"varnolt", {48, 48}},
        {"logo", {353, 81}},
    };
    for (const TPicture& picture : pictures) {
        const QString path = QStringLiteral(":/icons/%1.svg").arg(picture.sName);
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid()) << picture.sName;
        EXPECT_EQ(renderer.viewBox().size(), picture.size) << picture.sName;

        // Drawn through QIcon, as the ribbon does, the picture covers a good part of its square.
        const QImage image = QIcon(path).pixmap(picture.size).toImage();
        ASSERT_EQ(image.size(), picture.size) << picture.sName;
        int dOpaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) dOpaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        // More than a quarter of the square must be painted. For a 48 x 48 icon that is more than
        // 576 of its 2304 pixels with any alpha, so a blank or badly scaled drawing fails.
        EXPECT_GT(dOpaque, image.width() * image.height() / 4) << picture.sName;
    }
}

} // namespace
} // namespace varnolt
