# The parts of the map page, in the order they are put together: the page's frame, the
# map-service layer (after Leaflet) and the page script.
set(MAP_PAGE_FRAME map.html)
set(MAP_PAGE_LAYER_CSS service/service.css)
set(MAP_PAGE_LAYER_JS
  service/core.js
  service/map.js
  service/poly.js
  service/marker.js
  service/geometry.js
  service/services.js
)
set(MAP_PAGE_SCRIPT_JS
  script/fields.js
  script/zone.js
  script/mousemodes.js
  script/profile.js
  script/view.js
  script/markers.js
  script/elevation.js
  script/overlays.js
  script/drawings.js
  script/init.js
)
