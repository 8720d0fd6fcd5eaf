/*
 * Map page: the hidden fields through which the host reads results, and the page's icons.
 * The host calls the page's global functions and reads these fields right afterwards; the page
 * never calls the host.
 */
function setField(id, value) {
  document.getElementById(id).value = value;
}

function getField(id) {
  return document.getElementById(id).value;
}

function svgIcon(svg) {
  return 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" ' + svg + '</svg>');
}

// Marker icons: a standard blue dot (30 x 32) and small symbols for the special markers.
var ICON_BLUE_DOT = svgIcon('width="30" height="32"><path d="M15 31C15 31 5 18 5 11a10 10 0 0 1 20 0c0 7-10 20-10 20z" fill="#6991fd" stroke="#2c5bd8"/><circle cx="15" cy="11" r="3.5" fill="#ffffff"/>');
var ICON_DRONE = svgIcon('width="16" height="16"><circle cx="8" cy="8" r="3" fill="#202020"/><path d="M2 2L14 14M14 2L2 14" stroke="#202020" stroke-width="2"/><circle cx="2.5" cy="2.5" r="2" fill="#ff9800"/><circle cx="13.5" cy="2.5" r="2" fill="#ff9800"/><circle cx="2.5" cy="13.5" r="2" fill="#ff9800"/><circle cx="13.5" cy="13.5" r="2" fill="#ff9800"/>');
var ICON_POS = svgIcon('width="16" height="16"><circle cx="8" cy="8" r="6" fill="#ffeb3b" stroke="#000000" stroke-width="2"/><circle cx="8" cy="8" r="2" fill="#000000"/>');
var ICON_START = svgIcon('width="16" height="16"><circle cx="8" cy="8" r="7" fill="#2e7d32" stroke="#ffffff"/><path d="M6 4L12 8L6 12z" fill="#ffffff"/>');
var ICON_END = svgIcon('width="16" height="16"><circle cx="8" cy="8" r="7" fill="#c62828" stroke="#ffffff"/><rect x="5" y="5" width="6" height="6" fill="#ffffff"/>');
var ICON_PHOTO = svgIcon('width="16" height="16"><rect x="1" y="4" width="14" height="10" rx="2" fill="#37474f"/><circle cx="8" cy="9" r="3" fill="#ffffff"/><rect x="5" y="2" width="6" height="3" fill="#37474f"/>');
var ICON_LABEL = svgIcon('width="40" height="16"><rect x="0.5" y="0.5" width="39" height="15" rx="3" fill="#d32f2f" stroke="#ffffff"/>');
