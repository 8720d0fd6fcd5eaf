/*
 * Map-service layer, the map: a Leaflet map with one tile layer per map type, the map-type,
 * zoom, scale and street-view controls, and the map's mouse events.
 */
(function (window, L, maps) {
  'use strict';

  var MAP_TYPES = [
    { id: maps.MapTypeId.TERRAIN, title: 'Terrain' },
    { id: maps.MapTypeId.SATELLITE, title: 'Satellite' },
    { id: maps.MapTypeId.ROADMAP, title: 'Map' }
  ];

  // The tile address of a map type; the host forwards it to the tile service it is set up with.
  maps.tileAddress = function (typeId) {
    return maps.serviceBase + 'tiles/' + typeId + '/{z}/{x}/{y}.png';
  };

  // A control without function that stands for the street-view control (no street imagery
  // is offered), so that showing and hiding it behaves as the page expects.
  var StreetViewControl = L.Control.extend({
    onAdd: function () {
      var div = L.DomUtil.create('div', 'leaflet-bar ms-streetview');
      div.title = 'Street View';
      return div;
    }
  });

  maps.Map = function (div, opts) {
    opts = opts || {};
    var self = this;
    this._div = div;
    this._l = L.map(div, {
      zoomControl: false,
      attributionControl: false,
      doubleClickZoom: false,
      center: maps.toLeaflet(opts.center || { lat: 0, lng: 0 }),
      zoom: opts.zoom === undefined ? 2 : opts.zoom
    });
    // Custom overlays lie above the tiles and below the lines, areas and markers.
    this._l.createPane('msOverlayLayer').style.zIndex = 350;
    this._layers = {};
    MAP_TYPES.forEach(function (t) {
      self._layers[t.id] = L.tileLayer(maps.tileAddress(t.id), { maxZoom: 20, maxNativeZoom: 19, id: t.id });
    });
    this._texts = { terrain: 'Terrain', satellite: 'Satellite', roadmap: 'Map', zoomIn: 'Zoom in', zoomOut: 'Zoom out' };
    this._typeControl = this._newTypeControl();
    this._zoomPosition = maps.ControlPosition.TOP_LEFT;
    this._controls = {};
    this._mapTypeId = null;
    this.setMapTypeId(opts.mapTypeId || maps.MapTypeId.ROADMAP);
    this.setOptions({
      mapTypeControl: opts.mapTypeControl !== false,
      zoomControl: opts.zoomControl !== false,
      zoomControlOptions: opts.zoomControlOptions,
      scaleControl: !!opts.scaleControl,
      streetViewControl: !!opts.streetViewControl
    });

    // A change of map type through the map-type control.
    this._l.on('baselayerchange', function (e) {
      if (e.layer.options.id !== self._mapTypeId) {
        self._mapTypeId = e.layer.options.id;
        maps.event.trigger(self, 'maptypeid_changed');
      }
    });
    this._l.on('click', function (e) {
      maps.event.trigger(self, 'click', { latLng: maps.toLatLng(e.latlng) });
    });
    this._l.on('dblclick', function (e) {
      maps.event.trigger(self, 'dblclick', { latLng: maps.toLatLng(e.latlng) });
    });
    this._l.on('contextmenu', function (e) {
      maps.event.trigger(self, 'rightclick', { latLng: maps.toLatLng(e.latlng) });
    });
    this._l.on('zoomend', function () { maps.event.trigger(self, 'zoom_changed'); });
    this._showCredits();
    this._l.on('moveend', function () {
      maps.event.trigger(self, 'center_changed');
      maps.event.trigger(self, 'idle');
    });
  };

  maps.Map.prototype = {
    getDiv: function () { return this._div; },
    getCenter: function () { return maps.toLatLng(this._l.getCenter()); },
    setCenter: function (latLng) { this._l.setView(maps.toLeaflet(latLng), this._l.getZoom(), { animate: false }); },
    panTo: function (latLng) { this.setCenter(latLng); },
    getZoom: function () { return this._l.getZoom(); },
    setZoom: function (z) { this._l.setZoom(z, { animate: false }); },
    getBounds: function () {
      var b = this._l.getBounds();
      return new maps.LatLngBounds(maps.toLatLng(b.getSouthWest()), maps.toLatLng(b.getNorthEast()));
    },
    fitBounds: function (bounds) { this._l.fitBounds(maps.toBounds(bounds).toLeaflet(), { animate: false }); },
    getMapTypeId: function () { return this._mapTypeId; },
    // Unknown map type ids leave the map as it is.
    setMapTypeId: function (id) {
      var layer = this._layers[id];
      if (!layer || id === this._mapTypeId) return;
      if (this._mapTypeId) this._l.removeLayer(this._layers[this._mapTypeId]);
      this._mapTypeId = id;
      layer.addTo(this._l);
      maps.event.trigger(this, 'maptypeid_changed');
    },
    setOptions: function (o) {
      if ('mapTypeControl' in o) this._showControl('mapType', o.mapTypeControl, this._typeControl);
      if ('zoomControl' in o) {
        this._zoomPosition = (o.zoomControlOptions && o.zoomControlOptions.position) || maps.ControlPosition.TOP_LEFT;
        this._showControl('zoom', false);
        this._showControl('zoom', o.zoomControl, this._newZoomControl());
      }
      if ('scaleControl' in o) this._showControl('scale', o.scaleControl, L.control.scale());
      if ('streetViewControl' in o) this._showControl('streetView', o.streetViewControl, new StreetViewControl({ position: 'topright' }));
    },
    // The words of the map's own controls, in the user's language: map type names
    // (terrain, satellite, roadmap) and the zoom buttons' tips (zoomIn, zoomOut). Controls on
    // show are rebuilt with them.
    setControlTexts: function (texts) {
      for (var k in texts) {
        if (k in this._texts && typeof texts[k] === 'string') this._texts[k] = texts[k];
      }
      var typeShown = !!this._controls.mapType;
      this._showControl('mapType', false);
      this._typeControl = this._newTypeControl();
      if (typeShown) this._showControl('mapType', true, this._typeControl);
      if (this._controls.zoom) {
        this._showControl('zoom', false);
        this._showControl('zoom', true, this._newZoomControl());
      }
    },
    _newTypeControl: function () {
      var base = {};
      var self = this;
      MAP_TYPES.forEach(function (t) { base[self._texts[t.id] || t.title] = self._layers[t.id]; });
      return L.control.layers(base, null, { position: 'topleft', collapsed: false });
    },
    _newZoomControl: function () {
      return L.control.zoom({ position: this._zoomPosition, zoomInTitle: this._texts.zoomIn, zoomOutTitle: this._texts.zoomOut });
    },
    // Whether a control is shown (for checks of the page's state).
    hasControl: function (name) { return !!this._controls[name]; },
    _showControl: function (name, show, control) {
      if (this._controls[name]) {
        if (show) return;
        this._l.removeControl(this._controls[name]);
        delete this._controls[name];
      }
      if (show && control) {
        this._controls[name] = control;
        this._l.addControl(control);
      }
    },
    // The tile services' credit line, as the host gives it (plain text).
    _showCredits: function () {
      var self = this;
      var xhr = new window.XMLHttpRequest();
      xhr.open('GET', maps.serviceBase + 'attribution', true);
      xhr.onload = function () {
        var text = xhr.status === 200 ? xhr.responseText.trim() : '';
        if (!text) return;
        var escaped = window.document.createElement('span');
        escaped.textContent = text;
        L.control.attribution({ prefix: false, position: 'bottomright' }).addAttribution(escaped.innerHTML).addTo(self._l);
      };
      xhr.send();
    },
    // The Leaflet map, for the layer's other parts.
    leaflet: function () { return this._l; }
  };
})(window, window.L, window.google.maps);
