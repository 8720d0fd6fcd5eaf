#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/TBufferedOutput.h"
#include "geometry/TPoint.h"

namespace varnolt {

/// An image size in pixels.
struct TImageSize {
    std::int32_t dWidth = 0;
    std::int32_t dHeight = 0;
};

/// Writes an ASCII drawing exchange file (drawing version AC1018) record by record: the
/// constant header block, the entities (raster image, 3D faces, 3D polylines with their
/// vertices, the survey zone's outline) and the constant closing block. Drawing units are
/// metres.
///
/// Every record is a group-code line, right-aligned in three characters, and a value line;
/// lines end with CR LF and text is Windows-1252 (characters outside it are written as
/// \U+XXXX). Coordinates are metres written with seven decimals (polyline vertices eleven),
/// never unit-converted, each minus the local origin set with SetMinCoords.
///
/// Handles: entities take consecutive handles from hexadecimal 11345 on, the raster image
/// always "743"; the constant blocks use fixed handles below them. The header's handle seed
/// names the first handle after everything the file will hold, so the caller announces the
/// entity handles with ReserveHandles before WriteHeader.
///
/// 3D faces and 3D polylines, the bulk of a survey's drawing, are collected in batches and
/// put into text a batch at a time, alternately on this thread and on a second one where the
/// machine has two cores; the batches reach the file in the order they were written, so the
/// bytes are the same either way. Every other record flushes the batches waiting first.
///
/// A write that fails (disk full, destination gone) throws TExportError.
class TDXFWriter {
public:
    static constexpr std::int32_t kFirstEntityHandle = 0x11345;
    /// Faces and polyline records per batch.
    static constexpr std::size_t kBatchRecords = 2048;

    TDXFWriter();
    /// Closes a file still open, flushing what was written (errors are not reported here).
    ~TDXFWriter();
    TDXFWriter(const TDXFWriter&) = delete;
    TDXFWriter& operator=(const TDXFWriter&) = delete;

    /// The local origin subtracted from every written coordinate (metres).
    void SetMinCoords(const TPoint3D& min_coords) { ptMinCoords = min_coords; }
    /// Drawing units in feet ($INSUNITS 2, $MEASUREMENT 0) instead of metres, for a drawing in
    /// a coordinate system measured in feet.
    void SetUnitsFeet(bool bFeet) { bUnitsFeet = bFeet; }
    /// Announces that the entities will take dCount handles from the counter, so that the
    /// header's handle seed lies above all of them. Without it the seed is the counter's value
    /// when the header is written.
    void ReserveHandles(std::int64_t dCount);
    /// Declares the layers of elevation labels and 2D contours in the header (before
    /// WriteHeader), for a drawing that will hold them.
    void DeclareContourExtras() { bContourExtras = true; }

    /// Whether batches are put into text on a second thread too (on by default where the
    /// machine has more than one core), and how many faces and polyline records make a batch.
    /// The file's bytes do not depend on either.
    void SetBatching(bool bSecondThread, std::size_t dBatchRecords = kBatchRecords);

    /// Creates or truncates the file; throws TExportError when it cannot be created.
    void CreateDXFFile(const std::string& sPathFileName);
    /// Writes to a stream the caller owns instead of a file.
    void AttachStream(std::ostream& out);
    /// Flushes and closes; throws TExportError when the last bytes cannot be written.
    void CloseDXFFile();
    bool IsFileOpen() const { return bFileOpen; }

    /// The header block with the drawing extents (made local here).
    void WriteHeader(const TPoint3D& ptMin, const TPoint3D& ptMax);

    /// The raster image entity from the image's georeference, the world file's terms:
    /// ptInsertion is the map position of the upper-left pixel centre (C, F), pixelSize the
    /// map x change per pixel column (fX, A) and the map y change per pixel row (fY, E,
    /// negative for north-up images), rotation the map x change per pixel row (fX, B) and the
    /// map y change per pixel column (fY, D). The entity is anchored at the outer lower-left
    /// corner of the image's lower-left pixel, with U one pixel column and V one pixel row
    /// upwards, so that every pixel covers the ground its world file gives it. sRelFileName
    /// is not written here (the image definition in the closing block holds it).
    void WriteImage(const TPoint2D& ptInsertion, const TPoint2D& pixelSize, const TImageSize& imgSize,
                    const std::string& sRelFileName, const TPoint2D& rotation = {});
    /// The survey zone as a closed lightweight polyline at elevation 0 on layer
    /// "PERIMETRO_ZONA" (one handle).
    void WriteZoneOutline(std::span<const TPoint2D> vertices);
    /// A contour as a lightweight 2D polyline whose elevation (group 38) is the contour's, on
    /// layer "CURVE_LIVELLO_DIRETTRICI_2D" (bMaster) or "CURVE_LIVELLO_SECONDARIE_2D" (one
    /// handle). A line whose last vertex repeats the first is written closed, without the repeat.
    void Write2DContour(bool bMaster, std::span<const TPoint2D> vertices, double fElevation);
    /// An elevation label as single-line text on layer "QUOTE_CURVE_LIVELLO", centred on ptAt
    /// both ways, fHeight high and turned by fAngleDeg counter-clockwise (one handle).
    void WriteContourLabel(const TPoint3D& ptAt, double fHeight, double fAngleDeg, std::string_view sText);
    /// A triangle as a 3D face on layer "Triangoli-3d"; the fourth corner repeats the first.
    void Write3DFace(const TPoint3D& pt1, const TPoint3D& pt2, const TPoint3D& pt3);
    /// Opens a 3D polyline on the layer of layer_id (2 master contours, 3 intermediate ones,
    /// anything else layer "0").
    void WritePolyLine(std::int32_t layer_id);
    void WriteVertex(const TPoint3D& ptCoords);
    void ClosePolyLine();
    /// Closes the entities section.
    void EndEntity();
    /// The closing block. With an image, its size, its file name relative to the drawing and
    /// its pixel size in metres go into the image definition; an empty sRelFileName means a
    /// drawing without image, whose image dictionary stays empty.
    void WriteFooter(const TImageSize& imgSize, const std::string& sRelFileName, const TPoint2D& pixelSize = {1.0, 1.0});

    /// The next entity handle as upper-case hexadecimal; advances the counter.
    std::string NewHandle();
    /// One line as it stands (CR LF appended).
    void WriteToFile(std::string_view txt);

    /// A record with its value as it stands.
    void WriteGroup(int dCode, std::string_view sValue);
    /// A record with a whole number, right-aligned in the width the code's value type takes
    /// (6 characters for 16-bit and 8-bit codes, 9 for 32-bit ones).
    void WriteGroupInt(int dCode, std::int64_t dValue);
    /// A record with a number with `decimals` decimals.
    void WriteGroupFixed(int dCode, double fValue, int decimals);
    /// A record with a text given in UTF-8, written in Windows-1252.
    void WriteGroupText(int dCode, std::string_view sUtf8);

    /// UTF-8 text in Windows-1252; characters outside it and control characters become
    /// \U+XXXX, bytes that are not UTF-8 become "?".
    static std::string EncodeText(std::string_view sUtf8);
    /// Upper-case hexadecimal without leading zeros.
    static std::string HandleText(std::int64_t dHandle);

    /// The layer name of a polyline layer id.
    static std::string_view LayerName(std::int32_t layer_id);

    std::int64_t GetNextHandle() const { return dNextHandle; }

private:
    struct TRecord;
    class TTextChunk;
    class TFormatThread;

    /// The output, once the batched records before have gone into it.
    TBufferedOutput& Out()
    {
        if (bBatchPending) FlushBatches();
        return dxfFile;
    }
    TRecord& NewRecord();
    /// Appends the text of records to out; touches nothing else, so that another thread may.
    static void FormatBatch(const std::vector<TRecord>& records, TTextChunk& out);
    /// Puts the full batch into text here or hands it to the second thread.
    void DispatchBatch();
    /// Writes every batched record to the output, in order.
    void FlushBatches();
    /// Writes the text of batches already done to the output, in order.
    void EmitDone();
    /// Drops every batched record and text (after the output was given up).
    void DiscardBatches() noexcept;
    void WriteCode(int dCode);
    void WriteLocalXYZ(int dBaseCode, const TPoint3D& pt, int decimals);
    /// A lightweight polyline; the elevation (group 38) only when pElevation is given.
    void WriteLightPolyline(std::string_view sLayer, std::span<const TPoint2D> vertices, bool bClosed, const double* pElevation);

    TBufferedOutput dxfFile;
    std::int64_t dNextHandle = kFirstEntityHandle;
    std::int64_t dLastPLineHandle = 0;
    std::int32_t LastPLineLayerID = 1;
    bool bFileOpen = false;
    TPoint3D ptMinCoords;
    bool bUnitsFeet = false;
    std::int64_t dHandleSeed = 0; ///< 0: the counter's value when the header is written
    bool bContourExtras = false;

    // The batch being collected, the text of batches done but not yet written (the second
    // thread's first), and the second thread with the batch it is working on.
    std::vector<TRecord> Batch;
    std::size_t dBatchRecords = kBatchRecords;
    bool bSecondThread = true;
    bool bBatchPending = false; ///< records collected, or text done, not yet in the output
    std::unique_ptr<TTextChunk> DoneHere;
    std::unique_ptr<TTextChunk> DoneThere;
    std::unique_ptr<TFormatThread> Worker; // last: stopped before the rest goes
};

} // namespace varnolt
