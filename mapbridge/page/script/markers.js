/*
 * Map page: markers added by the host or by clicks, the position, start and end markers and
 * the drone marker.
 */
var markersArray = [];
var dronePosition = null;
var markersPos = null;
var markersStart = null;
var markersEnd = null;

function AddMarker(Lat, Long, Msg) {
  var marker = new google.maps.Marker({
    position: new google.maps.LatLng(Lat, Long),
    map: map,
    icon: { url: ICON_BLUE_DOT, anchor: new google.maps.Point(15, 30) },
    title: Msg + ' (' + Lat + ',' + Long + ')'
  });
  markersArray.push(marker);
}

function ClearMarkers() {
  for (var i = 0; i < markersArray.length; i++) markersArray[i].setMap(null);
  markersArray = [];
}

function getMarkerCount() {
  setField('VertexCount', markersArray.length);
}

function getMarkerVertex(idx) {
  if (idx >= 0 && idx < markersArray.length) {
    var p = markersArray[idx].getPosition();
    setField('LatValue', p.lat());
    setField('LngValue', p.lng());
  } else {
    setField('LatValue', 0);
    setField('LngValue', 0);
  }
}

function smallMarker(Lat, Long, icon, title) {
  var opts = {
    position: new google.maps.LatLng(Lat, Long),
    map: map,
    icon: { url: icon, anchor: new google.maps.Point(8, 8) }
  };
  if (title !== null) opts.title = title;
  return new google.maps.Marker(opts);
}

function SetMarkerPos(Lat, Long) {
  ResetMarkerPos();
  markersPos = smallMarker(Lat, Long, ICON_POS, null);
}

function ResetMarkerPos() {
  if (markersPos !== null) markersPos.setMap(null);
  markersPos = null;
}

function SetMarkerStart(Lat, Long) {
  if (markersStart !== null) markersStart.setMap(null);
  markersStart = smallMarker(Lat, Long, ICON_START, 'Start');
}

function SetMarkerEnd(Lat, Long) {
  if (markersEnd !== null) markersEnd.setMap(null);
  markersEnd = smallMarker(Lat, Long, ICON_END, 'End');
}

function SetDronePosition(Lat, Long) {
  ResetDronePosition();
  dronePosition = smallMarker(Lat, Long, ICON_DRONE, ' (' + Lat + ',' + Long + ')');
  ChangeCount++;
}

function ResetDronePosition() {
  if (dronePosition !== null) dronePosition.setMap(null);
  dronePosition = null;
}

function GetDronePosition() {
  if (dronePosition !== null) {
    var p = dronePosition.getPosition();
    setField('LatValue', p.lat());
    setField('LngValue', p.lng());
  } else {
    setField('LatValue', 0);
    setField('LngValue', 0);
  }
}
