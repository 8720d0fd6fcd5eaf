#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/TContourLabels.h"
#include "export/TFormatData.h"
#include "export/TLandXMLWriter.h"
#include "export/TOutputCrs.h"
#include "export/TSceneBuilder.h"
#include "export/TTinRasterizer.h"
#include "imagery/TPMImageObject.h"
#include "terrain/TTriangleSlopes.h"

namespace varnolt {

class TCoordinateTransformation;
class TExportFileSet;
class TMeshBuilder;
class TMissionPerimeter;
class TPolylineManager;

/// Writes a survey - its terrain model, contour lines and orthoimage - in one of the export
/// formats: the program's own (drawing exchange file, georeferenced JPEG/PNG/TIFF copies of
/// the image, CSV and geographic CSV point lists, ASCII and binary PLY) followed by every
/// scene format the asset library offers, then the GIS and civil-design deliverables
/// (GeoPackage, shapefiles, GeoJSON, KML/KMZ, an elevation GeoTIFF, point lists with a header,
/// a LandXML TIN surface, a drawing with elevation labels and 2D contours). LandXML is always
/// written in absolute coordinates and gets no origin file.
///
/// The object lives for one export command. It reads the survey's objects through the
/// references set with the Set...Ptr calls and owns only the scene it builds.
///
/// Local coordinates. Every export of a survey uses one local origin (LocalOrigin): the
/// lower-left corner of the zone's bounding box, or of the terrain model's when there is no
/// zone, rounded down to whole metres, with the model's lowest elevation rounded down to whole
/// metres. The drawing and the CSV point list subtract only its easting and northing and keep
/// elevations as they are; PLY meshes and the asset library's scenes, read mostly by 3D
/// viewers, subtract its elevation too. Each of these exports gets the origin it used, the UTM
/// zone, the hemisphere and the EPSG code in a small JSON file beside it (TOriginFile), also
/// when it is written in absolute coordinates (an origin of zero). The geographic CSV and the
/// image copies are always absolute and get none. In another output coordinate system
/// (SetOutputCrs) the drawing, PLY and CSV take their origin in that system and its unit.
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
    /// the filter but map to EFT_INVALID. Every description is distinct: the library's text
    /// and binary variants of one file type are marked "(ASCII)" and "(binary)".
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
    /// The survey zone in plane metres (nullptr: none): it fixes the local origin and is drawn
    /// as an outline in the drawing.
    void SetZonePtr(const TMissionPerimeter* p_zone) { ZonePtr = p_zone; }
    /// What the plain drawing entry adds to its contours (nothing by default). The labelled
    /// drawing entry always adds labels and 2D contours, with these sizes.
    void SetDXFContourOptions(const TDXFContourOptions& options) { DXFContourOptions = options; }
    /// The coordinates LandXML is written in: transform maps the survey's UTM metres to them
    /// (nullptr: UTM as it is), named sCrsName with EPSG code dEpsg and unit eUnit. transform
    /// must outlive the export. Without this call the survey's UTM zone is written.
    void SetLandXMLCoordinates(const IPlaneCoordinates* transform, const std::string& sCrsName, std::int32_t dEpsg,
                               TLandXMLUnit eUnit);

    /// Writes sFileName in the format of filterIndex, with coordinates relative to a local
    /// origin when localCoords is set (scene formats always use the local origin: their
    /// single-precision vertices cannot hold UTM coordinates to the metre). Answers true when
    /// written; false, writing nothing, when there is nothing to write in that format.
    /// Throws TExportError when a file cannot be created or written.
    bool SaveAs(bool localCoords, std::int32_t filterIndex, const std::string& sFileName);

    /// The drawing: the image when the survey has a georeferenced picture (saved beside the
    /// drawing as PNG with world file and referred to by its plain file name), the triangles
    /// as 3D faces, the contours as 3D polylines and the zone outline. Plane coordinates are
    /// local when asked for, elevations absolute. Throws TExportError on a file failure.
    bool ExportToDXF(const std::string& sPathFileName);
    /// The drawing with the given contour options instead of those set for the plain entry.
    bool ExportToDXF(const std::string& sPathFileName, const TDXFContourOptions& options);
    /// The terrain model as a LandXML 1.2 TIN surface with the contours, in absolute
    /// coordinates (see SetLandXMLCoordinates). False, creating nothing, without a mesh.
    bool ExportToLandXML(const std::string& sPathFileName);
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

    /// The coordinate system of the exports in plane coordinates - drawing, PLY, CSV, GIS
    /// files, elevation grid, point lists with a header - (automatic UTM until set); see
    /// TOutputCrs. The local origin is then taken in that system and its unit; a drawing in
    /// another system than the survey's UTM leaves the image out. Scenes, the geographic CSV
    /// and the image copies stay as they are. An unknown code makes SaveAs throw.
    void SetOutputCrs(const TOutputCrs& crs) { OutputCrs = crs; }
    const TOutputCrs& GetOutputCrs() const { return OutputCrs; }
    /// The vertical datum of the model's heights as the source names it ("" when unknown);
    /// written into the files that can hold it.
    void SetVerticalDatum(const std::string& sDatum) { sVerticalDatum = sDatum; }
    /// The cell size of the elevation grid in the output system's unit; 0 (the default) takes
    /// DefaultDemCellSize.
    void SetDemCellSize(double fCell) { fDemCellSize = fCell; }
    /// The classes of the slope raster and the colour of each (red, green, blue); without a
    /// colour for every class the raster's colour table runs from light to dark grey.
    void SetSlopeClasses(const TSlopeClasses& classes, std::vector<std::array<std::uint8_t, 3>> colours)
    {
        SlopeClasses = classes;
        SlopeColours = std::move(colours);
    }
    /// The model's sample spacing in the output system's unit, rounded to a whole unit (to a
    /// tenth below 1): the square root of the model's area per point, which is the spacing of
    /// the samples of a regular grid source. 1 without a model.
    double DefaultDemCellSize(const TCrsTransform& crs) const;

    /// The GIS vector files (GeoPackage, shapefiles, GeoJSON, KML, KMZ; see AddGisVectorFiles):
    /// contours, zone and model points, absolute coordinates in the output system (GeoJSON and
    /// KML in WGS 84 longitude and latitude, as those formats define). False without a mesh.
    bool ExportGisVector(ExportFormatType type, const std::string& sPathFileName);
    /// The elevation grid: a cell's value is the model's height at the cell's centre,
    /// interpolated linearly in the triangle holding it; no data outside the model. False
    /// without a mesh.
    bool ExportDem(const std::string& sPathFileName);
    bool ExportSlopeClasses(const std::string& sPathFileName);
    /// The grid of the elevation and slope rasters over the model's points in the output
    /// coordinate system (pts receives them); throws TExportError beyond the cell limit.
    TRasterGrid ModelGrid(const std::string& sPathFileName, std::vector<TPoint3D>& pts);
    /// The model points with a header line, absolute in the output system, CR LF line ends:
    /// "P,N,E,Z" (number from 1, northing, easting, height) or "E,N,Z". A .prj file with the
    /// coordinate system goes beside it. False without a mesh.
    bool ExportPointList(bool bWithNumber, const std::string& sPathFileName);

    /// The survey's local origin in metres (see the class comment) when the last SaveAs asked
    /// for local coordinates, else (0, 0, 0); the same for every format.
    TPoint3D LocalOrigin() const;

    /// The scene of the last scene export (nullptr before the first one).
    const aiScene* GetScene() const { return MainScenePtr.get(); }
    const std::string& GetTextureImagePath() const { return sTextureImagePath; }

private:
    const TPMImageObject* Image() const { return ImagePtr != nullptr ? ImagePtr->get() : nullptr; }
    /// The image when it holds a bitmap with a valid georeference, else nullptr.
    const TPMImageObject* Picture() const;
    /// The zone when it is a polygon (three vertices or more), else nullptr.
    const TMissionPerimeter* Zone() const;
    /// LocalOrigin with the elevation 0: for the formats that keep heights.
    TPoint3D PlanOrigin() const;
    bool ExportScene(const TFormatData& format, const std::string& sFileName);
    bool ExportImage(const std::string& sFileName, int dFreeImageFormat) const;
    /// The output transformation, made at the first use of each SaveAs.
    const TCrsTransform& Crs();
    /// The output transformation when it moves positions (another system than the survey's
    /// plane), else nullptr; bMake makes it first (automatic UTM never needs one).
    const TCrsTransform* MovingCrs(bool bMake);
    const TCrsTransform* MovingCrs() const;
    /// The origin file beside a plane-coordinate export, and a .prj in another output system.
    void WritePlaneFacts(const std::string& sPathFileName, const TPoint3D& origin) const;
    void AddFormat(const std::string& sId, const std::string& sExtension, const std::string& sDescription, ExportFormatType type);

    TSceneBuilder::TScenePtr MainScenePtr;
    std::string sTextureImagePath;
    const PPMImageObject* ImagePtr = nullptr;
    const TPolylineManager* CDLManagerPtr = nullptr;
    const TMeshBuilder* MeshPtr = nullptr;
    const TMissionPerimeter* ZonePtr = nullptr;
    std::int32_t dFormatCount = 0;
    std::array<TFormatData, kMaxFormats> FormatList;
    bool bLocalCoordinates = true;
    const TCoordinateTransformation* PCoorTrans;
    TOutputCrs OutputCrs;
    std::unique_ptr<TCrsTransform> CrsTransform;
    std::string sVerticalDatum;
    double fDemCellSize = 0.0;
    TDXFContourOptions DXFContourOptions;
    const IPlaneCoordinates* LandXMLTransform = nullptr;
    std::string sLandXMLCrsName;
    std::int32_t dLandXMLEpsg = 0;
    TLandXMLUnit eLandXMLUnit = TLandXMLUnit::Metre;
    TSlopeClasses SlopeClasses;
    std::vector<std::array<std::uint8_t, 3>> SlopeColours;
};

} // namespace varnolt
