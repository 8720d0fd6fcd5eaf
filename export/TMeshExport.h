#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "export/TFormatData.h"
#include "export/TSceneBuilder.h"
#include "imagery/TPMImageObject.h"

namespace varnolt {

class TCoordinateTransformation;
class TMeshBuilder;
class TPolylineManager;

/// Writes a survey - its terrain model, contour lines and orthoimage - in one of the export
/// formats: the program's own (drawing exchange file, georeferenced JPEG/PNG/TIFF copies of
/// the image, CSV and geographic CSV point lists, ASCII and binary PLY) followed by every
/// scene format the asset library offers.
///
/// The object lives for one export command. It reads the survey's objects through the
/// references set with the Set...Ptr calls and owns only the scene it builds.
///
/// Failures: false means there was nothing to write (a filter index outside the table, no
/// mesh, no image) and nothing was written. Every failure to write (missing folder, no
/// permission, disk full, a format that cannot store the data, the asset library refusing
/// the scene) throws TExportError from SaveAs and the writers with the file and the reason;
/// no partial file is left then: files are completed under temporary names, and the files of
/// one export (scene, material, texture, world file) appear together or not at all.
class TMeshExport {
public:
    static constexpr std::int32_t kMaxFormats = 128;
    static constexpr std::int32_t kOwnFormats = 8;

    /// ctrans: the document's coordinate transformation, used for geographic CSV; it must
    /// outlive this object.
    explicit TMeshExport(const TCoordinateTransformation& ctrans);
    ~TMeshExport();
    TMeshExport(const TMeshExport&) = delete;
    TMeshExport& operator=(const TMeshExport&) = delete;

    /// Builds the format table from scratch and answers the save dialog's filter:
    /// "description|extension" pairs joined by "|", the own formats first, then the asset
    /// library's in its order. Library formats beyond the table's 128 entries still appear in
    /// the filter but map to EFT_INVALID.
    std::string GetExportFormat();

    /// The entry of a dialog filter index (counted from 1): its type (EFT_INVALID out of
    /// range), identifier ("" out of range) and extension with a leading dot ("" out of range
    /// or when the entry has no extension).
    ExportFormatType GetFormatTypeByFilterIndex(std::int32_t filterIndex) const;
    std::string GetFormatIDByFilterIndex(std::int32_t filterIndex) const;
    std::string GetExtensionByFilterIndex(std::int32_t filterIndex) const;
    std::int32_t GetFormatCount() const { return dFormatCount; }

    void SetCDLManagerPtr(const TPolylineManager* p_cdl) { CDLManagerPtr = p_cdl; }
    /// p_image: the survey's image slot (read at each use).
    void SetImagePtr(const PPMImageObject* p_image) { ImagePtr = p_image; }
    void SetMeshPtr(const TMeshBuilder* p_mesh) { MeshPtr = p_mesh; }

    /// Writes sFileName in the format of filterIndex, with coordinates relative to a local
    /// origin when localCoords is set (scene formats always use the local origin: their
    /// single-precision vertices cannot hold UTM coordinates to the metre). Answers true when
    /// written; false, writing nothing, when there is nothing to write in that format.
    /// Throws TExportError when a file cannot be created or written.
    bool SaveAs(bool localCoords, std::int32_t filterIndex, const std::string& sFileName);

    /// The drawing with the image (saved beside it as PNG with world file), the triangles as
    /// 3D faces and the contours as 3D polylines. Throws TExportError on a file failure.
    bool ExportToDXF(const std::string& sPathFileName);
    /// False, creating nothing, without a mesh.
    bool ExportMeshToPLY(const std::string& sPathFileName, bool binaryFile);
    /// False, creating nothing, without a mesh.
    bool ExportMeshToCSV(bool geograficCoords, const std::string& sPathFileName);

    /// The texture reference of a scene exported to sFileName: the folder "<name>_textures"
    /// beside it and the image "<base>.png" inside, relative to the scene file with "/" as
    /// separator ("site.obj_textures/site.png").
    static std::string TexturePathOf(const std::string& sFileName);
    /// The folder that receives the texture of a scene exported to sFileName.
    static std::string TextureFolderOf(const std::string& sFileName);

    /// The scene of the last scene export (nullptr before the first one).
    const aiScene* GetScene() const { return MainScenePtr.get(); }
    const std::string& GetTextureImagePath() const { return sTextureImagePath; }

private:
    const TPMImageObject* Image() const { return ImagePtr != nullptr ? ImagePtr->get() : nullptr; }
    /// The mesh's minimum corner when local coordinates are asked for and there is a mesh.
    TPoint3D MeshOrigin() const;
    bool ExportScene(const TFormatData& format, const std::string& sFileName);
    bool ExportImage(const std::string& sFileName, int dFreeImageFormat) const;
    void AddFormat(const std::string& sId, const std::string& sExtension, const std::string& sDescription,
                   ExportFormatType type);

    TSceneBuilder::TScenePtr MainScenePtr;
    std::string sTextureImagePath;
    const PPMImageObject* ImagePtr = nullptr;
    const TPolylineManager* CDLManagerPtr = nullptr;
    const TMeshBuilder* MeshPtr = nullptr;
    std::int32_t dFormatCount = 0;
    std::array<TFormatData, kMaxFormats> FormatList;
    bool bLocalCoordinates = true;
    const TCoordinateTransformation* PCoorTrans;
};

} // namespace varnolt
