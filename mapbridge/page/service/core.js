/*
 * Map-service layer, core: the namespace, positions, bounds, points, constants, events and
 * the observable array. The layer offers the map page the part of the web map library's
 * interface that the page uses, and draws with Leaflet.
 */
(function (window) {
  'use strict';

  var maps = {};
  window.google = window.google || {};
  window.google.maps = maps;

  // Where the page's host answers tile, geocoding and elevation requests. Relative addresses
  // resolve against the page's own address, so every request goes through the host.
  maps.serviceBase = window.mapServiceBase || '';

  // The key given in the address of the library's script element.
  maps.serviceKey = (function () {
    var el = window.document.getElementById('map-library');
    var address = el ? (el.getAttribute('data-address') || '') : '';
    var m = /[?&]key=([^&]*)/.exec(address);
    return m ? m[1] : '';
  })();

  maps.LatLng = function (lat, lng) {
    this._lat = Number(lat);
    this._lng = Number(lng);
  };
  maps.LatLng.prototype = {
    lat: function () { return this._lat; },
    lng: function () { return this._lng; },
    equals: function (o) { return !!o && o.lat() === this._lat && o.lng() === this._lng; },
    toString: function () { return '(' + this._lat + ', ' + this._lng + ')'; },
    toUrlValue: function () { return this._lat + ',' + this._lng; }
  };

  // Accepts a LatLng, a {lat, lng} literal or a Leaflet position.
  maps.toLatLng = function (v) {
    if (v instanceof maps.LatLng) return v;
    if (typeof v.lat === 'function') return new maps.LatLng(v.lat(), v.lng());
    return new maps.LatLng(v.lat, v.lng);
  };
  maps.toLeaflet = function (v) {
    var p = maps.toLatLng(v);
    return window.L.latLng(p.lat(), p.lng());
  };

  maps.LatLngBounds = function (sw, ne) {
    this._sw = sw ? maps.toLatLng(sw) : null;
    this._ne = ne ? maps.toLatLng(ne) : (sw ? maps.toLatLng(sw) : null);
  };
  maps.LatLngBounds.prototype = {
    getSouthWest: function () { return this._sw; },
    getNorthEast: function () { return this._ne; },
    isEmpty: function () { return !this._sw; },
    extend: function (v) {
      var p = maps.toLatLng(v);
      if (!this._sw) {
        this._sw = p;
        this._ne = p;
      } else {
        this._sw = new maps.LatLng(Math.min(this._sw.lat(), p.lat()), Math.min(this._sw.lng(), p.lng()));
        this._ne = new maps.LatLng(Math.max(this._ne.lat(), p.lat()), Math.max(this._ne.lng(), p.lng()));
      }
      return this;
    },
    getCenter: function () {
      return new maps.LatLng((this._sw.lat() + this._ne.lat()) / 2, (this._sw.lng() + this._ne.lng()) / 2);
    },
    toLeaflet: function () {
      return window.L.latLngBounds(maps.toLeaflet(this._sw), maps.toLeaflet(this._ne));
    }
  };
  // Accepts LatLngBounds or a {north, south, east, west} literal.
  maps.toBounds = function (b) {
    if (b instanceof maps.LatLngBounds) return b;
    return new maps.LatLngBounds(new maps.LatLng(b.south, b.west), new maps.LatLng(b.north, b.east));
  };

  maps.Point = function (x, y) {
    this.x = x;
    this.y = y;
  };

  maps.MapTypeId = { HYBRID: 'hybrid', ROADMAP: 'roadmap', SATELLITE: 'satellite', TERRAIN: 'terrain' };

  maps.ControlPosition = {
    TOP_LEFT: 'topleft', TOP_CENTER: 'topleft', TOP_RIGHT: 'topright',
    LEFT_TOP: 'topleft', LEFT_CENTER: 'topleft', LEFT_BOTTOM: 'bottomleft',
    RIGHT_TOP: 'topright', RIGHT_CENTER: 'topright', RIGHT_BOTTOM: 'bottomright',
    BOTTOM_LEFT: 'bottomleft', BOTTOM_CENTER: 'bottomleft', BOTTOM_RIGHT: 'bottomright'
  };

  maps.GeocoderStatus = {
    OK: 'OK', ZERO_RESULTS: 'ZERO_RESULTS', OVER_QUERY_LIMIT: 'OVER_QUERY_LIMIT',
    REQUEST_DENIED: 'REQUEST_DENIED', INVALID_REQUEST: 'INVALID_REQUEST', UNKNOWN_ERROR: 'UNKNOWN_ERROR',
    ERROR: 'ERROR'
  };
  maps.ElevationStatus = {
    OK: 'OK', INVALID_REQUEST: 'INVALID_REQUEST', OVER_QUERY_LIMIT: 'OVER_QUERY_LIMIT',
    REQUEST_DENIED: 'REQUEST_DENIED', UNKNOWN_ERROR: 'UNKNOWN_ERROR'
  };

  // Events: listeners are kept per object and name; trigger calls them in the order added.
  maps.event = {
    addListener: function (obj, name, fn) {
      var all = obj.__listeners || (obj.__listeners = {});
      var list = all[name] || (all[name] = []);
      var handle = { obj: obj, name: name, fn: fn, remove: function () { maps.event.removeListener(handle); } };
      list.push(handle);
      return handle;
    },
    addDomListener: function (el, name, fn, capture) {
      el.addEventListener(name, fn, !!capture);
      return { remove: function () { el.removeEventListener(name, fn, !!capture); } };
    },
    removeListener: function (handle) {
      var list = handle && handle.obj.__listeners && handle.obj.__listeners[handle.name];
      if (!list) return;
      var i = list.indexOf(handle);
      if (i >= 0) list.splice(i, 1);
    },
    clearListeners: function (obj, name) {
      if (obj.__listeners) delete obj.__listeners[name];
    },
    trigger: function (obj, name) {
      var args = Array.prototype.slice.call(arguments, 2);
      var list = obj.__listeners && obj.__listeners[name];
      if (!list) return;
      list.slice().forEach(function (h) { h.fn.apply(obj, args); });
    }
  };

  // An array whose changes are announced: insert_at (index), remove_at (index, old value),
  // set_at (index, old value).
  maps.MVCArray = function (items) {
    this._a = (items || []).slice();
  };
  maps.MVCArray.prototype = {
    getArray: function () { return this._a; },
    getLength: function () { return this._a.length; },
    getAt: function (i) { return this._a[i]; },
    forEach: function (fn) { this._a.slice().forEach(fn); },
    setAt: function (i, v) {
      if (i >= this._a.length) {
        this.insertAt(i, v);
        return;
      }
      var old = this._a[i];
      this._a[i] = v;
      maps.event.trigger(this, 'set_at', i, old);
    },
    insertAt: function (i, v) {
      this._a.splice(i, 0, v);
      maps.event.trigger(this, 'insert_at', i);
    },
    removeAt: function (i) {
      var old = this._a.splice(i, 1)[0];
      maps.event.trigger(this, 'remove_at', i, old);
      return old;
    },
    push: function (v) {
      this.insertAt(this._a.length, v);
      return this._a.length;
    },
    pop: function () { return this.removeAt(this._a.length - 1); },
    clear: function () {
      while (this._a.length > 0) this.pop();
    }
  };

  // Base of everything that is put on a map with setMap(map) and taken off with setMap(null).
  maps.MapObject = function () {};
  maps.MapObject.prototype = {
    getMap: function () { return this._map || null; },
    setMap: function (map) {
      if (this._map) {
        var old = this._map;
        this._map = null;
        this._detach(old);
      }
      if (map) {
        this._map = map;
        this._attach(map);
      }
    },
    _attach: function () {},
    _detach: function () {}
  };
  maps.inherit = function (Child, Parent) {
    Child.prototype = Object.create(Parent.prototype);
    Child.prototype.constructor = Child;
  };
})(window);
