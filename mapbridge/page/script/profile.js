/*
 * Map page: a profile line the user draws as an open polyline while the mouse mode is 4. A
 * click adds a vertex (a second click on the same spot adds none), a double click ends the
 * line. The host reads the whole line in one call: ProfileLine holds "lat,lng;lat,lng;..."
 * and ProfileDone 1 once the line was ended.
 */
var polyProfile = null;
var profileDone = false;

var PROFILE_STYLE = { strokeColor: '#0050ff', strokeOpacity: 1.0, strokeWeight: 3 };

function createProfileLine(map) {
  // Without edit handles: a double click must land on the map, not on the last vertex.
  polyProfile = new google.maps.Polyline({
    strokeColor: PROFILE_STYLE.strokeColor, strokeOpacity: PROFILE_STYLE.strokeOpacity,
    strokeWeight: PROFILE_STYLE.strokeWeight, geodesic: true, editable: false, draggable: false
  });
  polyProfile.setMap(map);
  google.maps.event.addListener(map, 'dblclick', function () {
    if (MouseMode === 4 && polyProfile.getPath().getLength() > 0) profileDone = true;
  });
}

function addProfileLatLng(lat, lng) {
  if (profileDone) return;
  var path = polyProfile.getPath();
  var n = path.getLength();
  if (n > 0 && path.getAt(n - 1).lat() === lat && path.getAt(n - 1).lng() === lng) return;
  path.push(new google.maps.LatLng(lat, lng));
}

function clearProfileLine() {
  var path = polyProfile.getPath();
  while (path.getLength() > 0) path.removeAt(path.getLength() - 1);
  profileDone = false;
}

function startProfileLine() {
  clearProfileLine();
  setMouseMode(4);
}

function endProfileLine() {
  clearProfileLine();
  if (MouseMode === 4) setMouseMode(0);
}

function getProfileLine() {
  setField('ProfileLine', polyProfile.getPath().getArray().map(function (p) { return p.lat() + ',' + p.lng(); }).join(';'));
  setField('ProfileDone', profileDone ? 1 : 0);
}
