/*
 * Map-service layer, markers and custom overlays: Marker (icon with anchor, title, label) and
 * OverlayView (panes and projection to layer pixels).
 */
(function (window, L, maps) {
  'use strict';

  function makeIcon(icon, label) {
    var url = typeof icon === 'string' ? icon : (icon && icon.url);
    var anchor = icon && icon.anchor ? [icon.anchor.x, icon.anchor.y] : null;
    if (!url) url = maps.Marker.DEFAULT_ICON;
    if (!label) {
      return L.icon({ iconUrl: url, iconAnchor: anchor || undefined, className: 'ms-marker' });
    }
    // The label is drawn centred over the icon; its text is set as text, never as markup.
    var box = window.document.createElement('div');
    box.className = 'ms-labelled';
    var img = window.document.createElement('img');
    img.src = url;
    box.appendChild(img);
    var span = window.document.createElement('span');
    span.className = 'ms-label';
    span.textContent = typeof label === 'string' ? label : (label.text || '');
    if (label.color) span.style.color = label.color;
    if (label.fontSize) span.style.fontSize = label.fontSize;
    box.appendChild(span);
    return L.divIcon({ html: box, className: 'ms-marker', iconSize: null, iconAnchor: anchor || [0, 0] });
  }

  maps.Marker = function (opts) {
    this._opts = {};
    this.setOptions(opts || {});
  };
  maps.inherit(maps.Marker, maps.MapObject);
  // A plain red pin, used when no icon is given.
  maps.Marker.DEFAULT_ICON = 'data:image/svg+xml,' + encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="22" height="32"><path d="M11 31C11 31 2 18 2 11a9 9 0 0 1 18 0c0 7-9 20-9 20z" fill="#e53935" stroke="#8e1b18"/><circle cx="11" cy="11" r="3.5" fill="#8e1b18"/></svg>');

  maps.Marker.prototype.setOptions = function (o) {
    for (var k in o) {
      if (k !== 'map') this._opts[k] = o[k];
    }
    if (this._m) {
      this._m.setLatLng(maps.toLeaflet(this._opts.position));
      this._m.setIcon(makeIcon(this._opts.icon, this._opts.label));
    }
    if ('map' in o) this.setMap(o.map);
  };
  maps.Marker.prototype.getPosition = function () { return maps.toLatLng(this._opts.position); };
  maps.Marker.prototype.setPosition = function (p) { this.setOptions({ position: p }); };
  maps.Marker.prototype.getTitle = function () { return this._opts.title || ''; };
  maps.Marker.prototype._attach = function (map) {
    var self = this;
    this._m = L.marker(maps.toLeaflet(this._opts.position), {
      icon: makeIcon(this._opts.icon, this._opts.label),
      title: this._opts.title || '',
      keyboard: false
    }).addTo(map.leaflet());
    this._m.on('click', function (e) { maps.event.trigger(self, 'click', { latLng: maps.toLatLng(e.latlng) }); });
  };
  maps.Marker.prototype._detach = function (map) {
    map.leaflet().removeLayer(this._m);
    this._m = null;
  };

  // A custom overlay: the subclass builds its element in onAdd (into one of getPanes()),
  // places it in draw (with getProjection()) and takes it away in onRemove. draw runs after
  // onAdd and after every change of the view.
  maps.OverlayView = function () {};
  maps.inherit(maps.OverlayView, maps.MapObject);
  maps.OverlayView.prototype.onAdd = function () {};
  maps.OverlayView.prototype.draw = function () {};
  maps.OverlayView.prototype.onRemove = function () {};
  maps.OverlayView.prototype.getPanes = function () {
    if (!this._map) return null;
    var p = this._map.leaflet().getPanes();
    return { overlayLayer: p.msOverlayLayer, overlayMouseTarget: p.overlayPane, floatPane: p.popupPane, markerLayer: p.markerPane, mapPane: p.mapPane };
  };
  maps.OverlayView.prototype.getProjection = function () {
    if (!this._map) return null;
    var lmap = this._map.leaflet();
    return {
      fromLatLngToDivPixel: function (ll) {
        var pt = lmap.latLngToLayerPoint(maps.toLeaflet(ll));
        return new maps.Point(pt.x, pt.y);
      },
      fromDivPixelToLatLng: function (pt) { return maps.toLatLng(lmap.layerPointToLatLng(L.point(pt.x, pt.y))); }
    };
  };
  maps.OverlayView.prototype._attach = function (map) {
    var self = this;
    this._redraw = function () { self.draw(); };
    this.onAdd();
    map.leaflet().on('zoom viewreset zoomend', this._redraw);
    this.draw();
  };
  maps.OverlayView.prototype._detach = function (map) {
    map.leaflet().off('zoom viewreset zoomend', this._redraw);
    this.onRemove();
  };
})(window, window.L, window.google.maps);
