/*
 * Map-service layer, lines and areas: Polyline, Polygon and Rectangle. A polyline or polygon
 * holds its path in an observable array; editing (vertex handles, mid-point handles,
 * right-click on a vertex) and dragging of the whole shape change the path through that array,
 * so listeners of set_at and insert_at see every change.
 */
(function (window, L, maps) {
  'use strict';

  var DEG = Math.PI / 180;

  // Points along the great circle from a to b (both included); long segments are split so
  // that a geodesic line looks like one on the Mercator map.
  function greatCircle(a, b) {
    var f1 = a.lat * DEG, l1 = a.lng * DEG, f2 = b.lat * DEG, l2 = b.lng * DEG;
    var d = 2 * Math.asin(Math.sqrt(Math.pow(Math.sin((f2 - f1) / 2), 2) +
      Math.cos(f1) * Math.cos(f2) * Math.pow(Math.sin((l2 - l1) / 2), 2)));
    var n = Math.min(64, Math.floor(d / (0.5 * DEG)));
    if (n < 1) return [a, b];
    var pts = [];
    for (var i = 0; i <= n; i++) {
      var t = i / n;
      var A = Math.sin((1 - t) * d) / Math.sin(d), B = Math.sin(t * d) / Math.sin(d);
      var x = A * Math.cos(f1) * Math.cos(l1) + B * Math.cos(f2) * Math.cos(l2);
      var y = A * Math.cos(f1) * Math.sin(l1) + B * Math.cos(f2) * Math.sin(l2);
      var z = A * Math.sin(f1) + B * Math.sin(f2);
      pts.push(L.latLng(Math.atan2(z, Math.sqrt(x * x + y * y)) / DEG, Math.atan2(y, x) / DEG));
    }
    return pts;
  }

  function toPath(path) {
    if (path instanceof maps.MVCArray) return path;
    return new maps.MVCArray((path || []).map(maps.toLatLng));
  }

  var vertexIcon = L.divIcon({ className: 'ms-vertex', iconSize: [11, 11], iconAnchor: [6, 6] });
  var midIcon = L.divIcon({ className: 'ms-vertex ms-midpoint', iconSize: [9, 9], iconAnchor: [5, 5] });

  // Shared by Polyline and Polygon. `closed` draws the ring back to the first vertex.
  function Poly(opts, closed) {
    this._closed = closed;
    this._opts = {};
    this._vertices = [];
    this._mids = [];
    this._path = null;
    this._pathListeners = [];
    this.setPath((opts && opts.path) || []);
    this.setOptions(opts || {});
  }
  maps.inherit(Poly, maps.MapObject);

  Poly.prototype.setOptions = function (o) {
    for (var k in o) {
      if (k !== 'map' && k !== 'path') this._opts[k] = o[k];
    }
    if ('path' in o && o.path !== this._path) this.setPath(o.path);
    // Only a change of the look restyles the line (Leaflet cannot restyle a line without
    // points; a change of editable or draggable is no change of the look).
    var restyle = Object.keys(o).some(function (k) { return /^(stroke|fill)/.test(k); });
    if (this._line && restyle) this._line.setStyle(this._style());
    if ('map' in o) this.setMap(o.map);
    else this._refresh();
  };
  Poly.prototype.getPath = function () { return this._path; };
  Poly.prototype.setPath = function (path) {
    var self = this;
    this._pathListeners.forEach(function (h) { h.remove(); });
    this._path = toPath(path);
    this._pathListeners = ['set_at', 'insert_at', 'remove_at'].map(function (name) {
      return maps.event.addListener(self._path, name, function (i) { self._pathChanged(name, i); });
    });
    this._refresh();
  };
  Poly.prototype.getEditable = function () { return !!this._opts.editable; };
  // Whether a vertex, a mid-point handle or the whole shape is being dragged right now.
  Poly.prototype.isEditing = function () { return !!this._dragging; };
  Poly.prototype.setEditable = function (b) { this.setOptions({ editable: b }); };
  Poly.prototype.getDraggable = function () { return !!this._opts.draggable; };
  Poly.prototype.setDraggable = function (b) { this.setOptions({ draggable: b }); };

  Poly.prototype._style = function () {
    var o = this._opts;
    var s = {
      color: o.strokeColor || '#000000',
      opacity: o.strokeOpacity === undefined ? 1.0 : o.strokeOpacity,
      weight: o.strokeWeight === undefined ? 3 : o.strokeWeight,
      bubblingMouseEvents: false
    };
    if (this._closed) {
      s.fill = true;
      s.fillColor = o.fillColor || s.color;
      s.fillOpacity = o.fillOpacity === undefined ? 0.3 : o.fillOpacity;
    }
    return s;
  };
  Poly.prototype._drawnPoints = function () {
    var pts = this._path.getArray().map(maps.toLeaflet);
    if (!this._opts.geodesic || pts.length < 2) return pts;
    var out = [pts[0]];
    var n = this._closed ? pts.length : pts.length - 1;
    for (var i = 0; i < n; i++) {
      var seg = greatCircle(pts[i], pts[(i + 1) % pts.length]);
      for (var j = 1; j < seg.length; j++) out.push(seg[j]);
    }
    if (this._closed) out.pop();
    return out;
  };

  Poly.prototype._attach = function (map) {
    var self = this;
    var lmap = map.leaflet();
    this._line = (this._closed ? L.polygon : L.polyline)(this._drawnPoints(), this._style()).addTo(lmap);
    this._line.on('click', function (e) { maps.event.trigger(self, 'click', { latLng: maps.toLatLng(e.latlng) }); });
    this._line.on('contextmenu', function (e) {
      L.DomEvent.stop(e.originalEvent);
      maps.event.trigger(self, 'rightclick', { latLng: maps.toLatLng(e.latlng) });
    });
    this._line.on('mousedown', function (e) { self._startDrag(e); });
    this._refresh();
  };
  Poly.prototype._detach = function (map) {
    this._clearHandles(map);
    if (this._line) map.leaflet().removeLayer(this._line);
    this._line = null;
  };

  Poly.prototype._refresh = function () {
    if (!this._line || !this._map) return;
    this._line.setLatLngs(this._drawnPoints());
    if (!this._dragging) this._drawHandles();
  };

  // A change of the path: redraw the line and bring the edit handles up to date one by one,
  // so that building a long path vertex by vertex stays linear.
  Poly.prototype._pathChanged = function (kind, i) {
    if (!this._line || !this._map || this._batch) return;
    this._line.setLatLngs(this._drawnPoints());
    if (this._dragging || !this._opts.editable) return;
    if (kind === 'set_at') this._moveHandles(i);
    else if (kind === 'insert_at') this._insertHandles(i);
    else this._removeHandles(i);
  };

  Poly.prototype._clearHandles = function (map) {
    var lmap = (map || this._map).leaflet();
    this._vertices.concat(this._mids).forEach(function (h) { lmap.removeLayer(h); });
    this._vertices = [];
    this._mids = [];
  };

  // Edit handles: one per vertex (dragging moves it, a right-click reports it) and one in the
  // middle of each edge (dragging it inserts a vertex there). Handles find their index when
  // used, so inserting or removing a vertex only touches its neighbours.
  Poly.prototype._drawHandles = function () {
    this._clearHandles();
    if (!this._opts.editable || !this._map) return;
    var a = this._path.getArray();
    for (var i = 0; i < a.length; i++) this._vertices.push(this._newVertexHandle(a[i]));
    for (var k = this._midCount(); k > 0; k--) this._mids.push(this._newMidHandle());
    for (var j = 0; j < this._mids.length; j++) this._placeMid(j);
  };

  Poly.prototype._newVertexHandle = function (p) {
    var self = this;
    var index = -1;
    var h = L.marker(maps.toLeaflet(p), { icon: vertexIcon, draggable: true, keyboard: false, zIndexOffset: 1000 });
    h.on('dragstart', function () {
      self._dragging = true;
      index = self._vertices.indexOf(h);
    });
    h.on('drag', function (e) { self._path.setAt(index, maps.toLatLng(e.target.getLatLng())); });
    h.on('dragend', function () {
      self._dragging = false;
      self._drawHandles();
    });
    h.on('contextmenu', function (e) {
      L.DomEvent.stop(e.originalEvent);
      maps.event.trigger(self, 'rightclick', { latLng: maps.toLatLng(e.latlng), vertex: self._vertices.indexOf(h) });
    });
    return h.addTo(this._map.leaflet());
  };

  Poly.prototype._newMidHandle = function () {
    var self = this;
    var index = -1;
    var m = L.marker(L.latLng(0, 0), { icon: midIcon, draggable: true, keyboard: false, zIndexOffset: 900 });
    m.on('dragstart', function (e) {
      index = self._mids.indexOf(m) + 1;
      self._dragging = true;
      self._path.insertAt(index, maps.toLatLng(e.target.getLatLng()));
    });
    m.on('drag', function (e) { self._path.setAt(index, maps.toLatLng(e.target.getLatLng())); });
    m.on('dragend', function () {
      self._dragging = false;
      self._drawHandles();
    });
    return m.addTo(this._map.leaflet());
  };

  Poly.prototype._midCount = function () {
    var n = this._path.getLength();
    if (n < 2) return 0;
    return this._closed ? n : n - 1;
  };

  // Puts edge handle k (from vertex k to the next) at the edge's middle.
  Poly.prototype._placeMid = function (k) {
    var c = this._mids.length;
    if (c === 0) return;
    if (this._closed) k = ((k % c) + c) % c;
    else if (k < 0 || k >= c) return;
    var a = this._path.getArray();
    var p = a[k], q = a[(k + 1) % a.length];
    this._mids[k].setLatLng(L.latLng((p.lat() + q.lat()) / 2, (p.lng() + q.lng()) / 2));
  };

  Poly.prototype._moveHandles = function (i) {
    this._vertices[i].setLatLng(maps.toLeaflet(this._path.getAt(i)));
    this._placeMid(i - 1);
    this._placeMid(i);
  };

  Poly.prototype._insertHandles = function (i) {
    this._vertices.splice(i, 0, this._newVertexHandle(this._path.getAt(i)));
    for (var want = this._midCount(); this._mids.length < want;) {
      this._mids.splice(Math.min(i, this._mids.length), 0, this._newMidHandle());
    }
    this._placeMid(i - 1);
    this._placeMid(i);
  };

  Poly.prototype._removeHandles = function (i) {
    var lmap = this._map.leaflet();
    lmap.removeLayer(this._vertices.splice(i, 1)[0]);
    for (var want = this._midCount(); this._mids.length > want;) {
      lmap.removeLayer(this._mids.splice(Math.min(i, this._mids.length - 1), 1)[0]);
    }
    this._placeMid(i - 1);
    this._placeMid(i);
  };

  // Dragging the whole shape: every vertex moves by the mouse's offset; the path reports
  // each move as set_at, framed by dragstart and dragend.
  Poly.prototype._startDrag = function (e) {
    if (!this._opts.draggable || !this._map || e.originalEvent.button !== 0) return;
    var self = this;
    var lmap = this._map.leaflet();
    var start = e.latlng;
    var orig = this._path.getArray().slice();
    var moved = false;
    L.DomEvent.stop(e.originalEvent);
    lmap.dragging.disable();
    function move(ev) {
      if (!moved) {
        moved = true;
        self._dragging = true;
        self._clearHandles();
        maps.event.trigger(self, 'dragstart', { latLng: maps.toLatLng(start) });
      }
      var dLat = ev.latlng.lat - start.lat, dLng = ev.latlng.lng - start.lng;
      // The line is redrawn once per mouse move, not once per vertex.
      self._batch = true;
      for (var i = 0; i < orig.length; i++) {
        self._path.setAt(i, new maps.LatLng(orig[i].lat() + dLat, orig[i].lng() + dLng));
      }
      self._batch = false;
      self._line.setLatLngs(self._drawnPoints());
      maps.event.trigger(self, 'drag', { latLng: maps.toLatLng(ev.latlng) });
    }
    function up(ev) {
      lmap.off('mousemove', move);
      lmap.off('mouseup', up);
      window.document.removeEventListener('mouseup', docUp, true);
      lmap.dragging.enable();
      if (moved) {
        self._dragging = false;
        self._drawHandles();
        maps.event.trigger(self, 'dragend', { latLng: maps.toLatLng(ev && ev.latlng ? ev.latlng : start) });
      }
    }
    function docUp() { up(null); }
    lmap.on('mousemove', move);
    lmap.on('mouseup', up);
    window.document.addEventListener('mouseup', docUp, true);
  };

  maps.Polyline = function (opts) { Poly.call(this, opts, false); };
  maps.inherit(maps.Polyline, Poly);

  maps.Polygon = function (opts) {
    opts = opts || {};
    if (opts.paths && !opts.path) opts.path = opts.paths;
    Poly.call(this, opts, true);
  };
  maps.inherit(maps.Polygon, Poly);
  maps.Polygon.prototype.getPaths = function () { return new maps.MVCArray([this._path]); };

  maps.Rectangle = function (opts) {
    this._opts = {};
    this.setOptions(opts || {});
  };
  maps.inherit(maps.Rectangle, maps.MapObject);
  maps.Rectangle.prototype.setOptions = function (o) {
    for (var k in o) {
      if (k !== 'map') this._opts[k] = o[k];
    }
    if (this._rect) {
      this._rect.setBounds(this.getBounds().toLeaflet());
      this._rect.setStyle(this._style());
    }
    if ('map' in o) this.setMap(o.map);
  };
  maps.Rectangle.prototype.getBounds = function () { return maps.toBounds(this._opts.bounds); };
  maps.Rectangle.prototype.setBounds = function (b) { this.setOptions({ bounds: b }); };
  maps.Rectangle.prototype._style = function () {
    var o = this._opts;
    return {
      color: o.strokeColor || '#000000',
      opacity: o.strokeOpacity === undefined ? 1.0 : o.strokeOpacity,
      weight: o.strokeWeight === undefined ? 3 : o.strokeWeight,
      fill: true,
      fillColor: o.fillColor || '#000000',
      fillOpacity: o.fillOpacity === undefined ? 0.3 : o.fillOpacity,
      bubblingMouseEvents: false
    };
  };
  maps.Rectangle.prototype._attach = function (map) {
    this._rect = L.rectangle(this.getBounds().toLeaflet(), this._style()).addTo(map.leaflet());
  };
  maps.Rectangle.prototype._detach = function (map) {
    map.leaflet().removeLayer(this._rect);
    this._rect = null;
  };
})(window, window.L, window.google.maps);
