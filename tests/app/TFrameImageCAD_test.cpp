#include "app/surveyview/TFrameImageCAD.h"

#include "core/NumberFormat.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "tests/support/TestFiles.h"
#include "tests/terrain/TerrainTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace varnolt {
namespace {

constexpr int kImageSide = 600;
// The image is a 4 × 4 board of 150-pixel blocks; block (i, j) (column, row from the top)
// has the colour (40 + 50·i, 60 + 40·j, 220). None of them is a line or background colour.
QColor BlockColor(int i, int j) { return QColor(40 + 50 * i, 60 + 40 * j, 220); }

class TFrameImageCADTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qApp == nullptr) {
            static int argc = 1;
            static char name[] = "test_surveyview";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        // 30 × 30 samples of the real tile, about 70 m apart: a TIN whose edges stay apart
        // at the size of the view.
        utm.FromLatLngToPoint({-71.5, 44.5});  // fixes the tile's UTM zone, as the survey's first vertex does
        const auto pts = testing::LoadTileWindow(300, 500, 30, 30);
        ASSERT_EQ(pts.size(), 900U) << "the SRTM fixture is missing";
        testing::BuildMesh(mesh, pts);
        ASSERT_GT(mesh.GetEdgeCount(), 2000);
        TNullProgress progress;
        ASSERT_GT(mesh.BuildCDL(10.0, 5, contours, progress), 10);

        // The image covers the mesh's extent with a margin of 5 %.
        TPoint3D lo = mesh.GetMinCoords();
        double xMax = lo.fX, yMax = lo.fY;
        for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
            xMax = std::max(xMax, mesh.VertexAt(i).x);
            yMax = std::max(yMax, mesh.VertexAt(i).y);
        }
        const double margin = 0.05 * std::max(xMax - lo.fX, yMax - lo.fY);
        const double side = std::max(xMax - lo.fX, yMax - lo.fY) + 2 * margin;
        image = std::make_unique<TPMImageObject>();
        ASSERT_TRUE(image->NewImage(kImageSide, kImageSide));
        for (int row = 0; row < kImageSide; ++row) {
            for (int col = 0; col < kImageSide; ++col) {
                const QColor c = BlockColor(col / 150, row / 150);
                TPMImageObject::TColor px{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                          static_cast<std::uint8_t>(c.blue()), 255};
                image->SetPixelColor(col, kImageSide - 1 - row, px);  // FreeImage rows run bottom-up
            }
        }
        const double px = side / kImageSide;
        image->GetWorldFileObject().SetWParams(px, 0, 0, -px, lo.fX - margin, lo.fY - margin + side);

        // A zone around the middle of the samples.
        const double cx = (lo.fX + xMax) / 2, cy = (lo.fY + yMax) / 2, r = (xMax - lo.fX) / 4;
        for (const auto& [dx, dy] : std::array<std::pair<double, double>, 4>{{{-r, -r}, {r, -r}, {r, r}, {-r, r}}})
            zone.AddPoint({cx + dx, cy + dy});

        frame.resize(900, 54 + 700);
        frame.SetSurvey(&view, &utm, &image, &zone, &mesh, &contours);
        frame.show();
        QApplication::processEvents();
        ASSERT_EQ(frame.ImagePanelView->width(), 900);
        ASSERT_EQ(frame.ImagePanelView->height(), 700);
        frame.RefreshView();
    }

    QImage Render() { return frame.ImagePanelView->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    /// Window position of an image pixel position.
    QPoint Win(const TFloatPoint2D& p) const
    {
        const TPoint w = view.GetClientPixelCoordEx(p.fX, p.fY);
        return {w.X, w.Y};
    }

    /// Whether a colour occurs within one pixel of p.
    static bool Near(const QImage& frame, QPoint p, QColor c)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (frame.rect().contains(p + QPoint(dx, dy)) && frame.pixelColor(p + QPoint(dx, dy)) == c) return true;
        return false;
    }

    /// Counts how many unique edges show a drawn line at their middle, and how many triangle
    /// centres show the image.
    void CheckOverlays(const QImage& shot, int& dEdgesSeen, int& dEdgesInView, int& dCentresImage, int& dCentresInView)
    {
        dEdgesSeen = dEdgesInView = dCentresImage = dCentresInView = 0;
        const QRect inner = shot.rect().adjusted(2, 2, -2, -2);
        for (std::int32_t i = 1; i <= mesh.GetEdgeCount(); i += 7) {
            TFloatPoint2D a, b;
            ASSERT_TRUE(mesh.GetPixelEdge(i, a, b));
            const QPoint pa = Win(a), pb = Win(b);
            const QPoint mid((pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2);
            if (!inner.contains(mid)) continue;
            ++dEdgesInView;
            if (Near(shot, mid, QColor(90, 90, 90)) || Near(shot, mid, Qt::black) || Near(shot, mid, Qt::red)) ++dEdgesSeen;
        }
        for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); t += 5) {
            const STriangleIndex& tri = mesh.TriangleAt(t);
            TFloatPoint2D p[3];
            ASSERT_TRUE(mesh.GetPixelVertex(tri.vv0, p[0]));
            ASSERT_TRUE(mesh.GetPixelVertex(tri.vv1, p[1]));
            ASSERT_TRUE(mesh.GetPixelVertex(tri.vv2, p[2]));
            const TFloatPoint2D c{(p[0].fX + p[1].fX + p[2].fX) / 3, (p[0].fY + p[1].fY + p[2].fY) / 3};
            const QPoint w = Win(c);
            if (!inner.contains(w)) continue;
            ++dCentresInView;
            const QColor seen = shot.pixelColor(w);
            if (seen == BlockColor(static_cast<int>(c.fX) / 150, static_cast<int>(c.fY) / 150)) ++dCentresImage;
        }
    }

    TImageViewObject view;
    TCoordinateTransformation utm;
    PPMImageObject image;
    TMissionPerimeter zone;
    TMeshBuilder mesh;
    TPolylineManager contours;
    TFrameImageCAD frame;
};

TEST_F(TFrameImageCADTest, RendersTheRealSurveyWithImageTinContoursAndZoneWhereTheyBelong)
{
    const QImage shot = Render();
    ASSERT_EQ(shot.size(), QSize(900, 700));
    // Fitted: the 600-pixel image fills the 700-pixel height, centred across the width.
    EXPECT_NEAR(view.GetZoomFactor(), 600.0 / 700.0, 1e-12);

    int edgesSeen, edgesInView, centresImage, centresInView;
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 300);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_GT(centresInView, 300);
    // Contour lines cross some triangle centres; the image shows at the great majority.
    EXPECT_GT(centresImage, centresInView * 8 / 10);

    // Master contours are red, the others black, at their first vertices. Where the slope is
    // steep, neighbouring levels run within a pixel of each other and a later line may cover
    // an earlier one, so a few starts may show the other contour colour.
    int masters = 0, intermediates = 0, seen = 0;
    for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl)) {
        const TVertex* v = pl->GetFirstVertex();
        const QColor expected = pl->bHighlight ? QColor(Qt::red) : QColor(Qt::black);
        seen += Near(shot, Win(v->ptPixelCoords), expected);
        (pl->bHighlight ? masters : intermediates)++;
    }
    EXPECT_GT(masters, 5);
    EXPECT_GT(intermediates, 20);
    EXPECT_GE(seen, (masters + intermediates) * 95 / 100);

    // The zone's corners in black.
    for (int i = 0; i < zone.GetCount(); ++i) {
        TFloatPoint2D p;
        ASSERT_TRUE(image->GetPixelCoordsFromRealEx(zone.GetPointAt(i), p));
        EXPECT_TRUE(Near(shot, Win(p), Qt::black)) << i;
    }

    // Left and right of the image the hatch shows: white with lines of (200, 240, 200).
    int hatch = 0, white = 0;
    for (int y = 100; y < 140; ++y) {
        const QColor c = shot.pixelColor(10, y);
        hatch += c == QColor(200, 240, 200);
        white += c == QColor(Qt::white);
    }
    EXPECT_EQ(hatch + white, 40);
    EXPECT_GT(hatch, 0);
    EXPECT_GT(white, 0);

    const std::string scratch = testing::Env("VARNOLT_TEST_SCRATCH");
    frame.ImagePaintBoxViewMouseMove(450, 350);  // the read-outs show a position in the picture
    if (!scratch.empty()) frame.grab().save(QString::fromStdString(scratch + "/survey-view.png"));
}

TEST_F(TFrameImageCADTest, ShowsTheImageUprightAndOnlyWhenShowImageIsTicked)
{
    for (QCheckBox* box : {frame.ckShowZone, frame.ckShowTIN, frame.ckShowCDL}) box->setChecked(false);
    QImage shot = Render();
    // The middle of every block shows that block's colour: rows run from the top down.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const QPoint w = Win({150.0F * i + 75, 150.0F * j + 75});
            EXPECT_EQ(shot.pixelColor(w), BlockColor(i, j)) << i << "," << j;
        }
    }
    frame.ckShowImage->setChecked(false);
    shot = Render();
    const QPoint centre = Win({300, 300});
    int hatch = 0;
    for (int x = centre.x(); x < centre.x() + 20; ++x) {
        const QColor c = shot.pixelColor(x, centre.y());
        EXPECT_TRUE(c == QColor(Qt::white) || c == QColor(200, 240, 200));
        hatch += c == QColor(200, 240, 200);
    }
    EXPECT_GT(hatch, 0);
}

TEST_F(TFrameImageCADTest, StaysInPlaceAfterWheelZoomAndMiddleButtonPan)
{
    for (int i = 0; i < 6; ++i) frame.ImagePaintBoxViewWheel(120, 300, 200);  // magnify
    frame.ImagePaintBoxViewMouseDown(Qt::MiddleButton, 400, 400);
    frame.ImagePaintBoxViewMouseMove(430, 380);  // drag: right 30, up 20
    QImage shot = Render();                      // pending pan drawn
    int edgesSeen, edgesInView, centresImage, centresInView;
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 100);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_GT(centresImage, centresInView * 8 / 10);

    frame.ImagePaintBoxViewMouseUp();
    frame.ImagePaintBoxViewWheel(-120, 100, 600);  // and back out a step
    shot = Render();
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 100);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_GT(centresImage, centresInView * 8 / 10);

    frame.btnCADImageFitClick();
    EXPECT_NEAR(view.GetZoomFactor(), 600.0 / 700.0, 1e-12);
}

TEST_F(TFrameImageCADTest, ReadsOutPixelUtmAndGeographicCoordinatesUnderTheMouse)
{
    frame.ImagePaintBoxViewMouseMove(450, 350);
    const TPoint pixel = view.GetImgPixelCoord(450, 350);
    EXPECT_EQ(frame.lbImagePixelX->text().toInt(), pixel.X);
    EXPECT_EQ(frame.lbImagePixelY->text().toInt(), pixel.Y);
    TPoint2D real;
    ASSERT_TRUE(image->GetRealCoordsFromPixel(pixel, real));
    EXPECT_EQ(frame.lbImagePixelX_UTM->text().toStdString(), FormatFixed(real.fX, 7));
    EXPECT_EQ(frame.lbImagePixelY_UTM->text().toStdString(), FormatFixed(real.fY, 7));
    const TPoint2D lonLat = utm.FromPointToLatLng(real);
    EXPECT_EQ(frame.lbImagePixelX_WGS->text().toStdString(), FormatFixed(lonLat.fX, 7));
    EXPECT_EQ(frame.lbImagePixelY_WGS->text().toStdString(), FormatFixed(lonLat.fY, 7));
    // The tile lies at 44-45° N, 71-72° W.
    EXPECT_GT(lonLat.fX, -72.0);
    EXPECT_LT(lonLat.fX, -71.0);
    EXPECT_GT(lonLat.fY, 44.0);
    EXPECT_LT(lonLat.fY, 45.0);

    // Without a georeference the map read-outs keep their text.
    image->GetWorldFileObject().Clear();
    frame.ImagePaintBoxViewMouseMove(10, 10);
    EXPECT_EQ(frame.lbImagePixelX->text().toInt(), view.GetImgPixelCoord(10, 10).X);
    EXPECT_EQ(frame.lbImagePixelX_UTM->text().toStdString(), FormatFixed(real.fX, 7));
}

} // namespace
} // namespace varnolt
