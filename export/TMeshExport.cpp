#include "export/TMeshExport.h"

#include "core/PrivateFiles.h"
#include "core/WorkingFolder.h"
#include "export/TBufferedOutput.h"
#include "export/TCSVWriter.h"
#include "export/TDXFWriter.h"
#include "export/TOriginFile.h"
#include "export/TExportError.h"
#include "export/TExportFileSet.h"
#include "export/TMemoryIOSystem.h"
#include "export/TPLYWriter.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <assimp/Exporter.hpp>
#include <assimp/cexport.h>
#include <assimp/scene.h>
#include <cpl_vsi.h>
#include <gdal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace varnolt {

namespace {

// FreeImage's format numbers (FREE_IMAGE_FORMAT) of the three image copies.
constexpr int kFreeImageJpeg = 2;
constexpr int kFreeImagePng = 13;
constexpr int kFreeImageTiff = 18;

struct TOwnFormat {
    const char* szId;
    const char* szExtension;
    const char* szDescription;
    ExportFormatType type;
};

constexpr TOwnFormat kOwnFormatTable[] = {
    {"dxf", "dxf", "Autodesk Drawing Exchange Format", EFT_DXF},
    {"jpeg", "jpg", "Joint Photographic Experts Group", EFT_IMAGE_JPG},
    {"png", "png", "Portable Network Graphics", EFT_IMAGE_PNG},
    {"tiff", "tif", "Tagged Image File Format", EFT_IMAGE_TIF},
    {"csv", "csv", "Comma-separated values", EFT_CSV},
    {"geocsv", "csv", "Geographic comma-separated values", EFT_GEO_CSV},
    {"aply", "ply", "PLY polygon file (ASCII)", EFT_QV_ASCII_PLY},
    {"bply", "ply", "PLY polygon file (binary)", EFT_QV_BINARY_PLY},
};
static_assert(std::size(kOwnFormatTable) == TMeshExport::kOwnFormats);

// The deliverables for GIS and civil-design programs, listed after the asset library's formats.
constexpr TOwnFormat kDeliverableFormatTable[] = {
    {"gpkg", "gpkg", "GeoPackage (contours, zone, points)", EFT_GPKG},
    {"shp", "shp", "Esri Shapefile (contours, zone, points)", EFT_SHAPEFILE},
    {"geojson", "geojson", "GeoJSON, WGS 84 (contours, zone, points)", EFT_GEOJSON},
    {"kml", "kml", "Keyhole Markup Language, WGS 84", EFT_KML},
    {"kmz", "kmz", "Keyhole Markup Language zipped, WGS 84", EFT_KMZ},
    {"dem", "tif", "Elevation grid GeoTIFF (DEM)", EFT_DEM_GEOTIFF},
    {"pnez", "csv", "Point list P,N,E,Z", EFT_CSV_PNEZ},
    {"enz", "csv", "Point list E,N,Z", EFT_CSV_ENZ},
    {"landxml", "xml", "LandXML 1.2 TIN surface with contours", EFT_LANDXML},
    {"dxflabels", "dxf", "Drawing Exchange Format with elevation labels and 2D contours", EFT_DXF_LABELLED},
    {"slope", "tif", "Slope classes GeoTIFF", EFT_SLOPE_GEOTIFF},
};

bool ContainsNoCase(const std::string& sText, std::string_view sWord)
{
    const auto it = std::search(sText.begin(), sText.end(), sWord.begin(), sWord.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != sText.end();
}

// The asset library names the text and binary variants of one file type alike: "Stereolithography"
// beside "Stereolithography (binary)", "Autodesk FBX (ascii)" beside "Autodesk FBX (binary)". In the
// dialog every caption says which variant it is, and no two captions are equal, so the entry the
// user picks is the entry that gets written.
void NameVariantsApart(std::vector<TFormatData>& formats)
{
    static constexpr std::string_view kAsciiTag = "(ascii)";
    for (TFormatData& f : formats) {
        const auto pos = f.sDescription.find(kAsciiTag);
        if (pos != std::string::npos) f.sDescription.replace(pos, kAsciiTag.size(), "(ASCII)");
    }
    for (TFormatData& f : formats) {
        if (ContainsNoCase(f.sDescription, "binary") || ContainsNoCase(f.sDescription, "ascii")) continue;
        const bool bBinarySibling = std::any_of(formats.begin(), formats.end(), [&f](const TFormatData& g) {
            return &g != &f && g.sExtension == f.sExtension && ContainsNoCase(g.sDescription, "binary");
        });
        if (bBinarySibling) f.sDescription += " (ASCII)";
    }
    // Whatever is still alike is told apart by its identifier.
    for (std::size_t i = 1; i < formats.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (formats[j].sDescription == formats[i].sDescription) {
                formats[i].sDescription += " [" + formats[i].sId + "]";
                break;
            }
        }
    }
}

std::string WithExtension(const std::string& sPath, const char* szExtension)
{
    return std::filesystem::path(sPath).replace_extension(szExtension).string();
}

// Handles the drawing's entities take: one per face, and per polyline one for itself, one per
// vertex and one for its end marker, and one more per polyline written in 2D as well.
std::int64_t EntityHandleCount(const TMeshBuilder* mesh, const TPolylineManager* cdl, bool b2DContours)
{
    std::int64_t dCount = mesh != nullptr ? mesh->GetTriangleCount() : 0;
    if (cdl != nullptr) {
        for (TPolyline* pl = cdl->GetFirstPolyline(); pl != nullptr; pl = cdl->GetNextPolyline(pl)) {
            dCount += 2 + pl->GetVertexCount() + (b2DContours && pl->GetVertexCount() >= 2 ? 1 : 0);
        }
    }
    return dCount;
}

// The output coordinate system as the LandXML writer takes it: points moved in place.
class TCrsPlaneCoordinates final : public IPlaneCoordinates {
public:
    explicit TCrsPlaneCoordinates(const TCrsTransform* crs) : FCrs(crs) {}
    void Transform(std::span<TPoint3D> points) const override
    {
        if (FCrs == nullptr) return;
        for (TPoint3D& pt : points) pt = FCrs->Apply(pt);
    }

private:
    const TCrsTransform* FCrs;
};

// The plane vertices of a contour and its elevation (its first vertex's), in the output system
// when crs is set (the survey's UTM otherwise).
double PlaneVertices(const TPolyline& pl, std::vector<TPoint2D>& pts, const TCrsTransform* crs)
{
    pts.clear();
    double fElevation = 0.0;
    for (TVertex* v = pl.GetFirstVertex(); v != nullptr; v = pl.GetNextVertex(v)) {
        const TPoint3D pt = crs != nullptr ? crs->Apply(v->ptCoords) : v->ptCoords;
        if (pts.empty()) fElevation = pt.fZ;
        pts.push_back(pt.P());
    }
    return fElevation;
}

// The box around everything a drawing holds.
struct TDrawingExtent {
    TPoint3D ptMin;
    TPoint3D ptMax;
    bool bEmpty = true;

    void Add(double x, double y, double z)
    {
        if (bEmpty) {
            ptMin.fX = ptMax.fX = x;
            ptMin.fY = ptMax.fY = y;
            ptMin.fZ = ptMax.fZ = z;
            bEmpty = false;
            return;
        }
        ptMin.fX = std::min(ptMin.fX, x);
        ptMin.fY = std::min(ptMin.fY, y);
        ptMin.fZ = std::min(ptMin.fZ, z);
        ptMax.fX = std::max(ptMax.fX, x);
        ptMax.fY = std::max(ptMax.fY, y);
        ptMax.fZ = std::max(ptMax.fZ, z);
    }
};

const char* FormatName(int dFreeImageFormat)
{
    switch (dFreeImageFormat) {
    case kFreeImageJpeg: return "JPEG";
    case kFreeImagePng: return "PNG";
    case kFreeImageTiff: return "TIFF";
    default: return "this format";
    }
}

// The image encoded in memory; TExportError when the format cannot store the bitmap.
std::string EncodeImage(const TPMImageObject& image, int dFreeImageFormat, const std::string& sFileName)
{
    std::string bytes;
    if (!image.EncodeBitmap(dFreeImageFormat, bytes)) {
        throw TExportError("Cannot write \"" + sFileName + "\": the image (" + std::to_string(image.GetWidth()) + " x " +
                           std::to_string(image.GetHeight()) + " pixels) cannot be stored as " + FormatName(dFreeImageFormat));
    }
    return bytes;
}

// FreeImage writes no copyright into a TIFF: GDAL puts the image's credit line into the file's
// Copyright tag (in memory; the bytes come back with the tag).
std::string WithTiffCopyright(std::string bytes, const std::string& sCredit, const std::string& sFileName)
{
    if (sCredit.empty()) return bytes;
    GDALAllRegister();
    static std::atomic<int> dSerial{0};
    const std::string sMem = "/vsimem/varnolt-credit-" + std::to_string(++dSerial) + ".tif";
    VSILFILE* file = VSIFOpenL(sMem.c_str(), "wb");
    const bool bStored = file != nullptr && VSIFWriteL(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr) VSIFCloseL(file);
    GDALDatasetH dataset =
        bStored ? GDALOpenEx(sMem.c_str(), GDAL_OF_RASTER | GDAL_OF_UPDATE, nullptr, nullptr, nullptr) : nullptr;
    bool bTagged = false;
    if (dataset != nullptr) {
        bTagged = GDALSetMetadataItem(dataset, "TIFFTAG_COPYRIGHT", sCredit.c_str(), nullptr) == CE_None;
        GDALClose(dataset);
    }
    vsi_l_offset dLength = 0;
    GByte* data = bTagged ? VSIGetMemFileBuffer(sMem.c_str(), &dLength, FALSE) : nullptr;
    if (data != nullptr) bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(dLength));
    VSIUnlink(sMem.c_str());
    VSIUnlink((sMem + ".aux.xml").c_str());
    if (data == nullptr)
        throw TExportError("Cannot write \"" + sFileName + "\": the image's credit line could not be stored in it");
    return bytes;
}

// Adds the world file of an image file to the set, and the ".prj" naming its coordinate system
// (sCrsWkt; none when empty).
void AddWorldFile(const TPMImageObject& image, const std::string& sImageFile, const std::string& sCrsWkt, TExportFileSet& files)
{
    const std::string sWorld = TWorldFileObject::GetWorldFileName(sImageFile);
    if (sWorld.empty()) {
        throw TExportError("Cannot write the world file of \"" + sImageFile +
                           "\": its extension needs three letters to name one");
    }
    files.Add(sWorld, image.GetWorldFileObject().GetWorldFileText());
    if (!sCrsWkt.empty()) files.Add(std::filesystem::path(sImageFile).replace_extension(".prj").string(), sCrsWkt);
}

// The image as a PNG beside another file, with its world file; only the world file when the
// image object holds no bitmap.
void AddImageBeside(const TPMImageObject& image, const std::string& sImageFile, const std::string& sCrsWkt, TExportFileSet& files)
{
    if (image.GetFIBitmapPtr() != nullptr) files.Add(sImageFile, EncodeImage(image, kFreeImagePng, sImageFile));
    AddWorldFile(image, sImageFile, sCrsWkt, files);
}

// The library's 3MF writer packs its archive straight onto the disk, past the file system it
// is given: it writes into a private folder and the archive is read back into memory.
bool WritesPastTheFileSystem(const std::string& sId) { return sId == "3mf"; }

// Whether bytes hold a whole ZIP archive: it ends with the end record (no comment), and the
// central directory that record points at ends right before it. An archive cut short by a
// failed write has neither.
bool IsCompleteZip(const std::string& bytes)
{
    constexpr std::size_t kEndRecord = 22;
    if (bytes.size() < kEndRecord) return false;
    const std::size_t at = bytes.size() - kEndRecord;
    if (bytes.compare(at, 4, std::string("PK\x05\x06", 4)) != 0) return false;
    const auto u32 = [&](std::size_t pos) {
        std::uint32_t d = 0;
        for (int k = 3; k >= 0; --k) d = (d << 8) | static_cast<unsigned char>(bytes[pos + static_cast<std::size_t>(k)]);
        return static_cast<std::size_t>(d);
    };
    return u32(at + 16) + u32(at + 12) == at;
}

// Renders the scene in the library's format into memory and adds the files to the set.
void RenderScene(aiScene& scene, const TFormatData& format, const std::string& sFileName, TExportFileSet& files)
{
    Assimp::Exporter exporter;
    auto* io = new TMemoryIOSystem();
    exporter.SetIOHandler(io); // the exporter owns it
    std::unique_ptr<TScratchFolder> folder;
    std::string sTarget = sFileName;
    if (WritesPastTheFileSystem(format.sId)) {
        folder = std::make_unique<TScratchFolder>(DefaultWorkingFolder());
        if (!folder->IsReady()) throw TExportError("Cannot make a working folder: " + folder->Error());
        sTarget = folder->Path() + std::filesystem::path(sFileName).filename().string();
    }
    // The library's DirectX writer mirrors the scene into the format's left-handed axes but
    // leaves the normals as they were: they are mirrored here so that the file's point up.
    const bool bMirrorNormals = format.sId == "x";
    const auto mirrorNormals = [&scene] {
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
            aiMesh& mesh = *scene.mMeshes[m];
            for (unsigned v = 0; v < mesh.mNumVertices && mesh.mNormals != nullptr; ++v) mesh.mNormals[v].z = -mesh.mNormals[v].z;
        }
    };
    if (bMirrorNormals) mirrorNormals();
    const aiReturn result = exporter.Export(&scene, format.sId.c_str(), sTarget.c_str(), 0);
    if (bMirrorNormals) mirrorNormals();
    if (result != aiReturn_SUCCESS) {
        const char* szReason = exporter.GetErrorString();
        throw TExportError("The 3D library could not write \"" + sFileName + "\" as " + format.sDescription + ": " +
                           (szReason != nullptr && *szReason != '\0' ? szReason : "no reason given"));
    }
    for (const std::string& sFolder : io->Folders()) files.AddFolder(sFolder);
    for (auto& [sName, bytes] : io->TakeFiles()) {
        // The library's pbrt writer names its scene file after the destination's folder
        // instead of the file: the scene goes where it was asked for.
        std::error_code ec;
        const bool bFolderName = std::filesystem::is_directory(sName, ec);
        files.Add(bFolderName ? sFileName : sName, std::move(bytes));
    }
    if (folder) {
        // The archive writer reports no failure of its own: an archive cut short is caught here.
        std::ifstream in(sTarget, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (!IsCompleteZip(bytes)) {
            throw TExportError("The 3D library could not complete \"" + sFileName + "\" as " + format.sDescription +
                               ": its archive in \"" + folder->Path() + "\" was cut short (disk full or file size limit?)");
        }
        files.Add(sFileName, std::move(bytes));
    }
    if (files.Files().empty()) {
        throw TExportError("The 3D library wrote nothing for \"" + sFileName + "\" as " + format.sDescription);
    }
}

} // namespace

TMeshExport::TMeshExport(const TCoordinateTransformation& ctrans) : PCoorTrans(&ctrans) {}

TMeshExport::~TMeshExport() = default;

void TMeshExport::AddFormat(const std::string& sId, const std::string& sExtension, const std::string& sDescription,
                            ExportFormatType type)
{
    FormatList[static_cast<std::size_t>(dFormatCount)] = TFormatData{sId, sExtension, sDescription, type};
    ++dFormatCount;
}

std::string TMeshExport::GetExportFormat()
{
    dFormatCount = 0;
    FormatList.fill(TFormatData{});
    std::vector<TFormatData> formats;
    for (const auto& f : kOwnFormatTable) {
        formats.push_back(TFormatData{f.szId, f.szExtension, f.szDescription, f.type});
    }
    const std::size_t dLibraryFormats = aiGetExportFormatCount();
    for (std::size_t i = 0; i < dLibraryFormats; ++i) {
        const aiExportFormatDesc* desc = aiGetExportFormatDescription(i);
        if (desc == nullptr) continue;
        TFormatData f{desc->id != nullptr ? desc->id : "", desc->fileExtension != nullptr ? desc->fileExtension : "",
                      desc->description != nullptr ? desc->description : "", EFT_ASSIMP};
        aiReleaseExportFormatDescription(desc);
        formats.push_back(std::move(f));
    }
    NameVariantsApart(formats);
    for (const auto& f : kDeliverableFormatTable) {
        formats.push_back(TFormatData{f.szId, f.szExtension, f.szDescription, f.type});
    }
    std::string sFilter;
    for (const TFormatData& f : formats) {
        if (!sFilter.empty()) sFilter += "|";
        if (dFormatCount < kMaxFormats) AddFormat(f.sId, f.sExtension, f.sDescription, f.FormatType);
        sFilter += f.sDescription + "|" + f.sExtension;
    }
    return sFilter;
}

ExportFormatType TMeshExport::GetFormatTypeByFilterIndex(std::int32_t filterIndex) const
{
    if (filterIndex < 1 || filterIndex > dFormatCount) return EFT_INVALID;
    return FormatList[static_cast<std::size_t>(filterIndex - 1)].FormatType;
}

std::string TMeshExport::GetFormatIDByFilterIndex(std::int32_t filterIndex) const
{
    if (filterIndex < 1 || filterIndex > dFormatCount) return {};
    return FormatList[static_cast<std::size_t>(filterIndex - 1)].sId;
}

std::string TMeshExport::GetExtensionByFilterIndex(std::int32_t filterIndex) const
{
    if (filterIndex < 1 || filterIndex > dFormatCount) return {};
    const std::string& sExt = FormatList[static_cast<std::size_t>(filterIndex - 1)].sExtension;
    if (sExt.empty() || sExt.front() == '.') return sExt;
    return "." + sExt;
}

bool TMeshExport::SaveAs(bool localCoords, std::int32_t filterIndex, const std::string& sFileName)
{
    bLocalCoordinates = localCoords;
    CrsTransform.reset();
    switch (GetFormatTypeByFilterIndex(filterIndex)) {
    case EFT_ASSIMP: return ExportScene(FormatList[static_cast<std::size_t>(filterIndex - 1)], sFileName);
    case EFT_DXF: return ExportToDXF(sFileName);
    case EFT_DXF_LABELLED: {
        TDXFContourOptions options = DXFContourOptions;
        options.bLabels = options.b2DContours = true;
        return ExportToDXF(sFileName, options);
    }
    case EFT_LANDXML: return ExportToLandXML(sFileName);
    case EFT_CSV: return ExportMeshToCSV(false, sFileName);
    case EFT_GEO_CSV: return ExportMeshToCSV(true, sFileName);
    case EFT_QV_ASCII_PLY: return ExportMeshToPLY(sFileName, false);
    case EFT_QV_BINARY_PLY: return ExportMeshToPLY(sFileName, true);
    case EFT_IMAGE_JPG: return ExportImage(sFileName, kFreeImageJpeg);
    case EFT_IMAGE_PNG: return ExportImage(sFileName, kFreeImagePng);
    case EFT_IMAGE_TIF: return ExportImage(sFileName, kFreeImageTiff);
    case EFT_GPKG:
    case EFT_SHAPEFILE:
    case EFT_GEOJSON:
    case EFT_KML:
    case EFT_KMZ: return ExportGisVector(GetFormatTypeByFilterIndex(filterIndex), sFileName);
    case EFT_DEM_GEOTIFF: return ExportDem(sFileName);
    case EFT_SLOPE_GEOTIFF: return ExportSlopeClasses(sFileName);
    case EFT_CSV_PNEZ: return ExportPointList(true, sFileName);
    case EFT_CSV_ENZ: return ExportPointList(false, sFileName);
    case EFT_INVALID: break;
    }
    return false;
}

const TPMImageObject* TMeshExport::Picture() const
{
    const TPMImageObject* image = Image();
    if (image == nullptr || image->GetFIBitmapPtr() == nullptr || !image->GetWorldFileObject().bValid) return nullptr;
    return image;
}

const TMissionPerimeter* TMeshExport::Zone() const { return ZonePtr != nullptr && ZonePtr->GetCount() >= 3 ? ZonePtr : nullptr; }

TPoint3D TMeshExport::LocalOrigin() const
{
    TPoint3D origin;
    if (!bLocalCoordinates) return origin;
    const TCrsTransform* crs = MovingCrs();
    TPoint3D meshMin = MeshPtr != nullptr ? MeshPtr->GetMinCoords() : TPoint3D{}; // zero when empty
    if (crs != nullptr && MeshPtr != nullptr && MeshPtr->GetPointCount() > 0) {
        meshMin = crs->Apply(MeshPtr->VertexAt(1).GetPoint3D());
        for (std::int32_t i = 2; i <= MeshPtr->GetPointCount(); ++i) {
            const TPoint3D pt = crs->Apply(MeshPtr->VertexAt(i).GetPoint3D());
            meshMin.fX = std::min(meshMin.fX, pt.fX);
            meshMin.fY = std::min(meshMin.fY, pt.fY);
            meshMin.fZ = std::min(meshMin.fZ, pt.fZ);
        }
    }
    if (const TMissionPerimeter* zone = Zone()) {
        // The zone is what the user drew: it does not move when the model is acquired again.
        const auto at = [crs, zone](int i) { return crs != nullptr ? crs->Apply2D(zone->GetPointAt(i)) : zone->GetPointAt(i); };
        TPoint2D zoneMin = at(0);
        for (int i = 1; i < zone->GetCount(); ++i) {
            zoneMin.fX = std::min(zoneMin.fX, at(i).fX);
            zoneMin.fY = std::min(zoneMin.fY, at(i).fY);
        }
        origin.SetP(zoneMin);
    } else {
        origin.SetP(meshMin.P());
    }
    origin.fZ = meshMin.fZ;
    // Whole units: the origin reads as it is, and subtracting it loses no decimals.
    origin.fX = std::floor(origin.fX);
    origin.fY = std::floor(origin.fY);
    origin.fZ = std::floor(origin.fZ);
    return origin;
}

const TCrsTransform* TMeshExport::MovingCrs(bool bMake)
{
    if (bMake && OutputCrs.kind != TOutputCrs::Kind::Auto) Crs();
    return MovingCrs();
}

const TCrsTransform* TMeshExport::MovingCrs() const
{
    return CrsTransform != nullptr && !CrsTransform->IsIdentity() ? CrsTransform.get() : nullptr;
}

void TMeshExport::WritePlaneFacts(const std::string& sPathFileName, const TPoint3D& origin) const
{
    const TCrsTransform* crs = MovingCrs();
    TOriginFile::Write(sPathFileName, origin, *PCoorTrans, crs);
    if (crs == nullptr || crs->PrjText().empty()) return;
    TExportFileSet prj;
    prj.Add(std::filesystem::path(sPathFileName).replace_extension(".prj").string(), crs->PrjText());
    prj.Commit();
}

TPoint3D TMeshExport::PlanOrigin() const
{
    TPoint3D origin = LocalOrigin();
    origin.fZ = 0.0;
    return origin;
}

bool TMeshExport::ExportImage(const std::string& sFileName, int dFreeImageFormat) const
{
    // Only a written image counts: an image object without bitmap writes nothing.
    const TPMImageObject* image = Image();
    if (image == nullptr || image->GetFIBitmapPtr() == nullptr) return false;
    TExportFileSet files;
    std::string bytes = EncodeImage(*image, dFreeImageFormat, sFileName);
    if (dFreeImageFormat == kFreeImageTiff) bytes = WithTiffCopyright(std::move(bytes), image->GetCredit(), sFileName);
    files.Add(sFileName, std::move(bytes));
    AddWorldFile(*image, sFileName, PCoorTrans->CrsWkt(), files);
    files.Commit();
    return true;
}

bool TMeshExport::ExportMeshToPLY(const std::string& sPathFileName, bool binaryFile)
{
    if (MeshPtr == nullptr) return false;
    TBufferedOutput out;
    out.OpenFile(sPathFileName);
    const TCrsTransform* crs = MovingCrs(true);
    const TPoint3D origin = LocalOrigin();
    TPLYWriter::Write(out, *MeshPtr, origin, binaryFile, crs);
    out.Close();
    WritePlaneFacts(sPathFileName, origin);
    return true;
}

bool TMeshExport::ExportMeshToCSV(bool geograficCoords, const std::string& sPathFileName)
{
    if (MeshPtr == nullptr) return false;
    TBufferedOutput out;
    out.OpenFile(sPathFileName);
    if (geograficCoords) {
        TCSVWriter::Write(out, *MeshPtr, TPoint3D{}, PCoorTrans);
        out.Close();
        return true;
    }
    const TCrsTransform* crs = MovingCrs(true);
    const TPoint3D origin = PlanOrigin();
    TCSVWriter::Write(out, *MeshPtr, origin, nullptr, crs);
    out.Close();
    WritePlaneFacts(sPathFileName, origin);
    return true;
}

void TMeshExport::SetLandXMLCoordinates(const IPlaneCoordinates* transform, const std::string& sCrsName, std::int32_t dEpsg,
                                        TLandXMLUnit eUnit)
{
    LandXMLTransform = transform;
    sLandXMLCrsName = sCrsName;
    dLandXMLEpsg = dEpsg;
    eLandXMLUnit = eUnit;
}

bool TMeshExport::ExportToLandXML(const std::string& sPathFileName)
{
    if (MeshPtr == nullptr) return false;
    TLandXMLHeader header;
    header.sProjectName = std::filesystem::path(sPathFileName).stem().string();
    header.sVerticalDatum = sVerticalDatum;
    const TCrsTransform* crs = MovingCrs(true);
    const TCrsPlaneCoordinates outputPlane(crs);
    const IPlaneCoordinates* transform = LandXMLTransform;
    if (LandXMLTransform != nullptr || !sLandXMLCrsName.empty()) {
        header.sCrsName = sLandXMLCrsName;
        header.dEpsg = dLandXMLEpsg;
        header.eUnit = eLandXMLUnit;
    } else if (crs != nullptr) {
        header.sCrsName = crs->Name();
        header.dEpsg = crs->Epsg();
        header.eUnit = !crs->HeightsInFeet()                             ? TLandXMLUnit::Metre
                       : crs->UnitName().find("US") != std::string::npos ? TLandXMLUnit::USSurveyFoot
                                                                         : TLandXMLUnit::InternationalFoot;
        transform = &outputPlane;
    } else {
        const std::int32_t dEpsg = TOriginFile::EpsgCode(PCoorTrans->dFusoUTM, PCoorTrans->bSouthHemisphere);
        if (dEpsg != 0) {
            header.sCrsName =
                "WGS 84 / UTM zone " + std::to_string(PCoorTrans->dFusoUTM) + (PCoorTrans->bSouthHemisphere ? "S" : "N");
            header.dEpsg = dEpsg;
        }
    }
    header.sHorizontalDatum = header.dEpsg >= 32601 && header.dEpsg <= 32760 ? "WGS 84" : "";
    TBufferedOutput out;
    out.OpenFile(sPathFileName);
    TLandXMLWriter::Write(out, *MeshPtr, CDLManagerPtr, header, transform);
    out.Close();
    return true;
}

bool TMeshExport::ExportToDXF(const std::string& sPathFileName) { return ExportToDXF(sPathFileName, DXFContourOptions); }

bool TMeshExport::ExportToDXF(const std::string& sPathFileName, const TDXFContourOptions& options)
{
    const TCrsTransform* crs = MovingCrs(true);
    // The image is georeferenced in the survey's UTM plane: a drawing in another system goes
    // without it rather than with it misplaced.
    const TPMImageObject* image = crs == nullptr ? Picture() : nullptr;
    const TMissionPerimeter* zone = Zone();
    // Plane coordinates relative to the survey's origin; elevations are data and stay.
    const TPoint3D origin = PlanOrigin();
    const auto place = [crs](const TPoint3D& pt) { return crs != nullptr ? crs->Apply(pt) : pt; };

    std::vector<TPoint2D> outline;
    if (zone != nullptr) {
        for (int i = 0; i < zone->GetCount(); ++i)
            outline.push_back(crs != nullptr ? crs->Apply2D(zone->GetPointAt(i)) : zone->GetPointAt(i));
    }

    // The extents: mesh points, contour vertices, the zone outline and the image's outer
    // corners, the last two at elevation 0.
    TDrawingExtent extent;
    if (MeshPtr != nullptr) {
        for (std::int32_t i = 1; i <= MeshPtr->GetPointCount(); ++i) {
            const TPoint3D pt = place(MeshPtr->VertexAt(i).GetPoint3D());
            extent.Add(pt.fX, pt.fY, pt.fZ);
        }
    }
    if (CDLManagerPtr != nullptr) {
        for (TPolyline* pl = CDLManagerPtr->GetFirstPolyline(); pl != nullptr; pl = CDLManagerPtr->GetNextPolyline(pl)) {
            for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
                const TPoint3D pt = place(v->ptCoords);
                extent.Add(pt.fX, pt.fY, pt.fZ);
            }
        }
    }
    for (const TPoint2D& pt : outline) extent.Add(pt.fX, pt.fY, 0.0);
    if (image != nullptr) {
        const double w = image->GetWidth(), h = image->GetHeight();
        for (const TPoint2D& corner :
             {TPoint2D{-0.5, -0.5}, TPoint2D{w - 0.5, -0.5}, TPoint2D{-0.5, h - 0.5}, TPoint2D{w - 0.5, h - 0.5}}) {
            TPoint2D pt;
            if (image->GetWorldFileObject().PixelToRealEx(corner, pt)) extent.Add(pt.fX, pt.fY, 0.0);
        }
    }
    if (extent.bEmpty) extent.Add(origin.fX, origin.fY, origin.fZ);

    // Elevation labels along the master contours, sized to the survey unless sizes are given.
    std::vector<std::pair<TContourLabel, double>> labels; // with their elevations
    double labelHeight = 0.0;
    if (options.bLabels && CDLManagerPtr != nullptr) {
        TContourLabelStyle style =
            TContourLabels::StyleFor(std::hypot(extent.ptMax.fX - extent.ptMin.fX, extent.ptMax.fY - extent.ptMin.fY));
        if (options.fLabelHeight > 0.0) style.fHeight = options.fLabelHeight;
        style.fSpacing = options.fLabelSpacing > 0.0 ? options.fLabelSpacing : 100.0 * style.fHeight;
        std::vector<TPoint2D> pts;
        for (TPolyline* pl = CDLManagerPtr->GetFirstPolyline(); pl != nullptr; pl = CDLManagerPtr->GetNextPolyline(pl)) {
            if (!pl->bHighlight) continue;
            const double fElevation = PlaneVertices(*pl, pts, crs);
            for (TContourLabel& label : TContourLabels::Place(pts, fElevation, style))
                labels.emplace_back(std::move(label), fElevation);
        }
        labelHeight = style.fHeight;
    }

    TDXFWriter writer;
    writer.SetMinCoords(origin);
    writer.SetUnitsFeet(crs != nullptr && crs->HeightsInFeet());
    if (options.bLabels || options.b2DContours) writer.DeclareContourExtras();
    writer.ReserveHandles(EntityHandleCount(MeshPtr, CDLManagerPtr, options.b2DContours) + (outline.empty() ? 0 : 1) +
                          static_cast<std::int64_t>(labels.size()));
    writer.CreateDXFFile(sPathFileName);
    writer.WriteHeader(extent.ptMin, extent.ptMax);

    // The image, saved beside the drawing as PNG with its world file (absolute UTM) once the
    // drawing is complete, and referred to by its bare file name, which every platform resolves
    // beside the drawing. The drawing is taken back when they cannot be written.
    TImageSize imgSize;
    std::string sRelFileName;
    TPoint2D pixelSize{1.0, 1.0};
    TExportFileSet imageFiles;
    if (image != nullptr) {
        const std::string sImagePath = WithExtension(sPathFileName, ".png");
        AddImageBeside(*image, sImagePath, PCoorTrans->CrsWkt(), imageFiles);
        const TWorldFileObject& wf = image->GetWorldFileObject();
        sRelFileName = std::filesystem::path(sImagePath).filename().string();
        imgSize = {image->GetWidth(), image->GetHeight()};
        pixelSize = {std::hypot(wf.fSizePixelX, wf.fRotazione1), std::hypot(wf.fRotazione2, wf.fSizePixelY)};
        writer.WriteImage(wf.GetInsertPoint(), wf.GetPixelSize(), imgSize, sRelFileName, {wf.fRotazione2, wf.fRotazione1});
    }

    if (MeshPtr != nullptr) {
        // Read in place: a survey has millions of faces. A corner outside the vertices is skipped.
        const std::int32_t dPoints = MeshPtr->GetPointCount();
        const auto valid = [dPoints](std::int32_t d) { return d >= 1 && d <= dPoints; };
        // The corners of a face some faces ahead are asked for early: the faces jump around
        // the vertex array, and waiting for memory would take most of this loop's time.
        constexpr std::int32_t kAhead = 16;
        const std::int32_t dTriangles = MeshPtr->GetTriangleCount();
        for (std::int32_t i = 1; i <= dTriangles; ++i) {
            if (i + kAhead <= dTriangles) {
                const STriangleIndex& ahead = MeshPtr->TriangleAt(i + kAhead);
                for (const std::int32_t d : {ahead.vv0, ahead.vv1, ahead.vv2}) {
                    if (valid(d)) __builtin_prefetch(&MeshPtr->VertexAt(d));
                }
            }
            const STriangleIndex& t = MeshPtr->TriangleAt(i);
            if (!valid(t.vv0) || !valid(t.vv1) || !valid(t.vv2)) continue;
            writer.Write3DFace(place(MeshPtr->VertexAt(t.vv0).GetPoint3D()), place(MeshPtr->VertexAt(t.vv1).GetPoint3D()),
                               place(MeshPtr->VertexAt(t.vv2).GetPoint3D()));
        }
    }
    if (CDLManagerPtr != nullptr) {
        for (TPolyline* pl = CDLManagerPtr->GetFirstPolyline(); pl != nullptr; pl = CDLManagerPtr->GetNextPolyline(pl)) {
            writer.WritePolyLine(pl->bHighlight ? 2 : 3);
            for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
                writer.WriteVertex(place(v->ptCoords));
            }
            writer.ClosePolyLine();
        }
        if (options.b2DContours) {
            std::vector<TPoint2D> pts;
            for (TPolyline* pl = CDLManagerPtr->GetFirstPolyline(); pl != nullptr; pl = CDLManagerPtr->GetNextPolyline(pl)) {
                if (pl->GetVertexCount() < 2) continue;
                const double fElevation = PlaneVertices(*pl, pts, crs);
                writer.Write2DContour(pl->bHighlight, pts, fElevation);
            }
        }
    }
    for (const auto& [label, fElevation] : labels) {
        TPoint3D at;
        at.SetP(label.ptAt);
        at.fZ = fElevation;
        writer.WriteContourLabel(at, labelHeight, label.fAngleDeg, label.sText);
    }
    if (!outline.empty()) writer.WriteZoneOutline(outline);
    writer.EndEntity();
    writer.WriteFooter(imgSize, sRelFileName, pixelSize);
    writer.CloseDXFFile();
    try {
        imageFiles.Commit();
    } catch (const TExportError&) {
        std::error_code ec;
        std::filesystem::remove(sPathFileName, ec);
        throw;
    }
    WritePlaneFacts(sPathFileName, origin);
    return true;
}

std::string TMeshExport::TexturePathOf(const std::string& sFileName)
{
    const std::filesystem::path name = std::filesystem::path(sFileName).filename();
    const std::filesystem::path base = std::filesystem::path(name).replace_extension(".png");
    return name.string() + "_textures/" + base.string();
}

std::string TMeshExport::TextureFolderOf(const std::string& sFileName)
{
    const std::filesystem::path path(sFileName);
    return (path.parent_path() / (path.filename().string() + "_textures")).string();
}

bool TMeshExport::ExportScene(const TFormatData& format, const std::string& sFileName)
{
    sTextureImagePath = TexturePathOf(sFileName);
    MainScenePtr.reset();
    if (MeshPtr == nullptr) return false;
    // Scene vertices are single-precision floats, which keep only a quarter to half a metre
    // of UTM coordinates: scenes are always written around the local origin.
    const bool bAsked = bLocalCoordinates;
    bLocalCoordinates = true;
    const TPoint3D origin = LocalOrigin();
    bLocalCoordinates = bAsked;
    MainScenePtr = TSceneBuilder::Build(*MeshPtr, origin, sTextureImagePath);

    // Everything is rendered in memory first; only then does anything reach the disk, all of
    // it or none.
    TExportFileSet files;
    RenderScene(*MainScenePtr, format, sFileName, files);
    if (const TPMImageObject* image = Image()) {
        const std::filesystem::path base = std::filesystem::path(sFileName).filename().replace_extension(".png");
        const std::string sFolder = TextureFolderOf(sFileName);
        files.AddFolder(sFolder);
        AddImageBeside(*image, (std::filesystem::path(sFolder) / base).string(), PCoorTrans->CrsWkt(), files);
        // The pbrt writer refers to every texture as "textures/<name>" beside the scene.
        if (format.sId == "pbrt" && image->GetFIBitmapPtr() != nullptr && MeshPtr->IsTextureCoordValid()) {
            const std::filesystem::path pbrtFolder = std::filesystem::path(sFileName).parent_path() / "textures";
            files.AddFolder(pbrtFolder.string());
            files.Add((pbrtFolder / base).string(), EncodeImage(*image, kFreeImagePng, (pbrtFolder / base).string()));
        }
    }
    files.Commit();
    TOriginFile::Write(sFileName, origin, *PCoorTrans);
    return true;
}

} // namespace varnolt
