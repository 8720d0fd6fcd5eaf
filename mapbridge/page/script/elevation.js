/*
 * Map page: elevation of one point, and elevations along the flight path. E_Result is 0 while
 * a request is pending; its answer sets the final value, so the host's wait always ends.
 */
var elevator = null;
var flightPath = null;
var FlyPath3DCoords = [];

var FLIGHT_PATH_STYLE = { strokeColor: '#FF0000', strokeOpacity: 1.0, strokeWeight: 2, geodesic: true };
var ALONG_PATH_SAMPLES = 512;
// Each request gets a number; an answer that arrives after a newer request was made (the host
// stopped waiting for it) is dropped, so it cannot overwrite the newer request's result.
var elevationRequest = 0;

function createFlightPath(map) {
  flightPath = new google.maps.Polyline(FLIGHT_PATH_STYLE);
  flightPath.setMap(map);
}

// E_Result: 1 found, 2 the service answered without a result, 3 service error.
function getElevation(lat, lng) {
  setField('E_Result', 0);
  setField('Elevation', 0);
  var request = ++elevationRequest;
  elevator.getElevationForLocations({ locations: [new google.maps.LatLng(lat, lng)] }, function (results, status) {
    if (request !== elevationRequest) return;
    if (status === google.maps.ElevationStatus.OK) {
      if (results[0]) {
        setField('Elevation', results[0].elevation);
        setField('E_Result', 1);
      } else {
        setField('Elevation', 0);
        setField('E_Result', 2);
      }
    } else {
      setField('Elevation', 0);
      setField('E_Result', 3);
    }
  });
}

function addFlightPathLatLng(Lat, Long, elev) {
  flightPath.getPath().push(new google.maps.LatLng(Lat, Long));
}

function deleteFlightPathAllVertex() {
  flightPath.setMap(null);
  flightPath = new google.maps.Polyline(FLIGHT_PATH_STYLE);
  flightPath.setMap(map);
  if (markersStart !== null) markersStart.setMap(null);
  markersStart = null;
  if (markersEnd !== null) markersEnd.setMap(null);
  markersEnd = null;
}

function ExtractTerrainAware() {
  FlyPath3DCoords = [];
  setField('E_Result', 0);
  var request = ++elevationRequest;
  elevator.getElevationAlongPath({ path: flightPath.getPath().getArray(), samples: ALONG_PATH_SAMPLES }, function (elevations, status) {
    if (request === elevationRequest) StoreElevation(elevations, status);
  });
}

// Stores the samples in order; a failed request stores none and answers 3, so that the
// host's wait ends either way.
function StoreElevation(elevations, status) {
  var list = elevations || [];
  for (var i = 0; i < list.length; i++) {
    FlyPath3DCoords.push(list[i].location.lat(), list[i].location.lng(), list[i].elevation);
  }
  setField('E_Result', status === google.maps.ElevationStatus.OK ? 1 : 3);
}

function FreeTerrainAware() {
  FlyPath3DCoords = [];
}

function getTerrainAwareCount() {
  setField('VertexCount', Math.floor(FlyPath3DCoords.length / 3));
}

function getTerrainAwareVertex(idx) {
  if (idx >= 0 && idx < Math.floor(FlyPath3DCoords.length / 3)) {
    setField('LatValue', FlyPath3DCoords[3 * idx]);
    setField('LngValue', FlyPath3DCoords[3 * idx + 1]);
    setField('EleValue', FlyPath3DCoords[3 * idx + 2]);
  } else {
    setField('LatValue', 0);
    setField('LngValue', 0);
    setField('EleValue', 0);
  }
}
