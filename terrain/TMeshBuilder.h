#pragma once

#include "core/ports/IPainter.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TPoint.h"
#include "terrain/TMeshRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <vector>

namespace varnolt {

class IOverlayView;
class IPainter;
class TCoordinateTransformation;
class TPolylineManager;

/// The terrain model of a survey: elevation samples in plane metres, their Delaunay
/// triangulation (a TIN), the list of unique edges, vertex normals and texture coordinates.
///
/// Samplers feed points with AddPoint; Build then removes duplicate samples, sorts the vertices
/// by x, triangulates and lists the unique edges. All indices are 1-based: vertices
/// 1..GetPointCount(), triangles 1..GetTriangleCount(), edges 1..GetEdgeCount(). After Build
/// the vertices are ordered by ascending x (the order of AddPoint is not kept), triangles run
/// clockwise seen from above (x east, y north) and the unique edges are ordered by their
/// larger vertex index, then by the smaller one, each stored smaller index first.
///
/// Storage grows with the data up to the capacities below; a sampler that knows how many
/// points are coming makes room for them first (ReservePoints). Added points are kept as bare
/// positions (24 bytes) until Build makes the full records. A whole 1″ tile (13 million
/// samples) fits; what the machine's memory allows is the sampler's question.
class TMeshBuilder {
public:
    /// The colour of the mesh edges in the survey view.
    static constexpr TPaintColor kEdgeColor{200, 200, 200};

    static constexpr std::int32_t kMaxPoints = 50000000;
    /// A triangulation of n points has fewer than 2n triangles and 3n edges.
    static constexpr std::int32_t kMaxTriangles = 2 * kMaxPoints;
    static constexpr std::int32_t kMaxUniqueEdges = 3 * kMaxPoints;

    /// dPointCapacity: how many vertices AddPoint stores at most (1..kMaxPoints).
    explicit TMeshBuilder(std::int32_t dPointCapacity = kMaxPoints)
        : dCapacity(dPointCapacity < 1 ? 1 : (dPointCapacity > kMaxPoints ? kMaxPoints : dPointCapacity))
    {
    }

    /// Empties the model (points, triangles, edges) and marks texture coordinates invalid.
    void Clear();

    /// Stores a sample (x, y in plane metres, z in metres) and answers its 1-based index.
    /// With dupTest, an already stored vertex within 1e-6 m in x and in y is answered instead
    /// (the last such one) and nothing is stored. Answers 0, storing nothing, when the store
    /// already holds its capacity of vertices.
    std::int32_t AddPoint(double x, double y, double z, bool dupTest);
    /// Stores n samples (x[i], y[i], z[i]) without the duplicate test, as AddPoint would one by
    /// one, up to the capacity; answers how many were stored.
    std::int32_t AddPoints(const double* x, const double* y, const double* z, std::size_t n);
    /// Makes room for dMore further vertices (within the capacity) at once.
    void ReservePoints(std::int64_t dMore);

    std::int32_t GetPointCount() const { return dPointCount; }
    /// Copy of vertex idx; false, leaving mVertex untouched, outside 1..GetPointCount().
    bool GetPoint(std::int32_t idx, TMeshVertex& mVertex) const;

    /// Removes duplicate samples (neighbours in (x, y, z) order closer than 0.01 m in x, y and
    /// z; the later one of a run stays), sorts the vertices by x (then y), triangulates (bounded
    /// by the zone when one was set, see SetZoneBoundary) and builds the unique edge list,
    /// showing progress. Needs at least 4 vertices after duplicate removal; with
    /// fewer, triangles and edges stay as they were. When the user asks to abort during the
    /// triangulation and confirms (question 2511), the model is emptied. An abort during the
    /// edge pass keeps the edges listed so far.
    void Build(IProgressSink& progress, IUserPrompt& prompt);

    /// Bounds the next Build by the survey zone. ring: the zone's outline in drawing order
    /// (plane metres, implicitly closed), densified with the points where the surface is to
    /// follow the source along the border (see TZoneBoundary), each with its elevation in fZ.
    /// Build then adds the ring's points as vertices, forces its edges into the triangulation
    /// and keeps only the triangles inside the outline (even-odd rule, as the zone's own
    /// point-in-polygon test), dropping the samples no kept triangle uses. Samples within
    /// 0.01 m of a ring point in x and in y give way to it. Points whose position or elevation
    /// is not finite are left out of the ring; with fewer than 3 distinct points left, the
    /// build is not bounded. Clear forgets the zone; a loaded model has none.
    void SetZoneBoundary(std::vector<TPoint3D> ring);
    const std::vector<TPoint3D>& GetZoneBoundary() const { return ZoneBoundary; }

    std::int32_t GetTriangleCount() const { return dTrgCount; }
    /// The vertex indices of triangle idx (clockwise); false outside 1..GetTriangleCount().
    bool GetTriangleIndex(std::int32_t idx, std::int32_t& dV1, std::int32_t& dV2, std::int32_t& dV3) const;
    bool GetTriangle(std::int32_t idx, TMeshVertex& mV1, TMeshVertex& mV2, TMeshVertex& mV3) const;

    std::int32_t GetEdgeCount() const { return dUniqueEdgeCount; }
    /// The two vertices of unique edge idx; false outside 1..GetEdgeCount().
    bool GetEdge(std::int32_t idx, TMeshVertex& mV1, TMeshVertex& mV2) const;
    /// The two vertex indices of unique edge idx (dIdx1 < dIdx2).
    bool GetEdgeIndex(std::int32_t idx, SEdgeIndex& edge) const;

    /// Per-vertex unit normals: the normalised sum of the unit vectors (B − A) × (C − A) of the
    /// incident triangles, negated, so clockwise triangles give (0, 0, −1) on flat ground; zero
    /// for a vertex touched only by degenerate triangles. Shows progress; an abort request
    /// skips the remaining triangles but still normalises every vertex.
    void ComputeNormals(IProgressSink& progress);

    /// Texture coordinates for an image of w × h pixels: realToPixel converts a plane point to
    /// its exact, fractional pixel position (X, Y), whole numbers at pixel centres and rows
    /// counted from the top, as a world file gives it, and answers false without a
    /// georeference. The coordinates measure from the image's outer edges, v upwards:
    /// tx = (X + ½)/w, ty = (h − Y − ½)/h, tz = 0. Answers false at the first failed
    /// conversion, leaving the texture coordinates marked invalid.
    bool ComputeTextureCoordinates(std::int32_t w, std::int32_t h,
                                   const std::function<bool(const TPoint2D&, double&, double&)>& realToPixel);
    bool IsTextureCoordValid() const { return bTextureCoordValid; }

    /// Smallest x, y and z over all vertices, each taken on its own; the zero point when empty.
    TPoint3D GetMinCoords() const;
    /// Smallest and largest z; false with both 0 when there are no vertices.
    bool GetElevationLimits(double& zMin, double& zMax) const;
    /// Elevation of the surface at a plane point from the first triangle (in index order) that
    /// contains it; false with fElevation 0 when none does. A linear scan: for single queries.
    bool GetQuota(const TPoint2D& ptAt, double& fElevation) const;
    /// Crossing-number test of a plane point against triangle dTrgIdx (the zone polygon's rule);
    /// false outside 1..GetTriangleCount().
    bool IsInnerTrg(std::int32_t dTrgIdx, const TPoint2D& ptChk) const;

    /// Contour lines at every whole multiple of clStep metres within the elevation range (see
    /// TContourSlicer), those on whole multiples of clStep·highlightEvery flagged as master
    /// contours (every level when highlightEvery ≤ 0). Each contour is closed (last vertex
    /// repeating the first) or ends on the mesh boundary, with the higher ground on its right.
    /// Empties PLManager, fills it level by level and answers its polyline count. An abort
    /// request ends the build between two levels, keeping the finished ones. A step that
    /// CheckContourParameters refuses builds nothing (answer 0); callers check it first so as
    /// to tell the user why.
    std::int32_t BuildCDL(double clStep, std::int32_t highlightEvery, TPolylineManager& PLManager, IProgressSink& progress) const;

    /// The survey view's cache of vertex positions in image pixels (column, row from the top):
    /// for every vertex its plane position placed in the view's image, (0, 0) where that
    /// fails. Does nothing without a coordinate transformation or a view image. Run once per
    /// change of the model or of the image; drawing only reads the cache.
    void CalcPixelCoords(const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView);
    /// Cached image pixel position of vertex idx; false outside the vertices or when the cache
    /// does not belong to the current vertices.
    bool GetPixelVertex(std::int32_t idx, TFloatPoint2D& ptV) const;
    /// Cached image pixel positions of the two ends of unique edge idx (smaller vertex index
    /// first); false outside 1..GetEdgeCount() or without a current cache.
    bool GetPixelEdge(std::int32_t idx, TFloatPoint2D& pt1, TFloatPoint2D& pt2) const;
    /// Draws every unique edge from its cached pixel positions, mapped to the window, with the
    /// mesh pen (solid, width 1, grey 90); the painter's pen is restored afterwards. Nothing
    /// without a view image or a transformation, without edges, or when the cache does not
    /// belong to the current vertices (CalcPixelCoords has not run since they changed).
    void Draw(IPainter& DC, const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView) const;

    /// Writes the model block of a project file: Int32 version 1, the three counts, the
    /// texture flag, then the vertex, triangle and unique-edge records whole (72, 40, 8 bytes;
    /// the triangles' circumcircle fields as 0).
    /// False when the stream failed.
    bool SaveToFile(std::ostream& out) const;
    /// Reads a model block. False, leaving the model empty, on a wrong version, a count outside
    /// 0..capacity, an index outside the stored vertices, or a stream that ends early.
    bool LoadFromFile(std::istream& in);

    /// Unchecked read access for passes over the whole model: idx must lie in
    /// 1..GetPointCount() or 1..GetTriangleCount(). On a model with points added since its
    /// last Build the first call makes their records (so not from two threads at once there;
    /// a built or loaded model is only read).
    const TMeshVertex& VertexAt(std::int32_t idx) const
    {
        if (!Staged.empty()) SettleStaged();
        return Vertex[static_cast<std::size_t>(idx - 1)];
    }
    const STriangleIndex& TriangleAt(std::int32_t idx) const { return Triangle[static_cast<std::size_t>(idx - 1)]; }

    /// Bytes held by the model's storage (capacities, not sizes).
    std::size_t MemoryBytes() const;

private:
    /// A position added since the last Build: the vertices are kept this compact (a third of a
    /// record) until Build or a pass that needs the records.
    struct TStagedPoint {
        double x, y, z;
        TMeshVertex Record() const { return TMeshVertex{x, y, z}; } // normal and texture coordinates 0
    };
    /// Turns the staged positions into vertex records, for the passes that need the records.
    /// Changes the storage, not the model: const.
    void SettleStaged() const;

    /// The vertex positions while Build runs, as three arrays (a third of the records' size).
    struct TPositions {
        std::vector<double> x, y, z;
        std::size_t size() const { return x.size(); }
    };
    /// Moves the vertices' positions into pos in (x, y, z) order without duplicates, freeing
    /// the vertex records.
    void TakeSortedPositions(TPositions& pos);
    /// Makes the vertex records again from pos (normals and texture coordinates zero), freeing it.
    void RestoreVertices(TPositions& pos);
    /// Appends the zone ring's distinct points to pos (samples close to one of them removed)
    /// and answers the ring as 0-based indices; empty without a usable zone.
    std::vector<std::int32_t> MergeZoneVertices(TPositions& pos);
    /// Keeps the triangles (counter-clockwise, 0-based) inside the ring and renumbers the
    /// points they use in x order, dropping the others.
    void ClipToZone(TPositions& pos, const std::vector<std::int32_t>& ring, std::vector<std::array<std::int32_t, 3>>& ccw);
    /// False when the user confirmed an abort. ring: the zone as 0-based indices into pos, or
    /// empty. Without a ring, hull receives the hull's edges (see
    /// TDelaunayTriangulator::TriangulateForModel).
    bool Triangulate(IProgressSink& progress, IUserPrompt& prompt, TPositions& pos, const std::vector<std::int32_t>& ring,
                     std::vector<SEdgeIndex>& hull);
    /// Lists the unique edges of the triangles. hull: the hull's edges, each in the clockwise
    /// direction of its triangle, when known; without them every side is listed and the
    /// repeats are dropped.
    void BuildUniqueEdgeList(IProgressSink& progress, const std::vector<SEdgeIndex>* hull);

    // Vertex[i − 1] is vertex i for i up to Vertex.size(), Staged holds the vertices after
    // those (added since the last Build); a read that needs records settles them (mutable).
    mutable std::vector<TMeshVertex> Vertex;
    mutable std::vector<TStagedPoint> Staged;
    std::vector<STriangleIndex> Triangle;   ///< Triangle[i − 1] is triangle i
    std::vector<SEdgeIndex> UniqueEdges;    ///< UniqueEdges[i − 1] is edge i
    std::vector<TFloatPoint2D> PixelVertex; ///< PixelVertex[i − 1] caches vertex i in image pixels
    std::vector<TPoint3D> ZoneBoundary;     ///< the zone ring the next Build is bounded by
    std::int32_t dCapacity = kMaxPoints;    ///< most vertices AddPoint stores
    std::int32_t dPointCount = 0;
    std::int32_t dTrgCount = 0;
    std::int32_t dUniqueEdgeCount = 0;
    bool bTextureCoordValid = false;
    /// The vertex count the pixel cache was computed for; -1 when the vertices changed since.
    std::int32_t dPixelCacheFor = -1;
};

} // namespace varnolt
