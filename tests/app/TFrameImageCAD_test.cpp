#include "app/surveyview/TFrameImageCAD.h"

#include "app/surveyview/MapReadouts.h"
#include "core/UnitSystem.h"
#include "core/NumberFormat.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "tests/app/QtTestApplication.h"
#include "tests/support/TestFiles.h"
#include "tests/terrain/TerrainTestSupport.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <set>

namespace varnolt {
namespace {

constexpr int kImageSide = 600;
// The image is a 4 × 4 board of 150-pixel blocks; block (i, j) (column, row from the top)
// has the colour (40 + 50·i, 60 + 40·j, 220). None of them is a line or background colour.
QColor BlockColor(int i, int j) { return QColor(40 + 50 * i, 60 + 40 * j, 220); }

class TFrameImageCADTest : public testing::TQtWidgetTest {
protected:
    void SetUp() override
    {
        // 30 × 30 samples of the real tile, about 70 m apart: a TIN whose edges stay apart
        // at the size of the view.
        utm.FromLatLngToPoint({-71.5, 44.5}); // fixes the tile's UTM zone, as the survey's first vertex does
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
                image->SetPixelColor(col, kImageSide - 1 - row, px); // FreeImage rows run bottom-up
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
        fFitZoom = view.GetZoomFactor();
    }

    /// The model's extent in window pixels.
    QRect ModelOnScreen() const
    {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
            TFloatPoint2D px;
            EXPECT_TRUE(view.RealToImagePixel({mesh.VertexAt(i).x, mesh.VertexAt(i).y}, px));
            const QPoint w = Win(px);
            x0 = std::min(x0, w.x());
            y0 = std::min(y0, w.y());
            x1 = std::max(x1, w.x());
            y1 = std::max(y1, w.y());
        }
        return QRect(QPoint(x0, y0), QPoint(x1, y1));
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
        const QRect scaleBar = frame.ScaleBar().Bar.adjusted(-8, -30, 60, 8); // drawn over everything
        const QRegion& labels = frame.Decorations();                          // so are labels and north arrow
        for (std::int32_t i = 1; i <= mesh.GetEdgeCount(); i += 7) {
            TFloatPoint2D a, b;
            ASSERT_TRUE(mesh.GetPixelEdge(i, a, b));
            const QPoint pa = Win(a), pb = Win(b);
            const QPoint mid((pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2);
            if (!inner.contains(mid) || scaleBar.contains(mid) || labels.contains(mid)) continue;
            ++dEdgesInView;
            if (Near(shot, mid,
                     QColor(TMeshBuilder::kEdgeColor.Red, TMeshBuilder::kEdgeColor.Green, TMeshBuilder::kEdgeColor.Blue)) ||
                Near(shot, mid, Qt::black) || Near(shot, mid, Qt::red))
                ++dEdgesSeen;
        }
        for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); t += 5) {
            const STriangleIndex& tri = mesh.TriangleAt(t);
            TFloatPoint2D p[3];
            ASSERT_TRUE(mesh.GetPixelVertex(tri.vv0, p[0]));
            ASSERT_TRUE(mesh.GetPixelVertex(tri.vv1, p[1]));
            ASSERT_TRUE(mesh.GetPixelVertex(tri.vv2, p[2]));
            const TFloatPoint2D c{(p[0].fX + p[1].fX + p[2].fX) / 3, (p[0].fY + p[1].fY + p[2].fY) / 3};
            const QPoint w = Win(c);
            if (!inner.contains(w) || scaleBar.contains(w) || labels.contains(w)) continue;
            ++dCentresInView;
            const QColor seen = shot.pixelColor(w);
            if (seen == BlockColor(static_cast<int>(c.fX) / 150, static_cast<int>(c.fY) / 150)) ++dCentresImage;
        }
    }

    TImageViewObject view;
    TCoordinateTransformation utm;
    PPMImageObject image;
    double fFitZoom = 0.0;
    TMissionPerimeter zone;
    TMeshBuilder mesh;
    TPolylineManager contours;
    TFrameImageCAD frame;
};

TEST_F(TFrameImageCADTest, RendersTheRealSurveyWithImageTinContoursAndZoneWhereTheyBelong)
{
    const QImage shot = Render();
    ASSERT_EQ(shot.size(), QSize(900, 700));
    // Fitted: the model (the zone lies within it) is whole, centred, and fills the height
    // but for the margin.
    const QRect model = ModelOnScreen();
    EXPECT_TRUE(QRect(0, 0, 900, 700).contains(model));
    EXPECT_NEAR(model.center().x(), 450, 3);
    EXPECT_GT(model.height(), 700 * 0.85);

    int edgesSeen, edgesInView, centresImage, centresInView;
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 300);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_GT(centresInView, 300);
    // Contour lines cross some triangle centres; the image shows at the great majority.
    EXPECT_GT(centresImage, centresInView * 8 / 10);
    // Grid north in the top right corner, always: the arrow's body is black.
    EXPECT_TRUE(frame.Decorations().contains(QPoint(900 - 24, 24)));
    EXPECT_EQ(shot.pixelColor(900 - 24, 24), QColor(Qt::black));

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
    frame.ImagePaintBoxViewMouseMove(450, 350); // the read-outs show a position in the picture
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
    frame.ImagePaintBoxViewWheel(120, 300, 200); // magnify
    frame.ImagePaintBoxViewMouseDown(Qt::MiddleButton, 400, 400);
    frame.ImagePaintBoxViewMouseMove(430, 380); // drag: right 30, up 20
    QImage shot = Render();                     // pending pan drawn
    int edgesSeen, edgesInView, centresImage, centresInView;
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 100);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_GT(centresImage, centresInView * 8 / 10);

    frame.ImagePaintBoxViewMouseUp();
    frame.ImagePaintBoxViewWheel(-120, 100, 600); // and back out a step
    shot = Render();
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 100);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_GT(centresImage, centresInView * 8 / 10);

    frame.btnCADImageFitClick();
    EXPECT_DOUBLE_EQ(view.GetZoomFactor(), fFitZoom);
    EXPECT_NEAR(ModelOnScreen().center().x(), 450, 3);
}

TEST_F(TFrameImageCADTest, ReadsOutPixelUtmAndGeographicCoordinatesUnderTheMouse)
{
    frame.ImagePaintBoxViewMouseMove(450, 350);
    const TPoint pixel = view.GetImgPixelCoord(450, 350);
    EXPECT_EQ(frame.lbImagePixelX->text().toInt(), pixel.X);
    EXPECT_EQ(frame.lbImagePixelY->text().toInt(), pixel.Y);
    TPoint2D real;
    ASSERT_TRUE(image->GetRealCoordsFromPixel(pixel, real));
    // Easting and northing labelled, to the millimetre; degrees to 7 decimals.
    EXPECT_EQ(frame.lbImagePixelX_UTM->text().toStdString(), "E " + FormatFixed(real.fX, 3) + " m");
    EXPECT_EQ(frame.lbImagePixelY_UTM->text().toStdString(), "N " + FormatFixed(real.fY, 3) + " m");
    const TPoint2D lonLat = utm.FromPointToLatLng(real);
    EXPECT_EQ(frame.lbImagePixelX_WGS->text().toStdString(), "Lon " + FormatFixed(lonLat.fX, 7) + "°");
    EXPECT_EQ(frame.lbImagePixelY_WGS->text().toStdString(), "Lat " + FormatFixed(lonLat.fY, 7) + "°");
    EXPECT_EQ(frame.lbCrs->text(), "UTM 19N, WGS 84 (EPSG:32619)");
    // The tile lies at 44-45° N, 71-72° W.
    EXPECT_GT(lonLat.fX, -72.0);
    EXPECT_LT(lonLat.fX, -71.0);
    EXPECT_GT(lonLat.fY, 44.0);
    EXPECT_LT(lonLat.fY, 45.0);

    // Without a georeference the map read-outs keep their text.
    image->GetWorldFileObject().Clear();
    frame.ImagePaintBoxViewMouseMove(10, 10);
    EXPECT_EQ(frame.lbImagePixelX->text().toInt(), view.GetImgPixelCoord(10, 10).X);
    EXPECT_EQ(frame.lbImagePixelX_UTM->text().toStdString(), "E " + FormatFixed(real.fX, 3) + " m");
}

TEST_F(TFrameImageCADTest, WithoutAnImageShowsZoneModelAndContoursOverTheHatch)
{
    const PPMImageObject noPicture = std::make_unique<TPMImageObject>();
    frame.SetSurvey(&view, &utm, &noPicture, &zone, &mesh, &contours);
    frame.RefreshView();
    const QImage shot = Render();
    const QRect model = ModelOnScreen();
    EXPECT_TRUE(QRect(0, 0, 900, 700).contains(model));
    EXPECT_GT(model.height(), 700 * 0.85);
    int edgesSeen, edgesInView, centresImage, centresInView;
    CheckOverlays(shot, edgesSeen, edgesInView, centresImage, centresInView);
    EXPECT_GT(edgesInView, 300);
    EXPECT_EQ(edgesSeen, edgesInView);
    EXPECT_EQ(centresImage, 0);
    // No picture anywhere: hatch, white, the overlays' colours and the scale bar's.
    const QColor tin(TMeshBuilder::kEdgeColor.Red, TMeshBuilder::kEdgeColor.Green, TMeshBuilder::kEdgeColor.Blue);
    const std::set<QRgb> allowed = {QColor(200, 240, 200).rgb(), QColor(Qt::white).rgb(), QColor(Qt::black).rgb(),
                                    QColor(Qt::red).rgb(), tin.rgb()};
    const QRect bar = frame.ScaleBar().Bar.adjusted(-8, -30, 60, 8);
    int others = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            others += !bar.contains(x, y) && !frame.Decorations().contains(QPoint(x, y)) && allowed.count(shot.pixel(x, y)) == 0;
    EXPECT_EQ(others, 0);
    // The read-outs work without a picture, and report where the mouse is.
    TPoint2D seen{};
    frame.OnCursorAt = [&](const TPoint2D& p) { seen = p; };
    frame.ImagePaintBoxViewMouseMove(450, 350);
    TPoint2D real;
    ASSERT_TRUE(view.ImagePixelToReal(view.GetImgPixelCoord(450, 350), real));
    EXPECT_EQ(seen.fX, real.fX);
    EXPECT_EQ(frame.lbImagePixelY_UTM->text().toStdString(), "N " + FormatFixed(real.fY, 3) + " m");
    const std::string scratch = testing::Env("VARNOLT_TEST_SCRATCH");
    if (!scratch.empty()) frame.grab().save(QString::fromStdString(scratch + "/survey-view-no-image.png"));
}

TEST_F(TFrameImageCADTest, ContourLinesStayReadableOverTheMeshAtEveryZoom)
{
    frame.ckShowImage->setChecked(false);
    frame.ckShowZone->setChecked(false);
    for (int notches : {0, 4, 8}) {
        frame.btnCADImageFitClick();
        for (int i = 0; i < notches; ++i) frame.ImagePaintBoxViewWheel(-120, 450, 350); // zoom out
        const QImage shot = Render();
        // Whatever the mesh covers stays far lighter than the contour lines drawn over it.
        const QRect bar = frame.ScaleBar().Bar.adjusted(-8, -30, 60, 8);
        int dark = 0, contour = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c == Qt::black || c == Qt::red) {
                    ++contour;
                } else if (!bar.contains(x, y) && !frame.Decorations().contains(QPoint(x, y)) && qGray(c.rgb()) < 170) {
                    ++dark;
                }
            }
        }
        EXPECT_EQ(dark, 0) << notches << " notches";
        EXPECT_GT(contour, 200) << notches << " notches";
    }
}

TEST_F(TFrameImageCADTest, WheelNotchesZoomByAQuarterAndTheScaleBarFollows)
{
    const double fZoom = view.GetZoomFactor();
    frame.ImagePaintBoxViewWheel(120, 450, 350);
    EXPECT_NEAR(fZoom / view.GetZoomFactor(), 1.25, 1e-9);
    for (int notches = 0; notches < 4; ++notches) {
        const TScaleBarInfo info = frame.ScaleBar();
        ASSERT_FALSE(info.Bar.isEmpty());
        // The bar is as long as its label says, and between 2/5 and all of a quarter of the width.
        const double fMetres = info.sLabel.section(' ', 0, 0).toDouble();
        EXPECT_EQ(info.sLabel.section(' ', 1), "m");
        EXPECT_NEAR(info.Bar.width() * view.MetresPerWindowPixel(), fMetres, view.MetresPerWindowPixel());
        EXPECT_LE(info.Bar.width(), 900 / 4);
        EXPECT_GE(info.Bar.width(), 900 / 4 * 2 / 5);
        // Drawn: black on the left half, white on the right.
        const QImage shot = Render();
        const QPoint mid = info.Bar.center();
        EXPECT_EQ(shot.pixelColor(info.Bar.left() + 2, mid.y()), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(info.Bar.right() - 3, mid.y()), QColor(Qt::white));
        frame.ImagePaintBoxViewWheel(-120, 450, 350);
    }
}

TEST(MapReadouts, ScaleBarsAreRoundLengthsInTheUsersUnit)
{
    struct TCase {
        std::uint8_t system;
        double fMetresPerPixel, fMaxPixels;
        const char* label;
        double fPixels;
    } cases[] = {
        {US_METRIC, 1.0, 225, "200 m", 200},
        {US_METRIC, 0.711, 225, "100 m", 100 / 0.711},
        {US_METRIC, 0.003, 100, "0.2 m", 0.2 / 0.003},
        {US_METRIC, 10.0, 50, "500 m", 50},
        {US_IMPERIAL, 1.0, 225, "500 ft", 500 * 0.3048},
        {US_METRIC, 0.0, 225, "", 0},
        {US_METRIC, std::numeric_limits<double>::quiet_NaN(), 225, "", 0},
    };
    for (const TCase& c : cases) {
        SetUnitSystem(c.system);
        const TScaleBar bar = ChooseScaleBar(c.fMetresPerPixel, c.fMaxPixels);
        EXPECT_EQ(bar.sLabel.toStdString(), c.label) << c.fMetresPerPixel;
        EXPECT_NEAR(bar.fPixels, c.fPixels, 1e-6) << c.fMetresPerPixel;
    }
    SetUnitSystem(US_METRIC);
}

TEST(MapReadouts, CursorReadoutsLabelEastingNorthingAndTheZone)
{
    // Reference figures: cs2cs +proj=utm +zone=60 +south and +zone=19 on the same points.
    struct TCase {
        TPoint2D lonLat;
        std::uint8_t system;
        const char* expected;
        double fEasting, fNorthing; // in the user's unit
        const char* unit;
    } cases[] = {
        // East of the 180th meridian in zone 60: the longitude reads within -180..180.
        {{179.95, -16.8}, US_METRIC, "Lat -16.8000000°  Lon 179.9500000°   UTM 60S", 0, 0, "m"},
        {{180.05, -16.8}, US_METRIC, "Lat -16.8000000°  Lon -179.9500000°   UTM 60S", 825123.0239, 8140066.8930, "m"},
        {{-71.3, 44.27}, US_METRIC, "Lat 44.2700000°  Lon -71.3000000°   UTM 19N", 316436.5062, 4904434.3906, "m"},
        {{-71.3, 44.27},
         US_IMPERIAL,
         "Lat 44.2700000°  Lon -71.3000000°   UTM 19N",
         316436.5062 / 0.3048,
         4904434.3906 / 0.3048,
         "ft"},
    };
    for (const TCase& c : cases) {
        SetUnitSystem(c.system);
        TCoordinateTransformation utm;
        if (c.lonLat.fX > 0) utm.FromLatLngToPoint({179.95, -16.8}); // the survey's first vertex fixes zone 60
        const TPoint2D en = utm.FromLatLngToPoint(c.lonLat);
        const QString text = CursorReadout(utm, en);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.expected))) << text.toStdString();
        // "E 825123.024 m  N 8140066.893 m": three decimals, within the series' few millimetres.
        const QStringList parts = text.section(QStringLiteral("   UTM "), 1).split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(parts.size(), 7) << text.toStdString();
        EXPECT_EQ(parts[1], "E");
        EXPECT_EQ(parts[4], "N");
        EXPECT_EQ(parts[2].section('.', 1).size(), 3);
        EXPECT_EQ(parts[3], c.unit);
        EXPECT_EQ(parts[6], c.unit);
        if (c.fEasting == 0) continue;
        EXPECT_NEAR(parts[2].toDouble(), c.fEasting, 0.02);
        EXPECT_NEAR(parts[5].toDouble(), c.fNorthing, 0.02);
    }
    SetUnitSystem(US_METRIC);
}

} // namespace
} // namespace varnolt
