/*
 * Map page: the survey zone, drawn as an open, editable, draggable polyline, with a separate
 * closing edge from the first to the last vertex, and the change counter that the host polls.
 */
var polyZone = null;
var polyZoneLastEdge = null;
var PolyZoneCloseFlag = true;
var DragPolygonFlag = false;
var ChangeCount = 0;

var ZONE_STYLE = { strokeColor: '#000000', strokeOpacity: 1.0, strokeWeight: 3, geodesic: true };

function createZone(map) {
  polyZone = new google.maps.Polyline({
    strokeColor: ZONE_STYLE.strokeColor, strokeOpacity: ZONE_STYLE.strokeOpacity,
    strokeWeight: ZONE_STYLE.strokeWeight, geodesic: true, editable: true, draggable: true
  });
  polyZone.setMap(map);
  watchZonePath();
  google.maps.event.addListener(polyZone, 'dragstart', function () {
    DragPolygonFlag = true;
  });
  google.maps.event.addListener(polyZone, 'dragend', function () {
    DragPolygonFlag = false;
    ChangeCount++;
    RefreshLastPolyZoneEdge();
    scheduleZoneCommit();
  });
  // A right-click on a vertex removes it.
  google.maps.event.addListener(polyZone, 'rightclick', function (e) {
    if (e.vertex === undefined || e.vertex === null) return;
    ChangeCount++;
    polyZone.getPath().removeAt(e.vertex);
    RefreshLastPolyZoneEdge();
    scheduleZoneCommit();
  });
}

// A vertex set or inserted counts as a change, except while the whole zone is dragged: the
// drag counts once, at its end. Run again whenever the zone gets a new path object.
function watchZonePath() {
  var path = polyZone.getPath();
  google.maps.event.addListener(path, 'set_at', zoneVertexChanged);
  google.maps.event.addListener(path, 'insert_at', zoneVertexChanged);
}

// ---- Editing and its history ------------------------------------------------------------------
// The zone can be edited (vertex handles, dragging) only while the user draws. Every finished
// edit (a click, a vertex or the whole zone dragged and let go, a vertex removed) becomes one
// step of the history; undo and redo put an earlier or later zone back, which counts as a
// change like any edit.
var zoneCommitted = [];
var zoneUndoStack = [];
var zoneRedoStack = [];
var zoneCommitPending = false;
var ZONE_HISTORY_LIMIT = 200;

function zonePathPoints() {
  return polyZone.getPath().getArray().map(function (p) { return [p.lat(), p.lng()]; });
}

function samePoints(a, b) {
  if (a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) {
    if (a[i][0] !== b[i][0] || a[i][1] !== b[i][1]) return false;
  }
  return true;
}

// Records the zone once the edit under way is finished (a drag is finished when let go).
function scheduleZoneCommit() {
  if (zoneCommitPending) return;
  zoneCommitPending = true;
  var tick = function () {
    if (DragPolygonFlag || polyZone.isEditing()) {
      window.setTimeout(tick, 50);
      return;
    }
    zoneCommitPending = false;
    commitZone();
  };
  window.setTimeout(tick, 0);
}

function commitZone() {
  var now = zonePathPoints();
  if (samePoints(now, zoneCommitted)) return;
  zoneUndoStack.push(zoneCommitted);
  if (zoneUndoStack.length > ZONE_HISTORY_LIMIT) zoneUndoStack.shift();
  zoneCommitted = now;
  zoneRedoStack = [];
}

function putZone(points) {
  var path = polyZone.getPath();
  while (path.getLength() > 0) path.removeAt(path.getLength() - 1);
  for (var i = 0; i < points.length; i++) path.push(new google.maps.LatLng(points[i][0], points[i][1]));
  zoneCommitted = points;
  ChangeCount++;
  RefreshLastPolyZoneEdge();
}

function zoneUndo() {
  if (!polyZone.isEditing()) commitZone();
  if (zoneUndoStack.length === 0) return;
  zoneRedoStack.push(zoneCommitted);
  putZone(zoneUndoStack.pop());
}

function zoneRedo() {
  commitZone();
  if (zoneRedoStack.length === 0) return;
  zoneUndoStack.push(zoneCommitted);
  putZone(zoneRedoStack.pop());
}

// The zone as it is now is where the history starts (after a project was opened or a new
// one started).
function zoneHistoryReset() {
  zoneCommitted = zonePathPoints();
  zoneUndoStack = [];
  zoneRedoStack = [];
}

// Whether an undo and a redo would change the zone: [undo, redo]. An edit not yet recorded
// (the page records it a moment after it is finished) can be undone, and ends what could be
// redone.
function zoneHistoryState() {
  var pending = !samePoints(zonePathPoints(), zoneCommitted);
  return [pending || zoneUndoStack.length > 0, !pending && zoneRedoStack.length > 0];
}

// The whole zone replaced by the host (an imported zone): one edit, one step of the history.
function replaceZone(points) {
  commitZone();
  if (samePoints(points, zoneCommitted)) return;
  zoneUndoStack.push(zoneCommitted);
  if (zoneUndoStack.length > ZONE_HISTORY_LIMIT) zoneUndoStack.shift();
  zoneRedoStack = [];
  putZone(points);
}

// The map moved and zoomed to show the whole zone, no closer than maxZoom.
function fitZone(maxZoom) {
  var points = polyZone.getPath().getArray();
  if (points.length === 0) return;
  var s = 90, w = 180, n = -90, e = -180;
  points.forEach(function (p) {
    s = Math.min(s, p.lat()); n = Math.max(n, p.lat());
    w = Math.min(w, p.lng()); e = Math.max(e, p.lng());
  });
  map.fitBounds({ south: s, west: w, north: n, east: e });
  if (map.getZoom() > maxZoom) map.setZoom(maxZoom);
}

function setZoneEditing(on) {
  polyZone.setOptions({ editable: !!on, draggable: !!on });
}

function zoneVertexChanged() {
  if (!DragPolygonFlag) ChangeCount++;
  RefreshLastPolyZoneEdge();
  scheduleZoneCommit();
}

// Removes the closing edge and, while the zone is shown closed and has three or more
// vertices, draws it again from the first vertex to the last.
function RefreshLastPolyZoneEdge() {
  if (polyZoneLastEdge !== null) {
    polyZoneLastEdge.setMap(null);
    polyZoneLastEdge = null;
  }
  var path = polyZone.getPath();
  if (!PolyZoneCloseFlag || path.getLength() <= 2) return;
  polyZoneLastEdge = new google.maps.Polyline({
    path: [path.getAt(0), path.getAt(path.getLength() - 1)],
    strokeColor: ZONE_STYLE.strokeColor, strokeOpacity: ZONE_STYLE.strokeOpacity,
    strokeWeight: ZONE_STYLE.strokeWeight, geodesic: true, editable: false, draggable: false
  });
  polyZoneLastEdge.setMap(map);
}

function addZoneLatLng(Lat, Long) {
  polyZone.getPath().push(new google.maps.LatLng(Lat, Long));
  ChangeCount++;
  RefreshLastPolyZoneEdge();
  scheduleZoneCommit();
}

// Replaces the zone's vertices by the list [[lat, lng], ...] at once: one change, one closing
// edge, one step for the history, however many vertices.
function setZoneLatLngs(list) {
  removeZoneClosingEdge();
  var points = [];
  for (var i = 0; i < list.length; i++) points.push(new google.maps.LatLng(list[i][0], list[i][1]));
  polyZone.setPath(points);
  watchZonePath();
  if (points.length > 0) ChangeCount++;
  RefreshLastPolyZoneEdge();
  scheduleZoneCommit();
}

function removeZoneClosingEdge() {
  if (polyZoneLastEdge !== null) {
    polyZoneLastEdge.setMap(null);
    polyZoneLastEdge = null;
  }
}

// A new empty path rather than the vertices removed one by one: each removal would redraw the
// whole line and its handles.
function deleteAllZoneVertex() {
  removeZoneClosingEdge();
  polyZone.setPath([]);
  watchZonePath();
}

function getZoneVertexCount() {
  setField('VertexCount', polyZone.getPath().getLength());
}

function getZoneVertexLatLng(idx) {
  var path = polyZone.getPath();
  if (idx >= 0 && idx < path.getLength()) {
    var p = path.getAt(idx);
    setField('LatValue', p.lat());
    setField('LngValue', p.lng());
  } else {
    setField('LatValue', 0);
    setField('LngValue', 0);
  }
}

function getZoneArea() {
  setField('PolyArea', google.maps.geometry.spherical.computeArea(polyZone.getPath()));
}

function getChangeCount() {
  setField('ChangeCount', ChangeCount);
}

function PolyZoneOpen() {
  if (polyZoneLastEdge !== null) {
    polyZoneLastEdge.setMap(null);
    polyZoneLastEdge = null;
  }
  PolyZoneCloseFlag = false;
}

function PolyZoneClose() {
  PolyZoneCloseFlag = true;
  RefreshLastPolyZoneEdge();
}
