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
