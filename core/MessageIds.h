#pragma once

/// The numbers of the message table (core/MessageTable.cpp), named after what the text says.
/// Code, tests and prompts use these names; the numbers themselves are part of the translation
/// files and of what a scripted prompt records, so they never change.
namespace varnolt::msg {

// Options: unit system and UTM hemisphere.
inline constexpr int kUnitsMetric = 1200;
inline constexpr int kUnitsImperial = 1201;
inline constexpr int kHemisphereNorth = 1210;
inline constexpr int kHemisphereSouth = 1211;

// Questions and refusals of the project commands.
inline constexpr int kAskResetSurvey = 2005;
inline constexpr int kAskOpenWithoutSaving = 2007;
inline constexpr int kZoneNotValid = 2008;
inline constexpr int kAskSaveBeforeExit = 2011;

// Progress captions and texts.
inline constexpr int kWaitLoading = 2200;
inline constexpr int kLoading = 2202;
inline constexpr int kSaveProject = 2203;
inline constexpr int kLoadProject = 2204;
inline constexpr int kLoadSRTM3 = 2210;
inline constexpr int kAskTileCount = 2211; ///< "%d" blocks
inline constexpr int kBuildingModel = 2220;
inline constexpr int kVertices = 2221;
inline constexpr int kCreateEdges = 2224;
inline constexpr int kCalculateNormals = 2225;
inline constexpr int kBuildingContours = 2226;
inline constexpr int kAskModelPoints = 2212; ///< "%d" points of a raster model
inline constexpr int kLoadTerrain = 2213;
inline constexpr int kPartlyCovered = 2214; ///< "%s" share of the zone with data
inline constexpr int kOpenSea = 2215;       ///< "%s" share of the zone at open sea (no tiles)
inline constexpr int kReportOpenSea = 2216; ///< "%s" share of the model at open sea, in the report's coverage line
inline constexpr int kDownloadImage = 2350;

// The survey report.
inline constexpr int kReportBoundingBox = 2400;
inline constexpr int kReportWidth = 2401;
inline constexpr int kReportHeight = 2402;
inline constexpr int kReportNotDefined = 2403;
inline constexpr int kReportGeographicInfo = 2404;
inline constexpr int kReportPointsAcquired = 2405;
inline constexpr int kReportElevationMin = 2406;
inline constexpr int kReportElevationMax = 2407;
inline constexpr int kReportElevationDelta = 2408;
inline constexpr int kReportNotYetAcquired = 2409;
inline constexpr int kReportContoursProcessed = 2410;
inline constexpr int kReportImage = 2412;
inline constexpr int kReportSurveyInfo = 2413;
inline constexpr int kReportPlanarArea = 2414;
inline constexpr int kReportPerimeter = 2415;
inline constexpr int kReportCentre = 2416;
inline constexpr int kReportLatitude = 2417;
inline constexpr int kReportLongitude = 2418;
// Report: profiles, earthworks and slopes.
inline constexpr int kReportEarthworks = 3000;
inline constexpr int kReportReference = 3001;
inline constexpr int kReportCut = 3002;
inline constexpr int kReportFill = 3003;
inline constexpr int kReportNet = 3004;
inline constexpr int kReportCutArea = 3005;
inline constexpr int kReportFillArea = 3006;
inline constexpr int kReportBalanceHeight = 3007;
inline constexpr int kReportPlaneHorizontal = 3008;
inline constexpr int kReportPlaneThreePoints = 3009;
inline constexpr int kReportPlaneBestFit = 3010;
inline constexpr int kReportGradeEast = 3011;
inline constexpr int kReportGradeNorth = 3012;
inline constexpr int kReportSlopes = 3013;
inline constexpr int kReportMeanSlope = 3014;
inline constexpr int kReportSteepestTriangle = 3015;
inline constexpr int kReportAreaPerClass = 3016;
inline constexpr int kReportAreaPerAspect = 3017;
inline constexpr int kReportFlat = 3018;
inline constexpr int kReportProfiles = 3019;
inline constexpr int kReportProfileGap = 3020;
inline constexpr int kReportLength2D = 3021;
inline constexpr int kReportLength3D = 3022;
inline constexpr int kReportAscent = 3023;
inline constexpr int kReportDescent = 3024;
inline constexpr int kReportSteepestGrade = 3025;

// Cut and fill against a plane through three picked points; profile lines drawn on the map.
inline constexpr int kPickOutsideModel = 3030;
inline constexpr int kPlanePointsInLine = 3031;
inline constexpr int kPickThreePointsFirst = 3032;
inline constexpr int kMapLineRefused = 3033; ///< "%s" why

// Questions before replacing or deleting survey data, and refusals of the survey commands.
inline constexpr int kAskDeleteModel = 2500;
inline constexpr int kAskDeleteImage = 2501;
inline constexpr int kAskDeleteZone = 2502;
inline constexpr int kAskReplaceModel = 2503;
inline constexpr int kAskReplaceImage = 2504;
inline constexpr int kModelNeededForContours = 2505;
inline constexpr int kImageNeeded = 2506;
inline constexpr int kKeyNeeded = 2507;
inline constexpr int kKeyChangedRestart = 2508;
inline constexpr int kInvalidFileFormat = 2509;
inline constexpr int kAskAbortImages = 2510;
inline constexpr int kReportImageCredit = 2900;
inline constexpr int kTileCacheNotCleared = 2940; ///< "%s" why
inline constexpr int kAskAbortModel = 2511;

// Files and inputs that are checked before any work.
inline constexpr int kAskReplaceReadOnly = 2520; ///< "%s" file
inline constexpr int kAskOpenDamaged = 2521;     ///< "%s" file
inline constexpr int kLoadRemarks = 2525;        ///< "%s" the remarks, one a line
inline constexpr int kZoneWithoutArea = 2526;
inline constexpr int kZoneEdgesCross = 2527; ///< edge, edge, latitude, longitude

// The elevation service's model.
inline constexpr int kAskElevationCalls = 2610; ///< "%d" calls
inline constexpr int kElevationModelCaption = 2611;

// The About box.
inline constexpr int kVersionLine = 2713; ///< "%s" version, "%s" release date

} // namespace varnolt::msg
