/*
 * Map page: map type, centre and zoom, address search, street-view control.
 */
var geocoder = null;

function QVSelectMapType(mapType) {
  var ids = ['terrain', 'satellite', 'roadmap'];
  if (mapType >= 0 && mapType < ids.length && Math.floor(mapType) === mapType) map.setMapTypeId(ids[mapType]);
}

// The map type on show as the host numbers it (see QVSelectMapType); -1 for any other.
function getMapTypeIndex() {
  setField('MapTypeIndex', ['terrain', 'satellite', 'roadmap'].indexOf(map.getMapTypeId()));
}

// The map's centre and zoom, for the host to keep between runs.
function getMapView() {
  var c = map.getCenter();
  setField('ViewLat', c.lat());
  setField('ViewLng', c.lng());
  setField('ViewZoom', map.getZoom());
}

// The words of the map's controls in the user's language.
function setControlTexts(texts) {
  map.setControlTexts(texts);
}

function GotoLatLng(Lat, Long) {
  map.setCenter(new google.maps.LatLng(Lat, Long));
  map.setZoom(16);
}

function GotoLatLngZ(Lat, Long, Zoom) {
  map.setCenter(new google.maps.LatLng(Lat, Long));
  if (Zoom > 0) map.setZoom(Zoom);
}

// found: centre on the first result and mark it; error: tell the user why.
function codeAddress(address) {
  geocoder.geocode({ address: address }, function (results, status) {
    if (status === google.maps.GeocoderStatus.OK) {
      var loc = results[0].geometry.location;
      map.setCenter(loc);
      map.setZoom(14);
      AddMarker(loc.lat(), loc.lng(), loc.lat() + ',' + loc.lng());
      setField('LatValue', loc.lat());
      setField('LngValue', loc.lng());
    } else {
      alert('Geocode was not successful for the following reason: ' + status);
    }
  });
}

function StreetViewOn() {
  map.setOptions({ streetViewControl: true });
}

function StreetViewOff() {
  map.setOptions({ streetViewControl: false });
}
