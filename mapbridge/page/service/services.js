/*
 * Map-service layer, web services: the geocoder and the elevation service. Requests go to the
 * page's host in the REST formats of the usual map services (JSON answers with "status" and
 * "results"), with the key as query parameter; the host forwards them to the services it is
 * set up with. Every request ends in exactly one callback: a transport failure, a time-out or
 * an unreadable answer is reported with an error status and no results.
 */
(function (window, maps) {
  'use strict';

  var REQUEST_TIMEOUT_MS = 30000;

  // GET address, then done(status, json): status is the answer's own status, or failStatus
  // when the answer did not come or could not be read.
  function getJson(address, failStatus, done) {
    var xhr = new window.XMLHttpRequest();
    var finished = false;
    function finish(status, json) {
      if (finished) return;
      finished = true;
      done(status, json);
    }
    xhr.open('GET', address, true);
    xhr.timeout = REQUEST_TIMEOUT_MS;
    xhr.onload = function () {
      var json = null;
      try {
        json = JSON.parse(xhr.responseText);
      } catch (e) {
        json = null;
      }
      if (!json || typeof json.status !== 'string') {
        finish(failStatus, null);
        return;
      }
      finish(json.status, json);
    };
    xhr.onerror = function () { finish(failStatus, null); };
    xhr.ontimeout = function () { finish(failStatus, null); };
    xhr.onabort = function () { finish(failStatus, null); };
    try {
      xhr.send();
    } catch (e) {
      window.setTimeout(function () { finish(failStatus, null); }, 0);
    }
  }

  function withKey(address) {
    return address + '&key=' + encodeURIComponent(maps.serviceKey);
  }

  function location(loc) {
    return loc && isFinite(loc.lat) && isFinite(loc.lng) ? new maps.LatLng(loc.lat, loc.lng) : null;
  }

  function pathText(points) {
    return points.map(function (p) {
      p = maps.toLatLng(p);
      return p.lat() + ',' + p.lng();
    }).join('|');
  }

  maps.Geocoder = function () {};
  maps.Geocoder.prototype.geocode = function (request, callback) {
    var address = withKey(maps.serviceBase + 'maps/api/geocode/json?address=' + encodeURIComponent(request.address || ''));
    getJson(address, maps.GeocoderStatus.ERROR, function (status, json) {
      var results = [];
      if (json && status === maps.GeocoderStatus.OK && Array.isArray(json.results)) {
        json.results.forEach(function (r) {
          var loc = location(r && r.geometry && r.geometry.location);
          if (loc) results.push({ formatted_address: r.formatted_address || '', geometry: { location: loc } });
        });
        if (results.length === 0) status = maps.GeocoderStatus.ZERO_RESULTS;
      }
      callback(results, status);
    });
  };

  function elevationResults(json) {
    var results = [];
    if (json && Array.isArray(json.results)) {
      json.results.forEach(function (r) {
        var loc = location(r && r.location);
        if (loc && r && isFinite(r.elevation)) results.push({ elevation: Number(r.elevation), location: loc, resolution: Number(r.resolution) || 0 });
      });
    }
    return results;
  }

  maps.ElevationService = function () {};
  maps.ElevationService.prototype.getElevationForLocations = function (request, callback) {
    var address = withKey(maps.serviceBase + 'maps/api/elevation/json?locations=' + encodeURIComponent(pathText(request.locations || [])));
    getJson(address, maps.ElevationStatus.UNKNOWN_ERROR, function (status, json) {
      callback(status === maps.ElevationStatus.OK ? elevationResults(json) : [], status);
    });
  };
  maps.ElevationService.prototype.getElevationAlongPath = function (request, callback) {
    var address = withKey(maps.serviceBase + 'maps/api/elevation/json?path=' + encodeURIComponent(pathText(request.path || [])) +
      '&samples=' + (request.samples | 0));
    getJson(address, maps.ElevationStatus.UNKNOWN_ERROR, function (status, json) {
      callback(status === maps.ElevationStatus.OK ? elevationResults(json) : [], status);
    });
  };
})(window, window.google.maps);
