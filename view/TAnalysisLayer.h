#pragma once

#include "core/ports/IPainter.h"
#include "terrain/TCutFill.h"
#include "terrain/TTriangleSlopes.h"

#include <memory>
#include <string>
#include <vector>

namespace varnolt {

class TImageViewObject;
class TMeshBuilder;
class TPMImageObject;

/// What the survey view colours the model by.
enum class TAnalysisKind : std::uint8_t {
    None,
    CutFill, ///< red where the ground lies above the reference plane, blue below, deeper is stronger
    Slope,   ///< one colour per slope class, green (gentle) to purple (steep)
    Aspect   ///< one colour per aspect sector, grey for flat ground
};

/// One row of a layer's legend.
struct TLegendEntry {
    TPaintColor color;
    std::string sLabel;
};

/// A colour layer over the survey view: a copy of the survey's picture with every pixel the
/// model covers tinted by the chosen analysis, drawn in the picture's place. Being a picture of
/// the same size, it follows the view's zoom and pan exactly as the picture does; pixels
/// outside the model keep the picture's colours.
class TAnalysisLayer {
public:
    TAnalysisLayer();
    ~TAnalysisLayer();
    TAnalysisLayer(const TAnalysisLayer&) = delete;
    TAnalysisLayer& operator=(const TAnalysisLayer&) = delete;

    /// Builds the layer for `image` (with its georeference) and the model. plane serves
    /// CutFill, classes Slope. False, leaving the layer empty, for None, a picture without
    /// bitmap or georeference, or a model without triangles.
    bool Build(const TPMImageObject& image, const TMeshBuilder& mesh, TAnalysisKind kind, const TReferencePlane& plane,
               const TSlopeClasses& classes);
    void Clear();
    bool Empty() const;
    TAnalysisKind Kind() const { return eKind; }
    /// The tinted picture (null when empty), for drawing elsewhere (a printed sheet).
    const TPMImageObject* Picture() const { return Tinted.get(); }
    /// The colours and what they mean, top to bottom.
    const std::vector<TLegendEntry>& Legend() const { return FLegend; }

    /// Draws the tinted picture where the view draws the survey's picture.
    void Draw(IPainter& DC, const TImageViewObject& view) const;

    /// The colours of the layers: slope class i of n, aspect sector, cut (depth d ≥ 0, metres)
    /// or fill (d < 0); the depth sets the strength of the tint, not the colour.
    static TPaintColor SlopeColor(int i, int n);
    static TPaintColor AspectColor(TAspectSector sector);
    static TPaintColor CutFillColor(double d);

private:
    std::unique_ptr<TPMImageObject> Tinted;
    TAnalysisKind eKind = TAnalysisKind::None;
    std::vector<TLegendEntry> FLegend;
};

} // namespace varnolt
