/*
 * Map page: drawings of the flight-planning functions: triangle edges, grey paths, photo
 * markers and the photo path.
 */
var disableFlightPath = [];
var markersArrayPhotos = [];
var photosPath = null;

// Draws the segment through the first two points; the third point is not used.
function addTriangleLatLng(Lt1, Lg1, Lt2, Lg2, Lt3, Lg3) {
  var edge = new google.maps.Polygon({
    paths: [new google.maps.LatLng(Lt1, Lg1), new google.maps.LatLng(Lt2, Lg2)],
    strokeColor: '#c0c0c0', strokeOpacity: 1.0, strokeWeight: 1, geodesic: true,
    editable: false, draggable: false
  });
  edge.setMap(map);
}

function newDisableFlightPath() {
  var path = new google.maps.Polyline({ strokeColor: '#808080', strokeOpacity: 1.0, strokeWeight: 2, geodesic: true });
  path.setMap(map);
  disableFlightPath.push(path);
}

function addDisableFlightPathLatLng(Lat, Long) {
  if (disableFlightPath.length === 0) return;
  disableFlightPath[disableFlightPath.length - 1].getPath().push(new google.maps.LatLng(Lat, Long));
}

function deleteAllDisableFlightPath() {
  for (var i = 0; i < disableFlightPath.length; i++) disableFlightPath[i].setMap(null);
}

function AddMarkerPhoto(Lat, Long, Msg) {
  markersArrayPhotos.push(new google.maps.Marker({
    position: new google.maps.LatLng(Lat, Long), map: map,
    icon: { url: ICON_PHOTO, anchor: new google.maps.Point(8, 8) }, title: Msg
  }));
}

function AddLabelMarkerPhoto(Lat, Long, label_text) {
  markersArrayPhotos.push(new google.maps.Marker({
    position: new google.maps.LatLng(Lat, Long), map: map,
    icon: { url: ICON_LABEL, anchor: new google.maps.Point(20, 8) },
    label: { text: label_text, color: 'white', fontSize: '9px' }
  }));
}

function addPhotosPathVertex(Lat, Long) {
  if (photosPath === null) {
    photosPath = new google.maps.Polyline({
      strokeColor: '#c0c0c0', strokeOpacity: 1.0, strokeWeight: 1, geodesic: true,
      editable: false, draggable: false
    });
    photosPath.setMap(map);
  }
  photosPath.getPath().push(new google.maps.LatLng(Lat, Long));
}

function ClearPhotos() {
  for (var i = 0; i < markersArrayPhotos.length; i++) markersArrayPhotos[i].setMap(null);
  markersArrayPhotos = [];
  if (photosPath !== null) photosPath.setMap(null);
  photosPath = null;
}
