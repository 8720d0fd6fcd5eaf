/*
 * Map page: image overlays and the highlight rectangle. Overlay handles are indices into
 * ImageOverlay; a removed overlay leaves null behind, so an index is never given out twice.
 */
var ImageOverlay = [];
var AreaRectangle = null;

// An image stretched over a box of the map, placed in the map's overlay layer.
function USGSOverlay(bounds, image, map) {
  this.bounds_ = bounds;
  this.image_ = image;
  this.div_ = null;
  this.setMap(map);
}
USGSOverlay.prototype = new google.maps.OverlayView();

USGSOverlay.prototype.onAdd = function () {
  var div = document.createElement('div');
  div.style.borderStyle = 'none';
  div.style.borderWidth = '0px';
  div.style.position = 'absolute';
  var img = document.createElement('img');
  img.src = this.image_;
  img.style.width = '100%';
  img.style.height = '100%';
  img.style.position = 'absolute';
  div.appendChild(img);
  this.div_ = div;
  this.getPanes().overlayLayer.appendChild(div);
};

USGSOverlay.prototype.draw = function () {
  var projection = this.getProjection();
  var sw = projection.fromLatLngToDivPixel(this.bounds_.getSouthWest());
  var ne = projection.fromLatLngToDivPixel(this.bounds_.getNorthEast());
  this.div_.style.left = sw.x + 'px';
  this.div_.style.top = ne.y + 'px';
  this.div_.style.width = (ne.x - sw.x) + 'px';
  this.div_.style.height = (sw.y - ne.y) + 'px';
};

USGSOverlay.prototype.onRemove = function () {
  this.div_.parentNode.removeChild(this.div_);
  this.div_ = null;
};

function InsertImage(Lat1, Lgn1, Lat2, Lgn2, srcImage) {
  var bounds = new google.maps.LatLngBounds(new google.maps.LatLng(Lat1, Lgn1), new google.maps.LatLng(Lat2, Lgn2));
  ImageOverlay.push(new USGSOverlay(bounds, srcImage, map));
  setField('INT_Result', ImageOverlay.length - 1);
}

function RemoveImage(idx) {
  if (idx >= 0 && idx < ImageOverlay.length && ImageOverlay[idx] !== null) {
    ImageOverlay[idx].setMap(null);
    ImageOverlay[idx] = null;
  }
}

function DrawRectangle(LatA, LongA, LatB, LongB) {
  DeleteRectangle();
  AreaRectangle = new google.maps.Rectangle({
    strokeColor: '#FF4040', strokeOpacity: 1.0, strokeWeight: 2,
    fillColor: '#FF0000', fillOpacity: 1.0, map: map,
    bounds: { north: LatA, south: LatB, east: LongB, west: LongA }
  });
}

function DeleteRectangle() {
  if (AreaRectangle !== null) AreaRectangle.setMap(null);
  AreaRectangle = null;
}

// What was acquired, over the map: the outline of the terrain model and its contour lines, as
// lists of [latitude, longitude] points. The host sends them already thinned out.
var surveyOverlayLines = [];
var surveyOverlayShown = true;
var SURVEY_OUTLINE_STYLE = { strokeColor: '#00c8ff', strokeOpacity: 1.0, strokeWeight: 2, clickable: false };
var SURVEY_CONTOUR_STYLE = { strokeColor: '#ffb000', strokeOpacity: 0.9, strokeWeight: 1, clickable: false };
var SURVEY_MAJOR_STYLE = { strokeColor: '#ff7000', strokeOpacity: 1.0, strokeWeight: 2, clickable: false };

function overlayLine(points, style) {
  var opts = { path: points.map(function (p) { return new google.maps.LatLng(p[0], p[1]); }), geodesic: false };
  for (var k in style) opts[k] = style[k];
  var line = new google.maps.Polyline(opts);
  if (surveyOverlayShown) line.setMap(map);
  surveyOverlayLines.push(line);
}

// data: { outline: [[[lat, lng], ...], ...], contours: [{ major: bool, points: [[lat, lng], ...] }, ...] }
function setSurveyOverlay(data) {
  clearSurveyOverlay();
  (data.contours || []).forEach(function (c) {
    overlayLine(c.points, c.major ? SURVEY_MAJOR_STYLE : SURVEY_CONTOUR_STYLE);
  });
  (data.outline || []).forEach(function (ring) {
    overlayLine(ring.concat([ring[0]]), SURVEY_OUTLINE_STYLE);
  });
}

function clearSurveyOverlay() {
  surveyOverlayLines.forEach(function (l) { l.setMap(null); });
  surveyOverlayLines = [];
}

function showSurveyOverlay(on) {
  surveyOverlayShown = !!on;
  surveyOverlayLines.forEach(function (l) { l.setMap(surveyOverlayShown ? map : null); });
}

// How many overlay lines there are, and how many points they hold (for the host's checks).
function getSurveyOverlayCount() {
  var points = 0;
  surveyOverlayLines.forEach(function (l) { points += l.getPath().getLength(); });
  setField('VertexCount', surveyOverlayLines.length);
  setField('INT_Result', points);
}
