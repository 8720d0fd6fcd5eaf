/*
 * Map-service layer, spherical geometry on a sphere of the WGS84 equatorial radius.
 */
(function (window, maps) {
  'use strict';

  var EARTH_RADIUS = 6378137; // metres
  var DEG = Math.PI / 180;

  function points(path) {
    var a = path instanceof maps.MVCArray ? path.getArray() : path;
    return a.map(maps.toLatLng);
  }

  // Longitude difference brought into (-pi, pi].
  function wrap(d) {
    while (d > Math.PI) d -= 2 * Math.PI;
    while (d <= -Math.PI) d += 2 * Math.PI;
    return d;
  }

  maps.geometry = maps.geometry || {};
  maps.geometry.spherical = {
    // Area of the ring through the path's points (closed back to the first point), square
    // metres. Each edge adds the signed area of the spherical trapezoid between it and the
    // pole, written with half-angle tangents so that short edges stay accurate.
    computeSignedArea: function (path, radius) {
      var p = points(path);
      var r = radius || EARTH_RADIUS;
      if (p.length < 3) return 0;
      var sum = 0;
      for (var i = 0; i < p.length; i++) {
        var a = p[i], b = p[(i + 1) % p.length];
        var t1 = Math.tan(a.lat() * DEG / 2), t2 = Math.tan(b.lat() * DEG / 2);
        var dl = wrap((b.lng() - a.lng()) * DEG);
        sum += 2 * Math.atan2(Math.tan(dl / 2) * (t1 + t2), 1 + t1 * t2);
      }
      return sum * r * r;
    },
    computeArea: function (path, radius) {
      return Math.abs(maps.geometry.spherical.computeSignedArea(path, radius));
    },
    // Great-circle distance in metres (haversine).
    computeDistanceBetween: function (from, to, radius) {
      var a = maps.toLatLng(from), b = maps.toLatLng(to);
      var f1 = a.lat() * DEG, f2 = b.lat() * DEG;
      var h = Math.pow(Math.sin((f2 - f1) / 2), 2) +
        Math.cos(f1) * Math.cos(f2) * Math.pow(Math.sin((b.lng() - a.lng()) * DEG / 2), 2);
      return 2 * Math.asin(Math.min(1, Math.sqrt(h))) * (radius || EARTH_RADIUS);
    },
    // Length of the open path in metres.
    computeLength: function (path, radius) {
      var p = points(path);
      var len = 0;
      for (var i = 1; i < p.length; i++) len += maps.geometry.spherical.computeDistanceBetween(p[i - 1], p[i], radius);
      return len;
    }
  };
})(window, window.google.maps);
