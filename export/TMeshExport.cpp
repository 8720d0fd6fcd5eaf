#include "export/TMeshExport.h"

#include "export/TBufferedOutput.h"
#include "export/TCSVWriter.h"
#include "export/TDXFWriter.h"
#include "export/TPLYWriter.h"
#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <assimp/cexport.h>
#include <assimp/scene.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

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
    {"geocsv", "csv", "Geografic Comma-separated values", EFT_GEO_CSV},
    {"aply", "ply", "Halvane ASCII Polygon File Format", EFT_QV_ASCII_PLY},
    {"bply", "ply", "Halvane  Binary Polygon File Format", EFT_QV_BINARY_PLY},
};
static_assert(std::size(kOwnFormatTable) == TMeshExport::kOwnFormats);

std::string WithExtension(const std::string& sPath, const char* szExtension)
{
    return std::filesystem::path(sPath).replace_extension(szExtension).string();
}

// Handles the drawing's entities take: one per face, and per polyline one for itself, one per
// vertex and one for its end marker.
std::int64_t EntityHandleCount(const TMeshBuilder* mesh, const TPolylineManager* cdl)
{
    std::int64_t dCount = mesh != nullptr ? mesh->GetTriangleCount() : 0;
    if (cdl != nullptr) {
        for (TPolyline* pl = cdl->GetFirstPolyline(); pl != nullptr; pl = cdl->GetNextPolyline(pl)) {
            dCount += 2 + pl->GetVertexCount();
        }
    }
    return dCount;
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
    std::string sFilter;
    for (const auto& f : kOwnFormatTable) {
        AddFormat(f.szId, f.szExtension, f.szDescription, f.type);
        if (!sFilter.empty()) sFilter += "|";
        sFilter += std::string(f.szDescription) + "|" + f.szExtension;
    }
    const std::size_t dLibraryFormats = aiGetExportFormatCount();
    for (std::size_t i = 0; i < dLibraryFormats; ++i) {
        const aiExportFormatDesc* desc = aiGetExportFormatDescription(i);
        if (desc == nullptr) continue;
        const std::string sId = desc->id != nullptr ? desc->id : "";
        const std::string sDescription = desc->description != nullptr ? desc->description : "";
        const std::string sExtension = desc->fileExtension != nullptr ? desc->fileExtension : "";
        aiReleaseExportFormatDescription(desc);
        if (!sFilter.empty()) sFilter += "|";
        if (dFormatCount < kMaxFormats) AddFormat(sId, sExtension, sDescription, EFT_ASSIMP);
        sFilter += sDescription + "|" + sExtension;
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
    switch (GetFormatTypeByFilterIndex(filterIndex)) {
    case EFT_ASSIMP: return ExportScene(FormatList[static_cast<std::size_t>(filterIndex - 1)], sFileName);
    case EFT_DXF: return ExportToDXF(sFileName);
    case EFT_CSV: return ExportMeshToCSV(false, sFileName);
    case EFT_GEO_CSV: return ExportMeshToCSV(true, sFileName);
    case EFT_QV_ASCII_PLY: return ExportMeshToPLY(sFileName, false);
    case EFT_QV_BINARY_PLY: return ExportMeshToPLY(sFileName, true);
    case EFT_IMAGE_JPG: return ExportImage(sFileName, kFreeImageJpeg);
    case EFT_IMAGE_PNG: return ExportImage(sFileName, kFreeImagePng);
    case EFT_IMAGE_TIF: return ExportImage(sFileName, kFreeImageTiff);
    case EFT_INVALID: break;
    }
    return false;
}

TPoint3D TMeshExport::MeshOrigin() const
{
    if (bLocalCoordinates && MeshPtr != nullptr) return MeshPtr->GetMinCoords();
    return {};
}

bool TMeshExport::ExportImage(const std::string& sFileName, int dFreeImageFormat) const
{
    // Only a written image counts: an image object without bitmap writes nothing.
    const TPMImageObject* image = Image();
    return image != nullptr && image->SaveImageEx(sFileName, dFreeImageFormat);
}

bool TMeshExport::ExportMeshToPLY(const std::string& sPathFileName, bool binaryFile)
{
    if (MeshPtr == nullptr) return false;
    TBufferedOutput out;
    out.OpenFile(sPathFileName);
    TPLYWriter::Write(out, *MeshPtr, MeshOrigin(), binaryFile);
    out.Close();
    return true;
}

bool TMeshExport::ExportMeshToCSV(bool geograficCoords, const std::string& sPathFileName)
{
    if (MeshPtr == nullptr) return false;
    TBufferedOutput out;
    out.OpenFile(sPathFileName);
    if (geograficCoords) {
        TCSVWriter::Write(out, *MeshPtr, TPoint3D{}, PCoorTrans);
    } else {
        TCSVWriter::Write(out, *MeshPtr, MeshOrigin(), nullptr);
    }
    out.Close();
    return true;
}

bool TMeshExport::ExportToDXF(const std::string& sPathFileName)
{
    const TPMImageObject* image = Image();

    // Local origin: the mesh's minimum corner, lowered to the contours' and the image's.
    TPoint3D origin = MeshOrigin();
    TPoint3D ptMin;
    TPoint3D ptMax;
    ptMax.fX = ptMax.fY = ptMax.fZ = 1.0;
    if (CDLManagerPtr != nullptr) {
        CDLManagerPtr->CalcBounding(ptMin, ptMax);
        if (bLocalCoordinates) {
            origin.fX = std::min(origin.fX, ptMin.fX);
            origin.fY = std::min(origin.fY, ptMin.fY);
            origin.fZ = std::min(origin.fZ, ptMin.fZ);
        }
    }
    if (bLocalCoordinates) {
        const TPoint2D imageMin = image != nullptr ? image->GetMinCoords() : TPoint2D{};
        origin.fX = std::min(origin.fX, imageMin.fX);
        origin.fY = std::min(origin.fY, imageMin.fY);
    }

    TDXFWriter writer;
    writer.SetMinCoords(origin);
    writer.ReserveHandles(EntityHandleCount(MeshPtr, CDLManagerPtr));
    writer.CreateDXFFile(sPathFileName);
    writer.WriteHeader(ptMin, ptMax);

    // The image, saved beside the drawing as PNG with its world file. A failed image save
    // leaves the reference in place, like a drawing whose image file was moved.
    TImageSize imgSize;
    std::string sRelFileName;
    if (image != nullptr) {
        const std::string sImagePath = WithExtension(sPathFileName, ".png");
        image->SaveImage(sImagePath);
        const TWorldFileObject& wf = image->GetWorldFileObject();
        wf.WriteWorldFile(sImagePath);
        sRelFileName = ".\\" + std::filesystem::path(sImagePath).filename().string();
        imgSize = {image->GetWidth(), image->GetHeight()};
        writer.WriteImage(wf.GetInsertPoint(), wf.GetPixelSize(), imgSize, sRelFileName,
                          {wf.fRotazione2, wf.fRotazione1});
    } else {
        writer.WriteImage({}, {}, imgSize, sRelFileName);
    }

    if (MeshPtr != nullptr) {
        TMeshVertex v1, v2, v3;
        for (std::int32_t i = 1; i <= MeshPtr->GetTriangleCount(); ++i) {
            std::int32_t d1 = 0, d2 = 0, d3 = 0;
            if (!MeshPtr->GetTriangleIndex(i, d1, d2, d3)) continue;
            if (!MeshPtr->GetPoint(d1, v1) || !MeshPtr->GetPoint(d2, v2) || !MeshPtr->GetPoint(d3, v3)) continue;
            writer.Write3DFace(v1.GetPoint3D(), v2.GetPoint3D(), v3.GetPoint3D());
        }
    }
    if (CDLManagerPtr != nullptr) {
        for (TPolyline* pl = CDLManagerPtr->GetFirstPolyline(); pl != nullptr; pl = CDLManagerPtr->GetNextPolyline(pl)) {
            writer.WritePolyLine(pl->bHighlight ? 2 : 3);
            for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
                writer.WriteVertex(v->ptCoords);
            }
            writer.ClosePolyLine();
        }
    }
    writer.EndEntity();
    writer.WriteFooter(imgSize, sRelFileName);
    writer.CloseDXFFile();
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
    MainScenePtr = TSceneBuilder::Build(*MeshPtr, MeshOrigin(), sTextureImagePath);
    if (aiExportScene(MainScenePtr.get(), format.sId.c_str(), sFileName.c_str(), 0) != aiReturn_SUCCESS) return false;
    SaveTexture(sFileName);
    return true;
}

void TMeshExport::SaveTexture(const std::string& sFileName) const
{
    const TPMImageObject* image = Image();
    if (image == nullptr) return;
    const std::string sFolder = TextureFolderOf(sFileName);
    std::error_code ec;
    std::filesystem::create_directories(sFolder, ec);  // an existing folder is fine; a failure shows below
    const std::string sTexture =
        (std::filesystem::path(sFolder) /
         std::filesystem::path(sFileName).filename().replace_extension(".png"))
            .string();
    image->SaveImage(sTexture);
    image->GetWorldFileObject().WriteWorldFile(sTexture);
}

} // namespace varnolt
