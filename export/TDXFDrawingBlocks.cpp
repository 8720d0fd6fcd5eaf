/*
 * Writes the fixed parts of a DXF drawing that surround its entities. WriteHeaderBlock writes the
 * HEADER, CLASSES, TABLES and BLOCKS sections and leaves ENTITIES open. WriteClosingBlock writes
 * the OBJECTS section and EOF. All records pass through TRecords, which sends integer group codes
 * to the writer's integer output and every other code as text; most values come from
 * "code:value|..." strings. Handles are fixed hexadecimal strings that refer to one another as
 * owners, reactors, layouts and dictionary entries, so a handle changed in one record has to
 * change in every record that names it. Only the extents, handle seed, units, contour layers and
 * image data vary between drawings.
 */
#include "export/TDXFDrawingBlocks.h"

#include "core/NumberFormat.h"
#include "export/TDXFWriter.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace varnolt {

namespace {

// ---------------------------------------------------------------------------------------------
// Record helpers
// ---------------------------------------------------------------------------------------------

// Group codes whose values are whole numbers; they are right-aligned like a CAD program
// writes them (see TDXFWriter::WriteGroupInt).
bool IsIntegerCode(int code)
{
    // A code outside these ranges is written as text even when its value is a number. For example,
    // "40:2.5" stays the text "2.5", while "70:104" is parsed and written as the integer 104.
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 299) ||
           (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1071);
}

// A chainable record writer over one TDXFWriter: each call writes one record and returns itself,
// so a whole table entry reads as one expression. It holds only a reference, so it must not
// outlive the writer.
class TRecords {
public:
    explicit TRecords(TDXFWriter& w) : W(w) {}

    TRecords& operator()(int code, std::string_view sValue)
    {
        // Because integer codes are parsed here, the tables can keep every value as a string. For
        // example, "370:-3" arrives as text and goes out as the integer -3.
        if (IsIntegerCode(code)) {
            W.WriteGroupInt(code, ParseInt(sValue));
        } else {
            W.WriteGroup(code, sValue);
        }
        return *this;
    }
    // For whole numbers computed at run time; no text is parsed.
    TRecords& Int(int code, std::int64_t dValue)
    {
        W.WriteGroupInt(code, dValue);
        return *this;
    }
    TRecords& Fixed(int code, double fValue)
    {
        // Every computed real, such as an extent, a view centre, a scale factor or a pixel size,
        // is written with seven decimals.
        W.WriteGroupFixed(code, fValue, 7);
        return *this;
    }
    // A run of records written as "code:value|code:value|..."; a value may itself hold ':'.
    TRecords& Pairs(std::string_view sPairs)
    {
        // Each pair is split at its first ':' only, so a value may itself hold colons or be empty.
        // For example, "70:0|1:" writes (70, "0") and then (1, ""). An empty run writes nothing,
        // which is how layers without extended data pass "".
        while (!sPairs.empty()) {
            const auto bar = sPairs.find('|');
            const std::string_view pair = sPairs.substr(0, bar);
            const auto colon = pair.find(':');
            (*this)(ParseInt(pair.substr(0, colon)), pair.substr(colon + 1));
            // When no '|' follows, the last pair has been written and the loop ends.
            sPairs = bar == std::string_view::npos ? std::string_view{} : sPairs.substr(bar + 1);
        }
        return *this;
    }
    TRecords& Xyz(int code, std::string_view x, std::string_view y, std::string_view z)
    {
        (*this)(code, x)(code + 10, y)(code + 20, z);
        return *this;
    }
    // The opening records of a table entry or an object: type, handle, extension dictionary,
    // reactors, owner.
    TRecords& Head(std::string_view sType, std::string_view sHandle, std::string_view sOwner, std::string_view sXDict = {},
                   bool bReactorToOwner = false, int dHandleCode = 5)
    {
        (*this)(0, sType)(dHandleCode, sHandle);
        // The extension dictionary comes before the reactors, and the owner (330) is written last.
        // The dHandleCode parameter lets DIMSTYLE entries give their handle with code 105 instead
        // of 5.
        if (!sXDict.empty()) (*this)(102, "{ACAD_XDICTIONARY")(360, sXDict)(102, "}");
        // The reactor group names the owner again, so an owned object both points at its owner and
        // lists it as the object that reacts to it.
        if (bReactorToOwner) (*this)(102, "{ACAD_REACTORS")(330, sOwner)(102, "}");
        return (*this)(330, sOwner);
    }

private:
    // A borrowed writer; every record goes straight to it and nothing is buffered here.
    TDXFWriter& W;
};

// Computed handles use the same text form as TDXFWriter gives entity handles, so they can stand
// beside the handles spelled out in the tables.
std::string Hex(std::int64_t d) { return TDXFWriter::HandleText(d); }

// ---------------------------------------------------------------------------------------------
// Handles of the constant part. Named ones are referred to by entities or by name; the
// numbered families below are free choices, all far below the first entity handle.
// ---------------------------------------------------------------------------------------------

constexpr std::int64_t kVisualStyleBase = 0x400; // 24 visual styles
// 0x420 - 0x400 leaves 32 slots, enough for the 24 visual styles 0x400..0x417.
constexpr std::int64_t kDictVarBase = 0x420;     // 16 drawing variables
// WriteStyleObjects takes exactly 31 of these (3 materials, 2 multileader styles, 1 section style,
// 1 detail style, 24 visual styles), which gives 0x440..0x45E.
constexpr std::int64_t kExtDictBase = 0x440;     // 31 per-object extension dictionaries
// ExtensionDictionary pairs dictionary 0x440+i with record 0x460+i, so this base has to stay
// exactly 0x20 above kExtDictBase.
constexpr std::int64_t kRoundTripBase = 0x460;   // their round-trip records
// The data records take 0x480..0x485.
constexpr std::int64_t kDataRecordBase = 0x480;  // 6 records of the data store
// The schema records take 0xC12..0xC16, just below the data-store dictionary C17. Raising the base
// by one would make the fifth schema collide with C17.
constexpr std::int64_t kSchemaBase = 0xC12;      // 5 schema records of the data store

// ---------------------------------------------------------------------------------------------
// Header variables, in file order. "@" marks a computed value.
// ---------------------------------------------------------------------------------------------

struct THeaderVariable {
    // The variable name, written with code 9.
    const char* szName;
    // The records in the form Pairs reads. "@" marks the three variables that WriteHeaderSection
    // fills in, so that string is never parsed.
    const char* szPairs;
};

// The header variables in the order they appear in the file. Apart from the three computed ones
// and the two that change with imperial units, every value is written exactly as given here.
constexpr THeaderVariable kHeaderVariables[] = {
    {"$ACADVER", "1:AC1018"},
    {"$ACADMAINTVER", "70:104"},
    {"$DWGCODEPAGE", "3:ANSI_1252"},
    {"$LASTSAVEDBY", "1:varnolt"},
    {"$INSBASE", "10:0.0|20:0.0|30:0.0"},
    {"$EXTMIN", "@"},
    {"$EXTMAX", "@"},
    {"$LIMMIN", "10:0.0|20:0.0"},
    {"$LIMMAX", "10:420.0|20:297.0"},
    {"$ORTHOMODE", "70:0"},
    {"$REGENMODE", "70:1"},
    {"$FILLMODE", "70:1"},
    {"$QTEXTMODE", "70:0"},
    {"$MIRRTEXT", "70:1"},
    {"$LTSCALE", "40:1.0"},
    {"$ATTMODE", "70:1"},
    {"$TEXTSIZE", "40:2.5"},
    {"$TRACEWID", "40:1.0"},
    {"$TEXTSTYLE", "7:Standard"},
    {"$CLAYER", "8:0"},
    {"$CELTYPE", "6:ByLayer"},
    {"$CECOLOR", "62:256"},
    {"$CELTSCALE", "40:1.0"},
    {"$DISPSILH", "70:0"},
    {"$DIMSCALE", "40:1.0"},
    {"$DIMASZ", "40:2.5"},
    {"$DIMEXO", "40:0.625"},
    {"$DIMDLI", "40:3.75"},
    {"$DIMRND", "40:0.0"},
    {"$DIMDLE", "40:0.0"},
    {"$DIMEXE", "40:1.25"},
    {"$DIMTP", "40:0.0"},
    {"$DIMTM", "40:0.0"},
    {"$DIMTXT", "40:2.5"},
    {"$DIMCEN", "40:2.5"},
    {"$DIMTSZ", "40:0.0"},
    {"$DIMTOL", "70:0"},
    {"$DIMLIM", "70:0"},
    {"$DIMTIH", "70:0"},
    {"$DIMTOH", "70:0"},
    {"$DIMSE1", "70:0"},
    {"$DIMSE2", "70:0"},
    {"$DIMTAD", "70:1"},
    {"$DIMZIN", "70:8"},
    {"$DIMBLK", "1:"},
    {"$DIMASO", "70:1"},
    {"$DIMSHO", "70:1"},
    {"$DIMPOST", "1:"},
    {"$DIMAPOST", "1:"},
    {"$DIMALT", "70:0"},
    {"$DIMALTD", "70:3"},
    {"$DIMALTF", "40:0.0393700787401575"},
    {"$DIMLFAC", "40:1.0"},
    {"$DIMTOFL", "70:1"},
    {"$DIMTVP", "40:0.0"},
    {"$DIMTIX", "70:0"},
    {"$DIMSOXD", "70:0"},
    {"$DIMSAH", "70:0"},
    {"$DIMBLK1", "1:"},
    {"$DIMBLK2", "1:"},
    {"$DIMSTYLE", "2:ISO-25"},
    {"$DIMCLRD", "70:0"},
    {"$DIMCLRE", "70:0"},
    {"$DIMCLRT", "70:0"},
    {"$DIMTFAC", "40:1.0"},
    {"$DIMGAP", "40:0.625"},
    {"$DIMJUST", "70:0"},
    {"$DIMSD1", "70:0"},
    {"$DIMSD2", "70:0"},
    {"$DIMTOLJ", "70:0"},
    {"$DIMTZIN", "70:8"},
    {"$DIMALTZ", "70:0"},
    {"$DIMALTTZ", "70:0"},
    {"$DIMUPT", "70:0"},
    {"$DIMDEC", "70:2"},
    {"$DIMTDEC", "70:2"},
    {"$DIMALTU", "70:2"},
    {"$DIMALTTD", "70:3"},
    {"$DIMTXSTY", "7:Standard"},
    {"$DIMAUNIT", "70:0"},
    {"$DIMADEC", "70:0"},
    {"$DIMALTRND", "40:0.0"},
    {"$DIMAZIN", "70:0"},
    {"$DIMDSEP", "70:44"},
    {"$DIMATFIT", "70:3"},
    {"$DIMFRAC", "70:0"},
    {"$DIMLDRBLK", "1:"},
    {"$DIMLUNIT", "70:2"},
    {"$DIMLWD", "70:-2"},
    {"$DIMLWE", "70:-2"},
    {"$DIMTMOVE", "70:0"},
    {"$LUNITS", "70:2"},
    {"$LUPREC", "70:4"},
    {"$SKETCHINC", "40:1.0"},
    {"$FILLETRAD", "40:0.0"},
    {"$AUNITS", "70:0"},
    {"$AUPREC", "70:0"},
    {"$MENU", "1:."},
    {"$ELEVATION", "40:0.0"},
    {"$PELEVATION", "40:0.0"},
    {"$THICKNESS", "40:0.0"},
    {"$LIMCHECK", "70:0"},
    {"$CHAMFERA", "40:0.0"},
    {"$CHAMFERB", "40:0.0"},
    {"$CHAMFERC", "40:0.0"},
    {"$CHAMFERD", "40:0.0"},
    {"$SKPOLY", "70:0"},
    {"$TDCREATE", "40:2458849.5"},
    {"$TDUCREATE", "40:2458849.5"},
    {"$TDUPDATE", "40:2458849.5"},
    {"$TDUUPDATE", "40:2458849.5"},
    {"$TDINDWG", "40:0.0"},
    {"$TDUSRTIMER", "40:0.0"},
    {"$USRTIMER", "70:1"},
    {"$ANGBASE", "50:0.0"},
    {"$ANGDIR", "70:0"},
    {"$PDMODE", "70:0"},
    {"$PDSIZE", "40:0.0"},
    {"$PLINEWID", "40:0.0"},
    {"$SPLFRAME", "70:0"},
    {"$SPLINETYPE", "70:6"},
    {"$SPLINESEGS", "70:8"},
    {"$HANDSEED", "@"},
    {"$SURFTAB1", "70:6"},
    {"$SURFTAB2", "70:6"},
    {"$SURFTYPE", "70:6"},
    {"$SURFU", "70:6"},
    {"$SURFV", "70:6"},
    {"$UCSBASE", "2:"},
    {"$UCSNAME", "2:"},
    {"$UCSORG", "10:0.0|20:0.0|30:0.0"},
    {"$UCSXDIR", "10:1.0|20:0.0|30:0.0"},
    {"$UCSYDIR", "10:0.0|20:1.0|30:0.0"},
    {"$UCSORTHOREF", "2:"},
    {"$UCSORTHOVIEW", "70:0"},
    {"$UCSORGTOP", "10:0.0|20:0.0|30:0.0"},
    {"$UCSORGBOTTOM", "10:0.0|20:0.0|30:0.0"},
    {"$UCSORGLEFT", "10:0.0|20:0.0|30:0.0"},
    {"$UCSORGRIGHT", "10:0.0|20:0.0|30:0.0"},
    {"$UCSORGFRONT", "10:0.0|20:0.0|30:0.0"},
    {"$UCSORGBACK", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSBASE", "2:"},
    {"$PUCSNAME", "2:"},
    {"$PUCSORG", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSXDIR", "10:1.0|20:0.0|30:0.0"},
    {"$PUCSYDIR", "10:0.0|20:1.0|30:0.0"},
    {"$PUCSORTHOREF", "2:"},
    {"$PUCSORTHOVIEW", "70:0"},
    {"$PUCSORGTOP", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSORGBOTTOM", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSORGLEFT", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSORGRIGHT", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSORGFRONT", "10:0.0|20:0.0|30:0.0"},
    {"$PUCSORGBACK", "10:0.0|20:0.0|30:0.0"},
    {"$USERI1", "70:0"},
    {"$USERI2", "70:0"},
    {"$USERI3", "70:0"},
    {"$USERI4", "70:0"},
    {"$USERI5", "70:0"},
    {"$USERR1", "40:0.0"},
    {"$USERR2", "40:0.0"},
    {"$USERR3", "40:0.0"},
    {"$USERR4", "40:0.0"},
    {"$USERR5", "40:0.0"},
    {"$WORLDVIEW", "70:1"},
    {"$SHADEDGE", "70:3"},
    {"$SHADEDIF", "70:70"},
    {"$TILEMODE", "70:1"},
    {"$MAXACTVP", "70:64"},
    {"$PINSBASE", "10:0.0|20:0.0|30:0.0"},
    {"$PLIMCHECK", "70:0"},
    {"$PEXTMIN", "10:0.0|20:0.0|30:0.0"},
    {"$PEXTMAX", "10:0.0|20:0.0|30:0.0"},
    {"$PLIMMIN", "10:0.0|20:0.0"},
    {"$PLIMMAX", "10:420.0|20:297.0"},
    {"$UNITMODE", "70:0"},
    {"$VISRETAIN", "70:1"},
    {"$PLINEGEN", "70:0"},
    {"$PSLTSCALE", "70:1"},
    {"$TREEDEPTH", "70:3020"},
    {"$CMLSTYLE", "2:Standard"},
    {"$CMLJUST", "70:0"},
    {"$CMLSCALE", "40:20.0"},
    {"$PROXYGRAPHICS", "70:1"},
    {"$MEASUREMENT", "70:1"},
    {"$CELWEIGHT", "370:-1"},
    {"$ENDCAPS", "280:0"},
    {"$JOINSTYLE", "280:0"},
    {"$LWDISPLAY", "290:0"},
    {"$INSUNITS", "70:6"},
    {"$HYPERLINKBASE", "1:"},
    {"$STYLESHEET", "1:"},
    {"$XEDIT", "290:1"},
    {"$CEPSNTYPE", "380:0"},
    {"$PSTYLEMODE", "290:1"},
    {"$FINGERPRINTGUID", "2:{6E1C6A5D-3F2B-4B8E-9A41-5D0C7E2F9B13}"},
    {"$VERSIONGUID", "2:{3B9F2C71-8D4E-4A06-B5E2-91C7D0A4F658}"},
    {"$EXTNAMES", "290:1"},
    {"$PSVPSCALE", "40:0.0"},
    {"$OLESTARTUP", "290:0"},
    {"$SORTENTS", "280:127"},
    {"$INDEXCTL", "280:0"},
    {"$HIDETEXT", "280:1"},
    {"$XCLIPFRAME", "290:0"},
    {"$HALOGAP", "280:0"},
    {"$OBSCOLOR", "70:257"},
    {"$OBSLTYPE", "280:0"},
    {"$INTERSECTIONDISPLAY", "280:0"},
    {"$INTERSECTIONCOLOR", "70:257"},
    {"$DIMASSOC", "280:2"},
    {"$PROJECTNAME", "1:"},
};
// The count is checked at compile time, so adding or dropping a variable must update it as well.
static_assert(std::size(kHeaderVariables) == 211, "the header section holds 211 variables");

// One CLASS entry; WriteClassesSection writes its fields in order as codes 1, 2, 3, 90, 91, 280
// and 281.
struct TClassRecord {
    const char* szRecord;
    const char* szClass;
    const char* szApp;
    int dFlags;
    int dInstances;
    int d280;
    int d281;
};

// Several instance counts equal the objects WriteClosingBlock writes: 16 DICTIONARYVAR, 24
// VISUALSTYLE, 17 SCALE, 3 MATERIAL and 2 MLEADERSTYLE. A change to those tables has to be
// mirrored here.
constexpr TClassRecord kClasses[] = {
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, 1, 0, 0},
    {"DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0, 16, 0, 0},
    {"TABLESTYLE", "AcDbTableStyle", "ObjectDBX Classes", 4095, 1, 0, 0},
    {"MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153, 3, 0, 0},
    {"VISUALSTYLE", "AcDbVisualStyle", "ObjectDBX Classes", 4095, 24, 0, 0},
    {"SCALE", "AcDbScale", "ObjectDBX Classes", 1153, 17, 0, 0},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095, 2, 0, 0},
    {"CELLSTYLEMAP", "AcDbCellStyleMap", "ObjectDBX Classes", 1152, 1, 0, 0},
    {"EXACXREFPANELOBJECT", "ExAcXREFPanelObject", "EXAC_ESW", 1025, 0, 0, 0},
    {"NPOCOLLECTION", "AcDbImpNonPersistentObjectsCollection", "ObjectDBX Classes", 1153, 0, 0, 0},
    {"LAYER_INDEX", "AcDbLayerIndex", "ObjectDBX Classes", 0, 0, 0, 0},
    {"SPATIAL_INDEX", "AcDbSpatialIndex", "ObjectDBX Classes", 0, 0, 0, 0},
    {"IDBUFFER", "AcDbIdBuffer", "ObjectDBX Classes", 0, 0, 0, 0},
    {"ACDBSECTIONVIEWSTYLE", "AcDbSectionViewStyle", "ObjectDBX Classes", 1025, 1, 0, 0},
    {"ACDBDETAILVIEWSTYLE", "AcDbDetailViewStyle", "ObjectDBX Classes", 1025, 1, 0, 0},
    {"IMAGE", "AcDbRasterImage", "ISM", 2175, 2, 0, 1},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, 2, 0, 0},
    {"SORTENTSTABLE", "AcDbSortentsTable", "ObjectDBX Classes", 0, 1, 0, 0},
    {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, 1, 0, 0},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, 1, 0, 0},
};
static_assert(std::size(kClasses) == 20);

// A name paired with a handle. kDictVars reuses this type for a variable's name and value, so
// there szHandle holds the value, not a handle.
struct TNamedHandle {
    const char* szName;
    const char* szHandle;
};

// The registered application ids. Several of them are named by extended data (code 1001) in this
// file: ACAD_NAV_VCDISPLAY in the viewport, AcAecLayerStandard and AcCmTransparency in the layers,
// and ACAD in the visual styles.
constexpr TNamedHandle kAppIds[] = {
    {"ACAD", "12"},
    {"ACAD_PSEXT", "9E"},
    {"AcadAnnoPO", "133"},
    {"AcadAnnotative", "134"},
    {"ACAD_DSTYLE_DIMJAG", "135"},
    {"ACAD_DSTYLE_DIMTALN", "136"},
    {"ACAD_MLEADERVER", "165"},
    {"ACAD_NAV_VCDISPLAY", "217"},
    {"AcAecLayerStandard", "272"},
    {"AcCmTransparency", "273"},
    {"ADE", "274"},
};

// The entries of the root dictionary C, in byte order of their names. Each handle listed here is
// an object that WriteClosingBlock writes, so removing an object means removing its entry too.
constexpr TNamedHandle kRootEntries[] = {
    {"ACAD_CIP_PREVIOUS_PRODUCT_INFO", "216"},
    {"ACAD_COLOR", "6B"},
    {"ACAD_DETAILVIEWSTYLE", "21B"},
    {"ACAD_GROUP", "D"},
    {"ACAD_IMAGE_DICT", "73F"},
    {"ACAD_IMAGE_VARS", "742"},
    {"ACAD_LAYOUT", "1A"},
    {"ACAD_MATERIAL", "6A"},
    {"ACAD_MLEADERSTYLE", "12D"},
    {"ACAD_MLINESTYLE", "17"},
    {"ACAD_PLOTSETTINGS", "19"},
    {"ACAD_PLOTSTYLENAME", "E"},
    {"ACAD_SCALELIST", "10C"},
    {"ACAD_SECTIONVIEWSTYLE", "219"},
    {"ACAD_TABLESTYLE", "7E"},
    {"ACAD_VISUALSTYLE", "EF"},
    {"ACDB_RECOMPOSE_DATA", "C11"},
    {"AcDbVariableDictionary", "5E"},
    {"AcDsDecomposeData", "C17"},
};

// Scale list: dictionary key, name, paper units, drawing units.
struct TScale {
    // The key under which the scale dictionary lists the entry.
    const char* szKey;
    const char* szName;
    // fPaper:fDrawing is the ratio in szName; for example, "1:20" is 1 paper unit to 20 drawing
    // units.
    double fPaper;
    double fDrawing;
};

// The first entry, 1:1, is the one WriteDataObjects marks as default (290 = 1) and gives the
// handle 10D.
constexpr TScale kScales[] = {
    {"A0", "1:1", 1, 1},   {"A1", "1:2", 1, 2},     {"A2", "1:4", 1, 4},   {"A3", "1:5", 1, 5},   {"A4", "1:8", 1, 8},
    {"A5", "1:10", 1, 10}, {"A6", "1:16", 1, 16},   {"A7", "1:20", 1, 20}, {"A8", "1:30", 1, 30}, {"A9", "1:40", 1, 40},
    {"B0", "1:50", 1, 50}, {"B1", "1:100", 1, 100}, {"B2", "2:1", 2, 1},   {"B3", "4:1", 4, 1},   {"B4", "8:1", 8, 1},
    {"B5", "10:1", 10, 1}, {"B6", "100:1", 100, 1},
};
// 17 scales: the first uses 10D, and the other 16 use 0x1BE..0x1CD.
static_assert(std::size(kScales) == 17);

// The position i gives both the handle 0x400+i and the code 70 value i % 4.
constexpr const char* kVisualStyles[] = {
    "2dWireframe", "3D Hidden",    "3dWireframe", "Basic",     "Brighten",      "ColorChange",       "Conceptual",
    "Dim",         "EdgeColorOff", "Facepattern", "Flat",      "FlatWithEdges", "Gouraud",           "GouraudWithEdges",
    "JitterOff",   "Linepattern",  "OverhangOff", "Realistic", "Shaded",        "Shaded with edges", "Shades of Gray",
    "Sketchy",     "Thicken",      "X-Ray",
};
static_assert(std::size(kVisualStyles) == 24);

// Drawing variables kept in the variable dictionary: name and value.
constexpr TNamedHandle kDictVars[] = {
    {"CANNOSCALE", "1:1"},
    {"CMLEADERSTYLE", "Standard"},
    {"CTABLESTYLE", "Standard"},
    {"CVIEWDETAILSTYLE", "Metric50"},
    {"CVIEWSECTIONSTYLE", "Metric50"},
    {"DIMASSOC", "2"},
    {"HIDETEXT", "1"},
    {"LAYEREVAL", "0"},
    {"LAYERNOTIFY", "0"},
    {"LIGHTINGUNITS", "2"},
    {"MSLTSCALE", "1"},
    {"MSOLESCALE", "1.0"},
    {"OBSCUREDCOLOR", "257"},
    {"SORTENTS", "127"},
    {"XCLIPFRAME", "0"},
    {"PLQUIET", "0"},
};
// The 16 variables fill handles 0x420..0x42F and match the DICTIONARYVAR instance count of 16.
static_assert(std::size(kDictVars) == 16);

// ---------------------------------------------------------------------------------------------
// Pieces of the header block
// ---------------------------------------------------------------------------------------------

void WriteHeaderSection(TRecords& r, const TPoint3D& ptMin, const TPoint3D& ptMax, std::string_view sHandSeed, bool bFeet)
{
    r(0, "SECTION")(2, "HEADER");
    // Each variable is written as code 9 with its name, followed by its records: computed ones for
    // the extents and handle seed, imperial ones when bFeet is set, and the table string
    // otherwise.
    for (const auto& var : kHeaderVariables) {
        const std::string_view sName = var.szName;
        r(9, sName);
        if (sName == "$EXTMIN" || sName == "$EXTMAX") {
            const TPoint3D& pt = sName == "$EXTMIN" ? ptMin : ptMax;
            // The extents are written with three coordinates, x, y and z, as codes 10, 20 and 30.
            r.Fixed(10, pt.fX).Fixed(20, pt.fY).Fixed(30, pt.fZ);
        } else if (sName == "$HANDSEED") {
            // The seed is written as given. Readers allocate new handles from it, so it has to be
            // above every handle in the file, including the constant ones here up to C19.
            r(5, sHandSeed);
        } else if (bFeet && (sName == "$INSUNITS" || sName == "$MEASUREMENT")) {
            // Replaces the table values 70:6 and 70:1. Without bFeet, those metric values are
            // written instead.
            r.Int(70, sName == "$INSUNITS" ? 2 : 0); // feet; imperial
        } else {
            r.Pairs(var.szPairs);
        }
    }
    r(0, "ENDSEC");
}

void WriteClassesSection(TRecords& r)
{
    r(0, "SECTION")(2, "CLASSES");
    // One CLASS record per entry, in table order.
    for (const auto& c : kClasses) {
        r(0, "CLASS")(1, c.szRecord)(2, c.szClass)(3, c.szApp);
        r.Int(90, c.dFlags).Int(91, c.dInstances).Int(280, c.d280).Int(281, c.d281);
    }
    r(0, "ENDSEC");
}

// The opening of a symbol table: its owner is always 0, and code 70 is the entry count the caller
// passes, e.g. 3 line types or 2 text styles. Only the layer table passes an extension dictionary
// (1FF).
void TableHead(TRecords& r, std::string_view sName, std::string_view sHandle, int dCount, std::string_view sXDict = {})
{
    r(0, "TABLE")(2, sName)(5, sHandle);
    if (!sXDict.empty()) r(102, "{ACAD_XDICTIONARY")(360, sXDict)(102, "}");
    r(330, "0")(100, "AcDbSymbolTable").Int(70, dCount);
}

void WriteVPortTable(TRecords& r, const TPoint3D& ptMin, const TPoint3D& ptMax)
{
    // One viewport entry, "*Active", handle EA.
    TableHead(r, "VPORT", "8", 1);
    r.Head("VPORT", "EA", "8")(100, "AcDbSymbolTableRecord")(100, "AcDbViewportTableRecord")(2, "*Active");
    r.Pairs("70:0|10:0.0|20:0.0|11:1.0|21:1.0");
    // The view centre is the middle of the extents: x from 100 to 300 gives 200.
    r.Fixed(12, (ptMin.fX + ptMax.fX) / 2.0).Fixed(22, (ptMin.fY + ptMax.fY) / 2.0);
    r.Pairs("13:0.0|23:0.0|14:10.0|24:10.0|15:10.0|25:10.0|16:0.0|26:0.0|36:1.0|17:0.0|27:0.0|37:0.0");
    r.Pairs("40:410.763767187811|41:1.887694145758661|42:50.0|43:0.0|44:0.0|50:0.0|51:0.0");
    r.Pairs("71:0|72:1000|73:1|74:3|75:0|76:1|77:0|78:0|281:0|65:1");
    r.Pairs("110:0.0|120:0.0|130:0.0|111:1.0|121:0.0|131:0.0|112:0.0|122:1.0|132:0.0|79:0|146:0.0");
    r.Pairs("1001:ACAD_NAV_VCDISPLAY|1070:3");
    r(0, "ENDTAB");
}

void WriteLTypeTable(TRecords& r)
{
    // ByLayer is the current line type in $CELTYPE, ByBlock is used by the oblique arrowhead's
    // line, and every layer uses Continuous.
    TableHead(r, "LTYPE", "5", 3);
    const std::pair<const char*, const char*> types[] = {{"ByBlock", "14"}, {"ByLayer", "15"}, {"Continuous", "16"}};
    for (const auto& [szName, szHandle] : types) {
        r.Head("LTYPE", szHandle, "5")(100, "AcDbSymbolTableRecord")(100, "AcDbLinetypeTableRecord")(2, szName);
        // Only Continuous has a description; the other two have an empty code 3.
        r.Int(70, 0)(3, std::string_view(szName) == "Continuous" ? "Solid line" : "");
        // No dash pattern: zero elements and a pattern length of 0.
        r.Pairs("72:65|73:0|40:0.0");
    }
    r(0, "ENDTAB");
}

void WriteLayerTable(TRecords& r, bool bContourExtras)
{
    struct TLayer {
        const char* szName;
        const char* szHandle;
        int dColour;
        const char* szXDict;
        const char* szXData;
    };
    // Each row gives the name, handle, colour number, extension dictionary handle and
    // extended-data records.
    const TLayer layers[] = {
        {"0", "10", 7, "13C", ""},
        {"ORTOFOTO", "26D", 7, "", "1001:AcAecLayerStandard|1000:|1000:|1001:AcCmTransparency|1071:0"},
        {"CURVE DI LIVELLO", "26E", 7, "", "1001:AcAecLayerStandard|1000:|1000:"},
        {"Triangoli-3d", "26F", 1, "", ""},
        {"CURVE_LIVELLO_SECONDARIE", "270", 2, "", ""},
        {"CURVE_LIVELLO_DIRETTRICI", "271", 1, "", ""},
        {"PERIMETRO_ZONA", "275", 6, "", ""},
        // Only in a drawing with elevation labels and 2D contours (the last three).
        {"QUOTE_CURVE_LIVELLO", "276", 7, "", ""},
        {"CURVE_LIVELLO_SECONDARIE_2D", "278", 2, "", ""},
        {"CURVE_LIVELLO_DIRETTRICI_2D", "279", 1, "", ""},
    };
    // Without the contour extras, the last three rows are dropped: 10 rows become 7. The count
    // written by TableHead follows, so code 70 always equals the number of entries written.
    const std::size_t dCount = std::size(layers) - (bContourExtras ? 0 : 3);
    // The extension dictionary 1FF of the layer table is written in WriteClosingBlock, together
    // with its ACAD_LAYERSTATES entry 200.
    TableHead(r, "LAYER", "2", static_cast<int>(dCount), "1FF");
    for (const auto& l : std::span(layers).first(dCount)) {
        // Only layer "0" has an extension dictionary (13C), which WriteClosingBlock writes as
        // well.
        r.Head("LAYER", l.szHandle, "2", l.szXDict)(100, "AcDbSymbolTableRecord")(100, "AcDbLayerTableRecord");
        // Every layer uses the Continuous line type and lineweight -3, and its plot style handle F
        // points at the placeholder that WriteClosingBlock writes.
        r(2, l.szName).Int(70, 0).Int(62, l.dColour)(6, "Continuous").Int(370, -3)(390, "F");
        r.Pairs(l.szXData);
    }
    r(0, "ENDTAB");
}

void WriteStyleTable(TRecords& r)
{
    TableHead(r, "STYLE", "3", 2);
    const std::pair<const char*, const char*> styles[] = {{"Standard", "11"}, {"Annotative", "132"}};
    for (const auto& [szName, szHandle] : styles) {
        r.Head("STYLE", szHandle, "3")(100, "AcDbSymbolTableRecord")(100, "AcDbTextStyleTableRecord")(2, szName);
        // Both styles share the same records: font file arial.ttf, no fixed height (40 = 0.0) and
        // a last height of 2.5.
        r.Pairs("70:0|40:0.0|41:1.0|50:0.0|71:0|42:2.5|3:arial.ttf|4:");
    }
    r(0, "ENDTAB");
}

void WriteAppIdTable(TRecords& r)
{
    // The count comes from the array itself, so it follows any change to kAppIds.
    TableHead(r, "APPID", "9", static_cast<int>(std::size(kAppIds)));
    for (const auto& app : kAppIds) {
        r.Head("APPID", app.szHandle, "9")(100, "AcDbSymbolTableRecord")(100, "AcDbRegAppTableRecord");
        r(2, app.szName).Int(70, 0);
    }
    r(0, "ENDTAB");
}

void WriteDimStyleTable(TRecords& r)
{
    // Written by hand instead of through TableHead, because the subclass marker AcDbDimStyleTable
    // has to come after the count.
    r(0, "TABLE")(2, "DIMSTYLE")(5, "A")(330, "0")(100, "AcDbSymbolTable").Int(70, 3)(100, "AcDbDimStyleTable");
    // Metric (ISO) dimensioning: 2.5 text and arrows, "," as decimal separator.
    const std::pair<const char*, const char*> styles[] = {{"Standard", "1B0"}, {"Annotative", "137"}, {"ISO-25", "27"}};
    for (const auto& [szName, szHandle] : styles) {
        // DIMSTYLE entries give their handle with code 105.
        r.Head("DIMSTYLE", szHandle, "A", {}, false, 105)(100, "AcDbSymbolTableRecord");
        r(100, "AcDbDimStyleTableRecord")(2, szName).Int(70, 0);
        r.Pairs("41:2.5|42:0.625|43:3.75|44:1.25|73:0|74:0|77:1|78:8|140:2.5|141:2.5|143:0.0393700787401575");
        // 340:11 names the Standard text style, handle 11, as the dimension text style.
        r.Pairs("147:0.625|171:3|172:1|271:2|272:2|274:3|278:44|283:0|284:8|340:11");
    }
    r(0, "ENDTAB");
}

void WriteBlockRecordTable(TRecords& r)
{
    // Four records, matching the rows below.
    TableHead(r, "BLOCK_RECORD", "1", 4);
    struct TBlockRecord {
        const char* szName;
        const char* szHandle;
        const char* szLayout;
        const char* szXDict;
    };
    // Each record names its layout with code 340: model space 22, and the paper spaces D3 and D7,
    // all written by WriteLayout. _Oblique has no layout (0). Only model space has an extension
    // dictionary (1CE).
    const TBlockRecord records[] = {
        {"*Model_Space", "1F", "22", "1CE"},
        {"*Paper_Space", "D2", "D3", ""},
        {"*Paper_Space0", "D6", "D7", ""},
        {"_Oblique", "269", "0", ""},
    };
    for (const auto& b : records) {
        r.Head("BLOCK_RECORD", b.szHandle, "1", b.szXDict)(100, "AcDbSymbolTableRecord");
        r(100, "AcDbBlockTableRecord")(2, b.szName)(340, b.szLayout).Int(70, 0).Int(280, 1).Int(281, 0);
    }
    r(0, "ENDTAB");
}

void WriteTablesSection(TRecords& r, const TPoint3D& ptMin, const TPoint3D& ptMax, bool bContourExtras)
{
    r(0, "SECTION")(2, "TABLES");
    // The tables are written in the order VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE
    // and BLOCK_RECORD.
    WriteVPortTable(r, ptMin, ptMax);
    WriteLTypeTable(r);
    WriteLayerTable(r, bContourExtras);
    WriteStyleTable(r);
    // VIEW and UCS are written as empty tables with a count of 0.
    TableHead(r, "VIEW", "6", 0);
    r(0, "ENDTAB");
    TableHead(r, "UCS", "7", 0);
    r(0, "ENDTAB");
    WriteAppIdTable(r);
    WriteDimStyleTable(r);
    WriteBlockRecordTable(r);
    r(0, "ENDSEC");
}

// sBegin and sEnd are the handles of the BLOCK and ENDBLK records, and sRecord is the owning
// BLOCK_RECORD. Paper-space blocks carry 67 = 1 on both records.
void WriteBlock(TRecords& r, std::string_view sName, std::string_view sBegin, std::string_view sEnd, std::string_view sRecord,
                bool bPaperSpace)
{
    r.Head("BLOCK", sBegin, sRecord)(100, "AcDbEntity");
    if (bPaperSpace) r.Int(67, 1);
    // The base point is the origin, and the block name is repeated with code 3.
    r(8, "0")(100, "AcDbBlockBegin")(2, sName).Int(70, 0).Xyz(10, "0.0", "0.0", "0.0")(3, sName)(1, "");
    r.Head("ENDBLK", sEnd, sRecord)(100, "AcDbEntity");
    if (bPaperSpace) r.Int(67, 1);
    r(8, "0")(100, "AcDbBlockEnd");
}

void WriteBlocksSection(TRecords& r)
{
    r(0, "SECTION")(2, "BLOCKS");
    // Each block's owner is its BLOCK_RECORD: 20/21 belong to 1F, D4/D5 to D2, and D8/D9 to D6.
    WriteBlock(r, "*Model_Space", "20", "21", "1F", false);
    WriteBlock(r, "*Paper_Space", "D4", "D5", "D2", true);
    WriteBlock(r, "*Paper_Space0", "D8", "D9", "D6", true);
    // The oblique arrowhead: one short diagonal stroke.
    r.Head("BLOCK", "26A", "269")(100, "AcDbEntity")(8, "0").Int(62, 1).Int(370, 35)(100, "AcDbBlockBegin");
    r(2, "_Oblique").Int(70, 0).Xyz(10, "0.0", "0.0", "0.0")(3, "_Oblique")(1, "");
    // Line type ByBlock and colour 0 (ByBlock) make the stroke take the properties of whatever
    // inserts the block.
    r.Head("LINE", "26B", "269")(100, "AcDbEntity")(8, "0")(6, "ByBlock").Int(62, 0).Int(370, -2)(100, "AcDbLine");
    // A diagonal across the unit square centred on the origin, from (-0.5, -0.5) to (0.5, 0.5).
    r.Xyz(10, "-0.5", "-0.5", "0.0").Xyz(11, "0.5", "0.5", "0.0");
    r.Head("ENDBLK", "26C", "269")(100, "AcDbEntity")(8, "0")(100, "AcDbBlockEnd");
    r(0, "ENDSEC");
}

// ---------------------------------------------------------------------------------------------
// Pieces of the closing block
// ---------------------------------------------------------------------------------------------

void Dictionary(TRecords& r, std::string_view sHandle, std::string_view sOwner,
                std::initializer_list<std::pair<std::string_view, std::string_view>> entries, int dEntryCode = 350,
                bool bHardOwner = false)
{
    // Any owner other than "0" is also listed as a reactor.
    r.Head("DICTIONARY", sHandle, sOwner, {}, sOwner != "0")(100, "AcDbDictionary");
    // 280 = 1 is written only on request; the image dictionary 73F asks for it.
    if (bHardOwner) r.Int(280, 1);
    r.Int(281, 1);
    // Each entry is its name with code 3, then its handle with dEntryCode: 350 by default, and 360
    // for the ACAD_LAYERSTATES entry of 1FF.
    for (const auto& [sName, sEntry] : entries) r(3, sName)(dEntryCode, sEntry);
}

void DictionaryOf(TRecords& r, std::string_view sHandle, std::string_view sOwner,
                  const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The same layout as Dictionary, for entry lists built at run time: always a reactor to the
    // owner, always code 350, and never 280.
    r.Head("DICTIONARY", sHandle, sOwner, {}, true)(100, "AcDbDictionary").Int(281, 1);
    for (const auto& [sName, sEntry] : entries) r(3, sName)(350, sEntry);
}

// A per-object extension dictionary with its one round-trip record.
struct TExtDictAllocator {
    // Take hands out 0x440, 0x441, … in call order, so the order of the calls in WriteStyleObjects
    // decides which object gets which dictionary.
    int dNext = 0;
    std::string Take() { return Hex(kExtDictBase + dNext++); }
};

void ExtensionDictionary(TRecords& r, std::string_view sDict, std::string_view sOwner)
{
    // The slot is recovered by reading the handle back as hexadecimal. For example, dictionary
    // 0x443 gives 3, which selects record 0x463.
    const std::int64_t dIndex = std::stoll(std::string(sDict), nullptr, 16) - kExtDictBase;
    const std::string sRecord = Hex(kRoundTripBase + dIndex);
    // Each extension dictionary has a single entry, ACAD_XREC_ROUNDTRIP, whose record follows
    // right away and names this dictionary as its owner.
    r.Head("DICTIONARY", sDict, sOwner, {}, true)(100, "AcDbDictionary").Int(280, 1).Int(281, 1);
    r(3, "ACAD_XREC_ROUNDTRIP")(360, sRecord);
    r.Head("XRECORD", sRecord, sDict, {}, true)(100, "AcDbXrecord").Int(280, 1)(1, "ROUNDTRIP").Int(70, 0);
}

void WriteLayout(TRecords& r, std::string_view sHandle, std::string_view sName, int dFlags, int dTab, std::string_view sRecord)
{
    // Every layout is owned by the layouts dictionary 1A and lists it as a reactor.
    r.Head("LAYOUT", sHandle, "1A", {}, true)(100, "AcDbPlotSettings")(1, "")(2, "none_device");
    r.Pairs("4:ISO_A3_(420.00_x_297.00_MM)|6:|40:7.5|41:20.0|42:7.5|43:20.0|44:420.0|45:297.0|46:0.0|47:0.0");
    r.Pairs("48:0.0|49:0.0|140:0.0|141:0.0|142:1.0|143:1.0");
    // The plot-settings flags: 1712 for the model layout (dFlags 1), 688 for the paper layouts.
    r.Int(70, dFlags == 1 ? 1712 : 688);
    r.Pairs("72:1|73:0|74:5|7:|75:16|147:1.0|76:0|77:2|78:300|148:0.0|149:0.0");
    // Tab order: Model 0, Layout1 1, Layout2 2.
    r(100, "AcDbLayout")(1, sName).Int(70, dFlags).Int(71, dTab);
    r.Pairs("10:0.0|20:0.0|11:420.0|21:297.0|12:0.0|22:0.0|32:0.0|14:0.0|24:0.0|34:0.0|15:0.0|25:0.0|35:0.0");
    r.Pairs("146:0.0|13:0.0|23:0.0|33:0.0|16:1.0|26:0.0|36:0.0|17:0.0|27:1.0|37:0.0|76:0");
    // The layout names its block record, the reverse of that record's code 340.
    r(330, sRecord);
}

void WriteImageObjects(TDXFWriter& w, TRecords& r, const TImageSize& imgSize, const std::string& sRelFileName,
                       const TPoint2D& pixelSize)
{
    // There is an image only when a file name is given.
    const bool bImage = !sRelFileName.empty();
    if (bImage) {
        // The root dictionary always lists 73F, so it is written even without an image. Only with
        // an image does it hold the entry ORTOFOTO, which points to 740.
        Dictionary(r, "73F", "C", {{"ORTOFOTO", "740"}}, 350, true);
    } else {
        Dictionary(r, "73F", "C", {}, 350, true);
    }
    // Raster units: metres (3), like the drawing's.
    r.Head("RASTERVARIABLES", "742", "C", {}, true)(100, "AcDbRasterVariables");
    r.Int(90, 0).Int(70, 1).Int(71, 1).Int(72, 3);
    if (!bImage) return;
    // The image definition's reactors: its dictionary, 277 (kept from the drawing this
    // layout follows; no object carries that handle) and the image entity's reactor.
    r(0, "IMAGEDEF")(5, "740")(102, "{ACAD_REACTORS")(330, "73F")(330, "277")(330, "744")(102, "}")(330, "73F");
    r(100, "AcDbRasterImageDef").Int(90, 0);
    // The file name is written as code 1 text through the writer itself, not through the record
    // helper.
    w.WriteGroupText(1, sRelFileName);
    // The size is written as a whole number with ".0" appended, so a 4000 by 3000 image gives
    // "4000.0" and "3000.0".
    r(10, std::to_string(imgSize.dWidth) + ".0")(20, std::to_string(imgSize.dHeight) + ".0");
    // The pixel size is written with seven decimals.
    r.Fixed(11, pixelSize.fX).Fixed(21, pixelSize.fY).Int(280, 1).Int(281, 0);
    r.Head("IMAGEDEF_REACTOR", "744", "743")(100, "AcDbRasterImageDefReactor").Int(90, 2)(330, "743");
}

void WriteStyleObjects(TRecords& r, TExtDictAllocator& xdicts)
{
    // Materials.
    Dictionary(r, "6A", "C", {{"ByBlock", "ED"}, {"ByLayer", "EC"}, {"Global", "EE"}});
    // The same names and handles as the dictionary above, in the same order; the two lists must
    // change together.
    const std::pair<const char*, const char*> materials[] = {{"ByBlock", "ED"}, {"ByLayer", "EC"}, {"Global", "EE"}};
    for (const auto& [szName, szHandle] : materials) {
        const std::string sXDict = xdicts.Take();
        r.Head("MATERIAL", szHandle, "6A", sXDict, true)(100, "AcDbMaterial")(1, szName);
        r.Pairs("72:1|94:63");
        // Each object is followed at once by its extension dictionary and that dictionary's
        // round-trip record.
        ExtensionDictionary(r, sXDict, szHandle);
    }
    // Multileader styles.
    Dictionary(r, "12D", "C", {{"Annotative", "13B"}, {"Standard", "12E"}});
    const std::pair<const char*, const char*> leaders[] = {{"Annotative", "13B"}, {"Standard", "12E"}};
    for (const auto& [szName, szHandle] : leaders) {
        const std::string sXDict = xdicts.Take();
        r.Head("MLEADERSTYLE", szHandle, "12D", sXDict, true)(100, "AcDbMLeaderStyle");
        r.Pairs("179:2|170:2|171:1|172:0|90:2|40:0.0|41:0.0|173:1|91:-1056964608|341:14|92:-2|290:1|42:2.0");
        r.Pairs("291:1|43:8.0");
        // The style name goes between the two runs of pairs, at this position among the records.
        r(3, szName);
        r.Pairs("44:4.0|300:|342:11|174:1|178:1|175:1|176:0|93:-1056964608|45:4.0|292:0|297:0|46:4.0");
        r.Pairs("94:-1056964608|47:1.0|49:1.0|140:1.0|294:1|141:0.0|177:0|142:1.0|295:0|296:0|143:3.75");
        r.Int(271, 0).Int(272, 9).Int(273, 9);
        ExtensionDictionary(r, sXDict, szHandle);
    }
    // Multiline style.
    Dictionary(r, "17", "C", {{"Standard", "18"}});
    r.Head("MLINESTYLE", "18", "17", {}, true)(100, "AcDbMlineStyle")(2, "Standard");
    // Two elements, at offsets 0.5 and -0.5, both ByLayer.
    r.Pairs("70:0|3:|62:256|51:90.0|52:90.0|71:2|49:0.5|62:256|6:BYLAYER|49:-0.5|62:256|6:BYLAYER");
    // Section and detail view styles.
    Dictionary(r, "219", "C", {{"Metric50", "21A"}});
    {
        // The section and detail view styles each take one extension dictionary, after the two
        // multileader styles.
        const std::string sXDict = xdicts.Take();
        r.Head("ACDBSECTIONVIEWSTYLE", "21A", "219", sXDict, true)(100, "AcDbModelDocViewStyle");
        r.Pairs("70:0|3:Metric50|290:0|100:AcDbSectionViewStyle|70:0|71:1|90:102|62:256|340:11|40:5.0");
        ExtensionDictionary(r, sXDict, "21A");
    }
    Dictionary(r, "21B", "C", {{"Metric50", "21C"}});
    {
        const std::string sXDict = xdicts.Take();
        r.Head("ACDBDETAILVIEWSTYLE", "21C", "21B", sXDict, true)(100, "AcDbModelDocViewStyle");
        r.Pairs("70:0|3:Metric50|290:0|100:AcDbDetailViewStyle|70:0|71:1|90:0|62:256|340:11|40:5.0");
        ExtensionDictionary(r, sXDict, "21C");
    }
    // Table style and its cell style map.
    Dictionary(r, "7E", "C", {{"Standard", "7F"}});
    r.Head("TABLESTYLE", "7F", "7E", {}, true)(100, "AcDbTableStyle");
    r.Pairs("280:0|3:Standard|70:0|71:0|40:1.5|41:1.5|280:0|281:0|7:Standard|140:4.5|170:2|62:0|63:7|283:0");
    r.Pairs("90:512|91:0|1:|274:-2|284:1|64:0|275:-2|285:1|65:0|276:-2|286:1|66:0|277:-2|287:1|67:0");
    r.Pairs("278:-2|288:1|68:0|279:-2|289:1|69:0");
    // Points to the cell style map written next, which names 7F as its owner.
    r(360, "C10");
    r.Head("CELLSTYLEMAP", "C10", "7F", {}, true)(100, "AcDbCellStyleMap").Int(90, 0);
    // Visual styles.
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < std::size(kVisualStyles); ++i) {
        // The dictionary entries are built first because DictionaryOf needs the whole list before
        // any style object is written.
        entries.emplace_back(kVisualStyles[i], Hex(kVisualStyleBase + static_cast<std::int64_t>(i)));
    }
    DictionaryOf(r, "EF", "C", entries);
    for (std::size_t i = 0; i < std::size(kVisualStyles); ++i) {
        // The handle is computed again from the same index, so a dictionary entry and its object
        // always agree.
        const std::string sHandle = Hex(kVisualStyleBase + static_cast<std::int64_t>(i));
        const std::string sXDict = xdicts.Take();
        r.Head("VISUALSTYLE", sHandle, "EF", sXDict, true)(100, "AcDbVisualStyle")(2, kVisualStyles[i]);
        // Code 70 cycles 0, 1, 2, 3 by position: "ColorChange" at index 5 gets 1.
        r.Int(70, static_cast<std::int64_t>(i % 4)).Pairs("71:1|72:2|73:1|90:0|40:-0.6|91:4|64:7|65:257|75:1");
        r.Pairs("175:1|42:1.0|92:0|66:257|43:1.0|76:1|77:6|78:2|67:7|79:5|170:0|171:0|290:0|174:0|93:1");
        r.Pairs("44:0.0|173:0|291:0|45:0.0|1001:ACAD|1070:0");
        ExtensionDictionary(r, sXDict, sHandle);
    }
}

void WriteDataObjects(TRecords& r)
{
    // Scale list.
    std::vector<std::pair<std::string, std::string>> scales;
    for (std::size_t i = 0; i < std::size(kScales); ++i) {
        // After the first scale, the handles run from 0x1BE. One more scale would take 0x1CE, the
        // extension dictionary of model space.
        scales.emplace_back(kScales[i].szKey, i == 0 ? "10D" : Hex(0x1BE + static_cast<std::int64_t>(i) - 1));
    }
    DictionaryOf(r, "10C", "C", scales);
    for (std::size_t i = 0; i < std::size(kScales); ++i) {
        r.Head("SCALE", scales[i].second, "10C", {}, true)(100, "AcDbScale").Int(70, 0)(300, kScales[i].szName);
        // Only the first scale, 1:1, is marked with 290 = 1.
        r.Fixed(140, kScales[i].fPaper).Fixed(141, kScales[i].fDrawing).Int(290, i == 0 ? 1 : 0);
    }
    // Drawing variables.
    std::vector<std::pair<std::string, std::string>> vars;
    for (std::size_t i = 0; i < std::size(kDictVars); ++i) {
        // Each variable's handle is 0x420+i.
        vars.emplace_back(kDictVars[i].szName, Hex(kDictVarBase + static_cast<std::int64_t>(i)));
    }
    DictionaryOf(r, "5E", "C", vars);
    for (std::size_t i = 0; i < std::size(kDictVars); ++i) {
        r.Head("DICTIONARYVAR", vars[i].second, "5E", {}, true)(100, "DictionaryVariables").Int(280, 0);
        // The value is the text from kDictVars. For example, "Metric50" matches the names of the
        // section and detail view styles.
        r(1, kDictVars[i].szHandle);
    }
    // The data store: a records and a schemas dictionary.
    Dictionary(r, "C17", "C", {{"ACDSRECORDS", "C19"}, {"ACDSSCHEMAS", "C18"}});
    std::vector<std::pair<std::string, std::string>> schemas;
    // Five schema records: DataSchema1..5 with handles 0xC12..0xC16.
    for (int i = 0; i < 5; ++i) schemas.emplace_back("DataSchema" + std::to_string(i + 1), Hex(kSchemaBase + i));
    DictionaryOf(r, "C18", "C17", schemas);
    for (const auto& [sName, sHandle] : schemas) {
        r.Head("XRECORD", sHandle, "C18", {}, true)(100, "AcDbXrecord").Int(280, 1)(1, sName).Int(90, 0);
    }
    std::vector<std::pair<std::string, std::string>> records;
    // Six data records: DataRecord1..6 with handles 0x480..0x485.
    for (int i = 0; i < 6; ++i) records.emplace_back("DataRecord" + std::to_string(i + 1), Hex(kDataRecordBase + i));
    DictionaryOf(r, "C19", "C17", records);
    for (const auto& [sName, sHandle] : records) {
        r.Head("XRECORD", sHandle, "C19", {}, true)(100, "AcDbXrecord").Int(280, 1)(1, sName).Int(90, 0);
    }
}

} // namespace

void TDXFDrawingBlocks::WriteHeaderBlock(TDXFWriter& w, const TPoint3D& ptMin, const TPoint3D& ptMax, std::string_view sHandSeed,
                                         bool bFeet, bool bContourExtras)
{
    // One record writer serves all four sections, so the records reach the writer in call order.
    TRecords r(w);
    WriteHeaderSection(r, ptMin, ptMax, sHandSeed, bFeet);
    WriteClassesSection(r);
    WriteTablesSection(r, ptMin, ptMax, bContourExtras);
    WriteBlocksSection(r);
    // The ENTITIES section is opened but not closed here.
    r(0, "SECTION")(2, "ENTITIES");
}

void TDXFDrawingBlocks::WriteClosingBlock(TDXFWriter& w, const TImageSize& imgSize, const std::string& sRelFileName,
                                          const TPoint2D& pixelSize)
{
    TRecords r(w);
    // A new allocator on each call restarts the extension dictionaries at 0x440 for every drawing.
    TExtDictAllocator xdicts;
    // Starts the OBJECTS section directly; no ENDSEC for ENTITIES is written here.
    r(0, "SECTION")(2, "OBJECTS");
    // The root dictionary comes first: readers take the first dictionary as the root.
    r.Head("DICTIONARY", "C", "0")(100, "AcDbDictionary").Int(280, 1).Int(281, 1);
    // The root entries, all pointing to objects written below.
    for (const auto& e : kRootEntries) r(3, e.szName)(350, e.szHandle);

    // Empty records for the two root entries 216 and C11.
    r.Head("XRECORD", "216", "C", {}, true)(100, "AcDbXrecord").Int(280, 1).Int(90, 0);
    r.Head("XRECORD", "C11", "C", {}, true)(100, "AcDbXrecord").Int(280, 1).Int(90, 0);
    // Extension dictionaries of the layer table, of layer "0" and of the model space.
    Dictionary(r, "1FF", "2", {{"ACAD_LAYERSTATES", "200"}}, 360);
    Dictionary(r, "200", "1FF", {});
    Dictionary(r, "13C", "10", {});
    Dictionary(r, "1CE", "1F", {});
    // Groups, plot settings, colours.
    Dictionary(r, "D", "C", {});
    Dictionary(r, "19", "C", {});
    Dictionary(r, "6B", "C", {});
    // Layouts.
    Dictionary(r, "1A", "C", {{"Layout1", "D3"}, {"Layout2", "D7"}, {"Model", "22"}});
    WriteLayout(r, "D3", "Layout1", 0, 1, "D2");
    WriteLayout(r, "D7", "Layout2", 0, 2, "D6");
    WriteLayout(r, "22", "Model", 1, 0, "1F");
    // Plot style names with their default placeholder.
    r.Head("ACDBDICTIONARYWDFLT", "E", "C", {}, true)(100, "AcDbDictionary").Int(281, 1)(3, "Normal")(350, "F");
    r(100, "AcDbDictionaryWithDefault")(340, "F");
    r.Head("ACDBPLACEHOLDER", "F", "E", {}, true);

    // The image objects, style objects and data objects follow in this order.
    WriteImageObjects(w, r, imgSize, sRelFileName, pixelSize);
    WriteStyleObjects(r, xdicts);
    WriteDataObjects(r);
    // Closes OBJECTS and ends the file.
    r(0, "ENDSEC")(0, "EOF");
}

} // namespace varnolt
