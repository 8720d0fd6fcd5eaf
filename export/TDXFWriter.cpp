#include "export/TDXFWriter.h"

#include "core/TextEncoding.h"

#include "export/TDXFDrawingBlocks.h"
#include "export/TExportError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>

namespace varnolt {

namespace {

constexpr int kCoordDecimals = 7;   // every coordinate but polyline vertices
constexpr int kVertexDecimals = 11; // polyline vertices

constexpr std::string_view kLayerImage = "ORTOFOTO";
constexpr std::string_view kLayerZone = "PERIMETRO_ZONA";
constexpr std::string_view kLayerLabels = "QUOTE_CURVE_LIVELLO";
constexpr std::string_view kLayerMaster2D = "CURVE_LIVELLO_DIRETTRICI_2D";
constexpr std::string_view kLayerIntermediate2D = "CURVE_LIVELLO_SECONDARIE_2D";
constexpr std::string_view kModelSpaceRecord = "1F";
constexpr std::string_view kImageHandle = "743";
constexpr std::string_view kImageDefHandle = "740";
constexpr std::string_view kImageReactorHandle = "744";

// Unicode code points of the Windows-1252 bytes 0x80 to 0x9F (0 where the byte is unused).
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1.
int Cp1252Byte(char32_t cp)
{
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Writes a handle in upper-case hexadecimal to buf (24 characters) and answers the end.
char* AppendHandle(char* buf, std::int64_t dHandle)
{
    if (dHandle < 0) {
        char* end = std::to_chars(buf, buf + 24, dHandle, 16).ptr;
        std::transform(buf, end, buf, [](char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; });
        return end;
    }
    const auto h = static_cast<std::uint64_t>(dHandle);
    const int dDigits = h == 0 ? 1 : static_cast<int>((std::bit_width(h) + 3) / 4);
    for (int i = dDigits - 1, shift = 0; i >= 0; --i, shift += 4) buf[i] = "0123456789ABCDEF"[(h >> shift) & 15];
    return buf + dDigits;
}

} // namespace

// A record of the batched kinds, with its handles and its coordinates already made local.
struct TDXFWriter::TRecord {
    enum class EKind : std::uint8_t { Face, PolylineStart, Vertex, SequenceEnd };
    EKind eKind = EKind::Face;
    std::int32_t dLayer = 0; ///< polyline records: the layer id
    std::int64_t dHandle = 0;
    std::int64_t dOwner = 0; ///< vertices and sequence ends: the polyline's handle
    double fCoords[9] = {};  ///< faces: three corners x, y, z; vertices: the first three
};

// Text in one growing block.
class TDXFWriter::TTextChunk {
public:
    /// Room for dBytes more from the end on.
    char* Reserve(std::size_t dBytes)
    {
        if (dCapacity - dSize < dBytes) Grow(dSize + dBytes);
        return Data.get() + dSize;
    }
    void Advance(const char* end) { dSize = static_cast<std::size_t>(end - Data.get()); }
    std::string_view Text() const { return {Data.get(), dSize}; }
    void Clear() { dSize = 0; }
    /// Hands the text to out, taking another block in exchange; empty afterwards.
    void WriteTo(TBufferedOutput& out)
    {
        const std::size_t dBytes = dSize;
        dSize = 0; // before writing: an error must not write it twice
        out.WriteBlock(Data, dCapacity, dBytes);
    }

private:
    void Grow(std::size_t dAtLeast)
    {
        constexpr std::size_t kMinimum = 1 << 20; // above the text of a whole batch
        const std::size_t dNew = std::max({dAtLeast, 2 * dCapacity, kMinimum});
        auto data = std::make_unique<char[]>(dNew);
        if (dSize > 0) std::memcpy(data.get(), Data.get(), dSize);
        Data = std::move(data);
        dCapacity = dNew;
    }

    std::unique_ptr<char[]> Data;
    std::size_t dSize = 0;
    std::size_t dCapacity = 0;
};

// A thread that puts one batch at a time into text.
class TDXFWriter::TFormatThread {
public:
    TFormatThread() : Thread([this] { Run(); }) {}
    ~TFormatThread()
    {
        {
            const std::lock_guard<std::mutex> lock(M);
            bStop = true;
        }
        Cv.notify_all();
        Thread.join();
    }
    TFormatThread(const TFormatThread&) = delete;
    TFormatThread& operator=(const TFormatThread&) = delete;

    bool Busy() const { return bBusy; }
    /// Takes the records of batch (leaving it an empty vector) and starts on them; the thread
    /// must not be busy.
    void Start(std::vector<TRecord>& batch)
    {
        {
            const std::lock_guard<std::mutex> lock(M);
            std::swap(Input, batch);
            bPending = true;
        }
        batch.clear();
        bBusy = true;
        Cv.notify_all();
    }
    /// Waits for the batch started last and swaps its text into done (which gives its block
    /// in exchange).
    void Collect(std::unique_ptr<TTextChunk>& done)
    {
        std::unique_lock<std::mutex> lock(M);
        Cv.wait(lock, [this] { return !bPending; });
        bBusy = false;
        if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr)); // out of memory
        std::swap(done, Output);
        Output->Clear();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(M);
        for (;;) {
            Cv.wait(lock, [this] { return bPending || bStop; });
            if (!bPending) return;
            lock.unlock();
            std::exception_ptr failure;
            try {
                FormatBatch(Input, *Output);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            Failure = failure;
            bPending = false;
            Cv.notify_all();
        }
    }

    std::vector<TRecord> Input;
    std::unique_ptr<TTextChunk> Output = std::make_unique<TTextChunk>();
    std::exception_ptr Failure; // of the batch started last
    bool bBusy = false;         // the caller's view: started and not yet collected
    bool bPending = false;
    bool bStop = false;
    std::mutex M;
    std::condition_variable Cv;
    std::thread Thread; // last: starts once everything above is ready
};

TDXFWriter::TDXFWriter() : DoneHere(std::make_unique<TTextChunk>()), DoneThere(std::make_unique<TTextChunk>())
{
    bSecondThread = std::thread::hardware_concurrency() > 1;
}

TDXFWriter::~TDXFWriter()
{
    try {
        CloseDXFFile();
    } catch (const TExportError&) {
        // A destructor cannot report; the export that owns the writer has already thrown or
        // closed the file itself.
    }
}

void TDXFWriter::SetBatching(bool bThread, std::size_t dRecords)
{
    FlushBatches();
    bSecondThread = bThread;
    dBatchRecords = std::max<std::size_t>(dRecords, 1);
    if (!bSecondThread) Worker.reset();
}

TDXFWriter::TRecord& TDXFWriter::NewRecord()
{
    if (Batch.size() >= dBatchRecords) DispatchBatch();
    bBatchPending = true;
    return Batch.emplace_back();
}

void TDXFWriter::DispatchBatch()
{
    if (Batch.empty()) return;
    if (bSecondThread && !Worker) Worker = std::make_unique<TFormatThread>();
    if (Worker && !Worker->Busy()) {
        // The text of the batches before goes out while the thread works on this one.
        Worker->Start(Batch);
        EmitDone();
        return;
    }
    FormatBatch(Batch, *DoneHere);
    Batch.clear();
    if (Worker) Worker->Collect(DoneThere); // the batch before this one
    if (!Worker) EmitDone();
}

void TDXFWriter::EmitDone()
{
    for (TTextChunk* chunk : {DoneThere.get(), DoneHere.get()}) {
        if (!chunk->Text().empty()) chunk->WriteTo(dxfFile);
    }
}

void TDXFWriter::FlushBatches()
{
    bBatchPending = false;
    if (Worker && Worker->Busy()) {
        FormatBatch(Batch, *DoneHere);
        Batch.clear();
        Worker->Collect(DoneThere);
    } else {
        EmitDone();
        FormatBatch(Batch, *DoneHere);
        Batch.clear();
    }
    EmitDone();
}

void TDXFWriter::ReserveHandles(std::int64_t dCount) { dHandleSeed = dNextHandle + std::max<std::int64_t>(dCount, 0); }

void TDXFWriter::CreateDXFFile(const std::string& sPathFileName)
{
    dxfFile.OpenFile(sPathFileName);
    bFileOpen = true;
}

void TDXFWriter::AttachStream(std::ostream& out)
{
    dxfFile.Attach(out, "drawing stream");
    bFileOpen = true;
}

void TDXFWriter::CloseDXFFile()
{
    if (!bFileOpen) return;
    bFileOpen = false;
    if (!dxfFile.IsOpen()) { // given up after a failure or an abort: nothing more is written
        DiscardBatches();
        return;
    }
    Out().Close();
}

void TDXFWriter::DiscardBatches() noexcept
{
    if (Worker && Worker->Busy()) {
        try {
            Worker->Collect(DoneThere);
        } catch (...) {
            // Its text is dropped anyway.
        }
    }
    Batch.clear();
    DoneHere->Clear();
    DoneThere->Clear();
    bBatchPending = false;
}

namespace {

// The group-code lines of the codes below 1100, right-aligned in three characters with CR LF.
const std::string& CodeLine(int dCode)
{
    static const auto lines = [] {
        std::array<std::string, 1100> table;
        for (int code = 0; code < static_cast<int>(table.size()); ++code) {
            std::string s = std::to_string(code);
            table[static_cast<std::size_t>(code)] = std::string(s.size() < 3 ? 3 - s.size() : 0, ' ') + s + "\r\n";
        }
        return table;
    }();
    return lines[static_cast<std::size_t>(dCode)];
}

} // namespace

void TDXFWriter::WriteCode(int dCode)
{
    if (dCode >= 0 && dCode < 1100) {
        Out().Write(CodeLine(dCode));
        return;
    }
    char text[16];
    const auto res = std::to_chars(text, text + sizeof text, dCode);
    const auto len = static_cast<std::size_t>(res.ptr - text);
    for (std::size_t pad = len; pad < 3; ++pad) Out().Put(' ');
    Out().Write(std::string_view(text, len));
    Out().Write("\r\n");
}

void TDXFWriter::WriteToFile(std::string_view txt)
{
    Out().Write(txt);
    Out().Write("\r\n");
}

void TDXFWriter::WriteGroup(int dCode, std::string_view sValue)
{
    WriteCode(dCode);
    WriteToFile(sValue);
}

void TDXFWriter::WriteGroupInt(int dCode, std::int64_t dValue)
{
    // 32-bit integer codes take nine characters, the 16-bit and 8-bit ones six.
    const bool bLong =
        (dCode >= 90 && dCode <= 99) || dCode == 1071 || (dCode >= 420 && dCode <= 429) || (dCode >= 440 && dCode <= 449);
    const std::size_t width = bLong ? 9 : 6;
    char text[24];
    const auto res = std::to_chars(text, text + sizeof text, dValue);
    const auto len = static_cast<std::size_t>(res.ptr - text);
    WriteCode(dCode);
    for (std::size_t pad = len; pad < width; ++pad) Out().Put(' ');
    WriteToFile(std::string_view(text, len));
}

void TDXFWriter::WriteGroupFixed(int dCode, double fValue, int decimals)
{
    WriteCode(dCode);
    Out().WriteFixed(fValue, decimals);
    Out().Write("\r\n");
}

void TDXFWriter::WriteGroupText(int dCode, std::string_view sUtf8) { WriteGroup(dCode, EncodeText(sUtf8)); }

std::string TDXFWriter::EncodeText(std::string_view sUtf8)
{
    const std::u16string units = Utf8ToUtf16(sUtf8);
    std::string sOut;
    sOut.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (cp == 0xFFFD) { // what the decoder makes of bytes that are not UTF-8
            sOut.push_back('?');
            continue;
        }
        const int b = Cp1252Byte(cp);
        if (b >= 0) {
            sOut.push_back(static_cast<char>(b));
            continue;
        }
        char hex[16];
        char* end = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(cp), 16).ptr;
        std::transform(hex, end, hex, [](char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; });
        sOut += "\\U+";
        sOut.append(end - hex < 4 ? static_cast<std::size_t>(4 - (end - hex)) : 0U, '0');
        sOut.append(hex, end);
    }
    return sOut;
}

std::string TDXFWriter::HandleText(std::int64_t dHandle)
{
    char text[24];
    return {text, AppendHandle(text, dHandle)};
}

std::string TDXFWriter::NewHandle() { return HandleText(dNextHandle++); }

std::string_view TDXFWriter::LayerName(std::int32_t layer_id)
{
    switch (layer_id) {
    case 2: return "CURVE_LIVELLO_DIRETTRICI";
    case 3: return "CURVE_LIVELLO_SECONDARIE";
    default: return "0";
    }
}

void TDXFWriter::WriteLocalXYZ(int dBaseCode, const TPoint3D& pt, int decimals)
{
    WriteGroupFixed(dBaseCode, pt.fX - ptMinCoords.fX, decimals);
    WriteGroupFixed(dBaseCode + 10, pt.fY - ptMinCoords.fY, decimals);
    WriteGroupFixed(dBaseCode + 20, pt.fZ - ptMinCoords.fZ, decimals);
}

void TDXFWriter::WriteHeader(const TPoint3D& ptMin, const TPoint3D& ptMax)
{
    TPoint3D localMin = ptMin;
    TPoint3D localMax = ptMax;
    for (TPoint3D* pt : {&localMin, &localMax}) {
        pt->fX -= ptMinCoords.fX;
        pt->fY -= ptMinCoords.fY;
        pt->fZ -= ptMinCoords.fZ;
    }
    const std::int64_t dSeed = dHandleSeed > 0 ? dHandleSeed : dNextHandle;
    TDXFDrawingBlocks::WriteHeaderBlock(*this, localMin, localMax, HandleText(dSeed), bUnitsFeet, bContourExtras);
}

void TDXFWriter::WriteImage(const TPoint2D& ptInsertion, const TPoint2D& pixelSize, const TImageSize& imgSize,
                            const std::string& /*sRelFileName*/, const TPoint2D& rotation)
{
    // World file terms: x = A col + B row + C, y = D col + E row + F, pixel centres at whole
    // (col, row). The entity is anchored at the outer lower-left corner of the image, pixel
    // position (-0.5, h - 0.5), and spanned by U (one column to the right: A, D) and V (one
    // row upwards: -B, -E).
    const double A = pixelSize.fX, E = pixelSize.fY, B = rotation.fX, D = rotation.fY;
    const double fLastRow = imgSize.dHeight - 0.5;
    const TPoint2D ptAnchor{ptInsertion.fX - 0.5 * A + fLastRow * B, ptInsertion.fY - 0.5 * D + fLastRow * E};
    // A vector component of zero is written as CAD programs write it.
    const auto writeComponent = [this](int dCode, double fValue) {
        if (fValue == 0.0) {
            WriteGroup(dCode, "0.0");
        } else {
            WriteGroupFixed(dCode, fValue, kCoordDecimals);
        }
    };

    WriteGroup(0, "IMAGE");
    WriteGroup(5, kImageHandle);
    WriteGroup(330, kModelSpaceRecord);
    WriteGroup(100, "AcDbEntity");
    WriteGroup(8, kLayerImage);
    WriteGroup(100, "AcDbRasterImage");
    WriteGroup(90, "        0");
    WriteGroupFixed(10, ptAnchor.fX - ptMinCoords.fX, kCoordDecimals);
    WriteGroupFixed(20, ptAnchor.fY - ptMinCoords.fY, kCoordDecimals);
    WriteGroup(30, "0.0");
    writeComponent(11, A);
    writeComponent(21, D);
    WriteGroup(31, "0.0");
    writeComponent(12, -B);
    writeComponent(22, -E);
    WriteGroup(32, "0.0");
    WriteGroup(13, std::to_string(imgSize.dWidth) + ".0");
    WriteGroup(23, std::to_string(imgSize.dHeight) + ".0");
    WriteGroup(340, kImageDefHandle);
    WriteGroup(70, "    15");
    WriteGroup(280, "     0");
    WriteGroup(281, "    50");
    WriteGroup(282, "    50");
    WriteGroup(283, "     0");
    WriteGroup(360, kImageReactorHandle);
    WriteGroup(71, "     1");
    WriteGroup(91, "        2");
    WriteGroup(14, "-0.5");
    WriteGroup(24, "-0.5");
    // The far clip corner is the last pixel index followed by ".5", as text.
    WriteGroup(14, std::to_string(static_cast<std::int64_t>(imgSize.dWidth) - 1) + ".5");
    WriteGroup(24, std::to_string(static_cast<std::int64_t>(imgSize.dHeight) - 1) + ".5");
}

void TDXFWriter::WriteLightPolyline(std::string_view sLayer, std::span<const TPoint2D> vertices, bool bClosed,
                                    const double* pElevation)
{
    WriteGroup(0, "LWPOLYLINE");
    WriteGroup(5, NewHandle());
    WriteGroup(330, kModelSpaceRecord);
    WriteGroup(100, "AcDbEntity");
    WriteGroup(8, sLayer);
    WriteGroup(100, "AcDbPolyline");
    WriteGroupInt(90, static_cast<std::int64_t>(vertices.size()));
    WriteGroupInt(70, bClosed ? 1 : 0); // closed: the last vertex joins the first
    WriteGroup(43, "0.0");
    if (pElevation != nullptr) WriteGroupFixed(38, *pElevation - ptMinCoords.fZ, kCoordDecimals);
    for (const TPoint2D& pt : vertices) {
        WriteGroupFixed(10, pt.fX - ptMinCoords.fX, kCoordDecimals);
        WriteGroupFixed(20, pt.fY - ptMinCoords.fY, kCoordDecimals);
    }
}

void TDXFWriter::WriteZoneOutline(std::span<const TPoint2D> vertices) { WriteLightPolyline(kLayerZone, vertices, true, nullptr); }

void TDXFWriter::Write2DContour(bool bMaster, std::span<const TPoint2D> vertices, double fElevation)
{
    const bool bClosed =
        vertices.size() > 2 && vertices.front().fX == vertices.back().fX && vertices.front().fY == vertices.back().fY;
    if (bClosed) vertices = vertices.first(vertices.size() - 1);
    WriteLightPolyline(bMaster ? kLayerMaster2D : kLayerIntermediate2D, vertices, bClosed, &fElevation);
}

void TDXFWriter::WriteContourLabel(const TPoint3D& ptAt, double fHeight, double fAngleDeg, std::string_view sText)
{
    // The first alignment point is where a reader without text metrics starts the text: the
    // label's lower-left corner, reckoned with an average character width of 0.6 heights.
    const double fRad = fAngleDeg * M_PI / 180.0;
    const double fHalfWidth = 0.3 * fHeight * static_cast<double>(sText.size());
    TPoint3D ptStart = ptAt;
    ptStart.fX += -fHalfWidth * std::cos(fRad) + 0.5 * fHeight * std::sin(fRad);
    ptStart.fY += -fHalfWidth * std::sin(fRad) - 0.5 * fHeight * std::cos(fRad);
    WriteGroup(0, "TEXT");
    WriteGroup(5, NewHandle());
    WriteGroup(330, kModelSpaceRecord);
    WriteGroup(100, "AcDbEntity");
    WriteGroup(8, kLayerLabels);
    WriteGroup(100, "AcDbText");
    WriteLocalXYZ(10, ptStart, kCoordDecimals);
    WriteGroupFixed(40, fHeight, kCoordDecimals);
    WriteGroupText(1, sText);
    WriteGroupFixed(50, fAngleDeg, kCoordDecimals);
    WriteGroup(7, "Standard");
    WriteGroupInt(72, 1); // centred
    WriteLocalXYZ(11, ptAt, kCoordDecimals);
    WriteGroup(100, "AcDbText");
    WriteGroupInt(73, 2); // middle
}

namespace {

// Room for one number as AppendFixed may write it, with its line end.
constexpr std::size_t kNumberRoom = 362;

char* Put(char* at, std::string_view s)
{
    std::memcpy(at, s.data(), s.size());
    return at + s.size();
}

// The three coordinate records of a point (x, y, z) from group code dBase on (10, 11, ...);
// codes, when given, takes where each group-code line starts.
template <char* (*Append)(char*, double)>
char* PutXYZ(char* at, int dBase, const double* values, char** codes = nullptr)
{
    char code[5] = {' ', static_cast<char>('1'), static_cast<char>('0' + dBase % 10), '\r', '\n'};
    for (int k = 0; k < 3; ++k) {
        code[1] = static_cast<char>('1' + k);
        if (codes != nullptr) codes[k] = at;
        at = Put(at, std::string_view(code, 5));
        at = Append(at, values[k]);
        at = Put(at, "\r\n");
    }
    return at;
}

// The text of the coordinates of recently written face corners, found by the bits of the
// numbers: a vertex is a corner of about six faces, which mostly follow one another closely,
// so most corners copy their text instead of formatting it again. A fixed table (some
// hundred kilobytes) per formatting thread; a corner that falls on a taken slot replaces it.
class TCornerTexts {
public:
    /// The three coordinate records of a face corner, like PutXYZ<AppendFixed7>.
    char* Put(char* at, int dBase, const double* values, char** codes = nullptr)
    {
        std::uint64_t key[3];
        std::memcpy(key, values, sizeof key);
        TSlot& slot = SlotOf(key);
        char* codeAt[3];
        if (slot.bUsed && std::memcmp(slot.Key, key, sizeof key) == 0) {
            char code[5] = {' ', '1', static_cast<char>('0' + dBase % 10), '\r', '\n'};
            for (int k = 0; k < 3; ++k) {
                code[1] = static_cast<char>('1' + k);
                codeAt[k] = at;
                at = varnolt::Put(at, std::string_view(code, 5));
                // A whole slot's width, the length known only now, is copied in one move; the
                // record's room holds it and the next text overwrites the excess.
                std::memcpy(at, slot.Text[k], kNumberText);
                at += slot.Len[k];
                at = varnolt::Put(at, "\r\n");
            }
        } else {
            at = PutXYZ<AppendFixed7>(at, dBase, values, codeAt);
            // Each number lies between its group-code line and the next group code's line end.
            std::size_t len[3];
            for (int k = 0; k < 3; ++k) len[k] = static_cast<std::size_t>((k < 2 ? codeAt[k + 1] : at) - (codeAt[k] + 5) - 2);
            if (len[0] <= kNumberText && len[1] <= kNumberText && len[2] <= kNumberText) {
                std::memcpy(slot.Key, key, sizeof key);
                for (int k = 0; k < 3; ++k) {
                    std::memcpy(slot.Text[k], codeAt[k] + 5, kNumberText);
                    slot.Len[k] = static_cast<std::uint8_t>(len[k]);
                }
                slot.bUsed = true;
            }
        }
        if (codes != nullptr) std::copy(codeAt, codeAt + 3, codes);
        return at;
    }

    /// Asks early for the slot of a corner about to be written.
    void Prefetch(const double* values) const
    {
        std::uint64_t key[3];
        std::memcpy(key, values, sizeof key);
        __builtin_prefetch(&SlotOf(key));
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::size_t kNumberText = 24;
    struct TSlot {
        std::uint64_t Key[3];
        std::uint8_t Len[3];
        bool bUsed = false;
        char Text[3][kNumberText];
    };
    TSlot& SlotOf(const std::uint64_t* key) const
    {
        const std::uint64_t h =
            (key[0] * 0x9E3779B97F4A7C15ULL) ^ (key[1] * 0xC2B2AE3D27D4EB4FULL) ^ (key[2] * 0x165667B19E3779F9ULL);
        return Slots[h >> (64 - kSlotBits)];
    }

    std::unique_ptr<TSlot[]> Slots = std::make_unique<TSlot[]>(kSlots);
};

} // namespace

void TDXFWriter::Write3DFace(const TPoint3D& pt1, const TPoint3D& pt2, const TPoint3D& pt3)
{
    TRecord& r = NewRecord();
    r.eKind = TRecord::EKind::Face;
    r.dHandle = dNextHandle++;
    double* c = r.fCoords;
    for (const TPoint3D* pt : {&pt1, &pt2, &pt3}) {
        *c++ = pt->fX - ptMinCoords.fX;
        *c++ = pt->fY - ptMinCoords.fY;
        *c++ = pt->fZ - ptMinCoords.fZ;
    }
}

void TDXFWriter::WritePolyLine(std::int32_t layer_id)
{
    dLastPLineHandle = dNextHandle++;
    LastPLineLayerID = layer_id;
    TRecord& r = NewRecord();
    r.eKind = TRecord::EKind::PolylineStart;
    r.dHandle = dLastPLineHandle;
    r.dLayer = layer_id;
}

void TDXFWriter::WriteVertex(const TPoint3D& ptCoords)
{
    TRecord& r = NewRecord();
    r.eKind = TRecord::EKind::Vertex;
    r.dHandle = dNextHandle++;
    r.dOwner = dLastPLineHandle;
    r.dLayer = LastPLineLayerID;
    r.fCoords[0] = ptCoords.fX - ptMinCoords.fX;
    r.fCoords[1] = ptCoords.fY - ptMinCoords.fY;
    r.fCoords[2] = ptCoords.fZ - ptMinCoords.fZ;
}

void TDXFWriter::ClosePolyLine()
{
    TRecord& r = NewRecord();
    r.eKind = TRecord::EKind::SequenceEnd;
    r.dHandle = dNextHandle++;
    r.dOwner = dLastPLineHandle;
    r.dLayer = LastPLineLayerID;
}

void TDXFWriter::FormatBatch(const std::vector<TRecord>& records, TTextChunk& out)
{
    // The constant records between the variable ones, as one piece each. A face reads: 0 3DFACE,
    // 5 <handle>, 330 1F, 100 AcDbEntity, 8 Triangoli-3d, 6 Continuous, 370 -3, 100 AcDbFace,
    // its three corners and the first again. A polyline: 0 POLYLINE, 5 <handle>, 330 1F,
    // 100 AcDbEntity, 8 <layer>, 100 AcDb3dPolyline, 66 1, 10/20/30 0.0, 70 8; each vertex
    // 0 VERTEX, 5 <handle>, 330 <polyline>, 100 AcDbEntity, 8 <layer>, 100 AcDbVertex,
    // 100 AcDb3dPolylineVertex, the point, 70 40; and the end 0 SEQEND, 5 <handle>,
    // 330 <polyline>, 100 AcDbEntity, 8 <layer>.
    static constexpr std::string_view kFaceStart = "  0\r\n3DFACE\r\n  5\r\n";
    static constexpr std::string_view kFaceAfterHandle =
        "\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n  8\r\nTriangoli-3d\r\n  6\r\nContinuous\r\n370\r\n    -3\r\n"
        "100\r\nAcDbFace\r\n";
    static constexpr std::string_view kPolylineStart = "  0\r\nPOLYLINE\r\n  5\r\n";
    static constexpr std::string_view kPolylineAfterHandle = "\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n  8\r\n";
    static constexpr std::string_view kPolylineEnd =
        "\r\n100\r\nAcDb3dPolyline\r\n 66\r\n  1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 70\r\n  8\r\n";
    static constexpr std::string_view kVertexStart = "  0\r\nVERTEX\r\n  5\r\n";
    static constexpr std::string_view kOwnerBefore = "\r\n330\r\n";
    static constexpr std::string_view kLayerBefore = "\r\n100\r\nAcDbEntity\r\n  8\r\n";
    static constexpr std::string_view kVertexAfterLayer = "\r\n100\r\nAcDbVertex\r\n100\r\nAcDb3dPolylineVertex\r\n";
    static constexpr std::string_view kVertexEnd = " 70\r\n40\r\n";
    static constexpr std::string_view kSequenceEndStart = "  0\r\nSEQEND\r\n  5\r\n";
    // Ample for any record: the constant text, three handles, a layer name and twelve numbers.
    constexpr std::size_t kRecordRoom = 512 + 12 * (5 + kNumberRoom);

    // The records of a vertex or sequence end up to the layer name.
    const auto putPolylinePart = [](char* at, std::string_view sStart, const TRecord& r) {
        at = Put(at, sStart);
        at = AppendHandle(at, r.dHandle);
        at = Put(at, kOwnerBefore);
        at = AppendHandle(at, r.dOwner);
        at = Put(at, kLayerBefore);
        return Put(at, LayerName(r.dLayer));
    };
    thread_local TCornerTexts corners;
    constexpr std::size_t kAhead = 4; // records whose corners' slots are asked for early
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + kAhead < records.size() && records[i + kAhead].eKind == TRecord::EKind::Face) {
            for (int k = 0; k < 3; ++k) corners.Prefetch(records[i + kAhead].fCoords + 3 * k);
        }
        const TRecord& r = records[i];
        char* at = out.Reserve(kRecordRoom);
        switch (r.eKind) {
        case TRecord::EKind::Face:
            at = Put(at, kFaceStart);
            at = AppendHandle(at, r.dHandle);
            at = Put(at, kFaceAfterHandle);
            {
                char* const first = at;
                char* codes[3];
                at = corners.Put(at, 10, r.fCoords, codes);
                const auto dFirst = static_cast<std::size_t>(at - first);
                at = corners.Put(at, 11, r.fCoords + 3);
                at = corners.Put(at, 12, r.fCoords + 6);
                // The fourth corner repeats the first: its text again, with group codes 13, 23, 33.
                std::memcpy(at, first, dFirst);
                for (char* code : codes) at[code - first + 2] = '3';
                at += dFirst;
                break;
            }
        case TRecord::EKind::PolylineStart:
            at = Put(at, kPolylineStart);
            at = AppendHandle(at, r.dHandle);
            at = Put(at, kPolylineAfterHandle);
            at = Put(at, LayerName(r.dLayer));
            at = Put(at, kPolylineEnd);
            break;
        case TRecord::EKind::Vertex:
            at = putPolylinePart(at, kVertexStart, r);
            at = Put(at, kVertexAfterLayer);
            at = PutXYZ<AppendFixed11>(at, 10, r.fCoords);
            at = Put(at, kVertexEnd);
            break;
        case TRecord::EKind::SequenceEnd:
            at = putPolylinePart(at, kSequenceEndStart, r);
            at = Put(at, "\r\n");
            break;
        }
        out.Advance(at);
    }
}

void TDXFWriter::EndEntity() { WriteGroup(0, "ENDSEC"); }

void TDXFWriter::WriteFooter(const TImageSize& imgSize, const std::string& sRelFileName, const TPoint2D& pixelSize)
{
    TDXFDrawingBlocks::WriteClosingBlock(*this, imgSize, sRelFileName, pixelSize);
}

} // namespace varnolt
