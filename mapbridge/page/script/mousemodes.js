/*
 * Map page: what a left click on the map does. Every click writes its position to LatValue and
 * LngValue; then the handler of the current mouse mode acts. Each mode is a handler object
 * with enable/disable that adds and removes its own listener, so switching modes disables one
 * handler and enables another.
 */
var MouseMode = 0;
var canAddMarker = true;
var mouseModeHandlers = {};
var activeMouseHandler = null;

function ClickHandler(onClick) {
  this.onClick = onClick;
  this.listener = null;
}
ClickHandler.prototype.enable = function (map) {
  if (this.listener === null) this.listener = google.maps.event.addListener(map, 'click', this.onClick);
};
ClickHandler.prototype.disable = function () {
  if (this.listener !== null) {
    google.maps.event.removeListener(this.listener);
    this.listener = null;
  }
};

function createMouseModes(map) {
  google.maps.event.addListener(map, 'click', function (e) {
    setField('LatValue', e.latLng.lat());
    setField('LngValue', e.latLng.lng());
  });
  mouseModeHandlers[1] = new ClickHandler(function (e) {
    addZoneLatLng(e.latLng.lat(), e.latLng.lng());
  });
  mouseModeHandlers[2] = new ClickHandler(function (e) {
    SetDronePosition(e.latLng.lat(), e.latLng.lng());
  });
  mouseModeHandlers[3] = new ClickHandler(function (e) {
    if (canAddMarker) AddMarker(e.latLng.lat(), e.latLng.lng(), '');
  });
  mouseModeHandlers[4] = new ClickHandler(function (e) {
    addProfileLatLng(e.latLng.lat(), e.latLng.lng());
  });
  setMouseMode(MouseMode);
}

function setMouseMode(mode) {
  MouseMode = mode;
  if (activeMouseHandler !== null) activeMouseHandler.disable();
  activeMouseHandler = mouseModeHandlers[mode] || null;
  if (activeMouseHandler !== null && map !== null) activeMouseHandler.enable(map);
}

function allowAddMarkers(allow_flag) {
  canAddMarker = !!allow_flag;
}
