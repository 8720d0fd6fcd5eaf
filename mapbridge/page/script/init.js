/*
 * Map page: start-up. The initial centre (initialLatitude, initialLongitude) is written into
 * the page by the host before the page is loaded.
 */
var map = null;

function initMap() {
  setField('LatValue', 0);
  setField('LngValue', 0);
  map = new google.maps.Map(document.getElementById('map'), {
    zoom: 14,
    center: new google.maps.LatLng(initialLatitude, initialLongitude),
    mapTypeControl: true,
    zoomControl: true,
    zoomControlOptions: { position: google.maps.ControlPosition.RIGHT_TOP },
    scaleControl: false,
    fullscreenControl: false,
    streetViewControl: false,
    mapTypeId: 'satellite'
  });
  createZone(map);
  createFlightPath(map);
  createProfileLine(map);
  geocoder = new google.maps.Geocoder();
  elevator = new google.maps.ElevationService();
  createMouseModes(map);
}

google.maps.event.addDomListener(window, 'load', initMap);
