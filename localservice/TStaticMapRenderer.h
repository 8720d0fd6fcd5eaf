#pragma once

#include "localservice/THeightGrid.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnolt::localservice {

/// One static-map request as the renderer takes it.
struct TStaticMapRequest {
    double fLat = 0.0;
    double fLon = 0.0;
    int dZoom = 0;
    int dScale = 1;
    int dWidth = 640; ///< points; the picture is dWidth * dScale pixels wide
    int dHeight = 640;
};

/// Draws static-map pictures of the terrain of one SRTM3 tile in the map service's
/// Web-Mercator geometry: the requested centre is the picture's centre, and one pixel is
/// 1 / (2^zoom * scale) world units (the world being 256 units square at zoom 0).
///
/// Colours: land shaded by height (never pure red or pure blue), (20, 60, 110) outside the
/// tile. A graticule one pixel wide marks every multiple of GraticuleStep(zoom) degrees:
/// meridians pure red (255, 0, 0), parallels pure blue (0, 0, 255), red where they cross. A
/// line lies in the pixel column (row) whose span holds its exact position. The bottom
/// kStripHeight rows are the attribution strip, plain grey (128, 128, 128), without lines.
class TStaticMapRenderer {
public:
    static constexpr int kStripHeight = 50;

    /// grid: the heights drawn (may be empty: everything outside).
    explicit TStaticMapRenderer(std::shared_ptr<const THeightGrid> grid) : FGrid(std::move(grid)) {}

    /// Degrees between graticule lines: 0.01 from zoom 14 on, doubled for each level below.
    static double GraticuleStep(int dZoom);

    /// The picture as rows of RGB bytes, top row first (width * height * 3 bytes).
    std::vector<std::uint8_t> Render(const TStaticMapRequest& request) const;

private:
    std::shared_ptr<const THeightGrid> FGrid;
};

} // namespace varnolt::localservice
