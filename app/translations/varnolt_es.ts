<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_GB">
<context>
    <name>QObject</name>
    <message>
        <source>Abort</source>
        <translation>Anular</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormAbout</name>
    <message>
        <source>Copyright (C) the Varnolt developers.</source>
        <translation>Copyright (C) los desarrolladores de Varnolt.</translation>
    </message>
    <message>
        <source>Map and image tiles: %1</source>
        <translation>Teselas de mapa e imagen: %1</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Todos los derechos reservados</translation>
    </message>
    <message>
        <source>Varnolt and the Varnolt logo are the names and marks of the Varnolt project.</source>
        <translation>Varnolt y el logotipo de Varnolt son nombres y marcas del proyecto Varnolt.</translation>
    </message>
    <message>
        <source>Portions use the FreeImage open source image library.</source>
        <translation>Partes de este programa utilizan la biblioteca de imágenes de código abierto FreeImage.</translation>
    </message>
    <message>
        <source>See https://freeimage.sourceforge.io for details on the FreeImage project.</source>
        <translation>Consulte https://freeimage.sourceforge.io para más detalles sobre el proyecto FreeImage.</translation>
    </message>
    <message>
        <source>FreeImage is used under the GNU license.</source>
        <translation>FreeImage se utiliza bajo la licencia GNU.</translation>
    </message>
    <message>
        <source>Portions use the assimp open source library.</source>
        <translation>Partes de este programa utilizan la biblioteca de código abierto assimp.</translation>
    </message>
    <message>
        <source>Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license.</source>
        <translation>Open Asset Import Library (assimp), Copyright (c) el equipo de assimp, utilizada bajo la licencia BSD.</translation>
    </message>
    <message>
        <source>Technology of the Qt toolkit is used under licence (GNU LGPL version 3).</source>
        <translation>La tecnología del kit de herramientas Qt se utiliza bajo licencia (GNU LGPL versión 3).</translation>
    </message>
    <message>
        <source>The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet contributors, used under the BSD license.</source>
        <translation>La página del mapa se dibuja con la biblioteca Leaflet, Copyright (c) Volodymyr Agafonkin y los colaboradores de Leaflet, utilizada bajo la licencia BSD.</translation>
    </message>
    <message>
        <source>DXF is a registered trademark of Autodesk, Inc.</source>
        <translation>DXF es una marca registrada de Autodesk, Inc.</translation>
    </message>
    <message>
        <source>The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own.</source>
        <translation>El modelador del terreno (triangulación TIN) y el de curvas de nivel son propios de Varnolt.</translation>
    </message>
    <message>
        <source>This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).</source>
        <translation>El programa utiliza los datos de la Shuttle Radar Topography Mission (SRTM) de la NASA.</translation>
    </message>
    <message>
        <source>Copyright (C) the Varnolt developers. All rights reserved.</source>
        <translation>Copyright (C) los desarrolladores de Varnolt. Todos los derechos reservados.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormProgressBar</name>
    <message>
        <source>Progress...</source>
        <translation>Progreso...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Anular</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormZorvikOptions</name>
    <message>
        <source>Drawing (DXF)</source>
        <translation>Dibujo (DXF)</translation>
    </message>
    <message>
        <source>Elevation labels on the index contours</source>
        <translation>Etiquetas de cota en las curvas maestras</translation>
    </message>
    <message>
        <source>Contours also as 2D polylines at their elevation</source>
        <translation>Curvas también como polilíneas 2D a su cota</translation>
    </message>
    <message>
        <source>Label height</source>
        <translation>Altura de etiqueta</translation>
    </message>
    <message>
        <source>Label spacing</source>
        <translation>Separación de etiquetas</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automática</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Find my position online at start-up</source>
        <translation>Buscar mi posición en línea al iniciar</translation>
    </message>
    <message>
        <source>Images from the static map service (needs the key)</source>
        <translation>Imágenes del servicio de mapas estáticos (requiere la clave)</translation>
    </message>
    <message>
        <source>Address search with the key&apos;s geocoder</source>
        <translation>Búsqueda de direcciones con el geocodificador de la clave</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Idiomas</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Sistema de coordenadas</translation>
    </message>
    <message>
        <source>UTM projection</source>
        <translation>Proyección UTM</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zona</translation>
    </message>
    <message>
        <source>Hemisphere</source>
        <translation>Hemisferio</translation>
    </message>
    <message>
        <source>Google Key </source>
        <translation>Clave de Google </translation>
    </message>
    <message>
        <source>Get Google API Key</source>
        <translation>Obtener clave de API de Google</translation>
    </message>
    <message>
        <source>How to get Google Maps Api Key</source>
        <translation>Cómo obtener la clave de API de Google Maps</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Neerlandés</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Checo</translation>
    </message>
    <message>
        <source>The cache holds %1 MB</source>
        <translation>La caché ocupa %1 MB</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>sin clave</translation>
    </message>
    <message>
        <source>your key</source>
        <translation>su clave</translation>
    </message>
    <message>
        <source>Map tiles: %1</source>
        <translation>Teselas del mapa: %1</translation>
    </message>
    <message>
        <source>Static map: %1</source>
        <translation>Mapa estático: %1</translation>
    </message>
    <message>
        <source>Keyed geocoder: %1</source>
        <translation>Geocodificador con clave: %1</translation>
    </message>
    <message>
        <source>Open search: %1</source>
        <translation>Búsqueda abierta: %1</translation>
    </message>
    <message>
        <source>Keyed service: %1</source>
        <translation>Servicio con clave: %1</translation>
    </message>
    <message>
        <source>Open API: %1, dataset %2</source>
        <translation>API abierta: %1, conjunto de datos %2</translation>
    </message>
    <message>
        <source>IP lookup: %1</source>
        <translation>Búsqueda por IP: %1</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desactivado</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Servicios</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Servicio</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En uso</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Mapa</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Address search</source>
        <translation>Búsqueda de direcciones</translation>
    </message>
    <message>
        <source>Elevation service</source>
        <translation>Servicio de elevaciones</translation>
    </message>
    <message>
        <source>DEM sources</source>
        <translation>Fuentes DEM</translation>
    </message>
    <message>
        <source>Position at start-up</source>
        <translation>Posición al iniciar</translation>
    </message>
    <message>
        <source>Elevations from the keyed service (needs the key)</source>
        <translation>Elevaciones del servicio con clave (necesita la clave)</translation>
    </message>
    <message>
        <source>Elevation dataset</source>
        <translation>Conjunto de datos de elevación</translation>
    </message>
    <message>
        <source>Image and tile cache</source>
        <translation>Imagen y caché de teselas</translation>
    </message>
    <message>
        <source>Margin around the zone</source>
        <translation>Margen alrededor de la zona</translation>
    </message>
    <message>
        <source>Tile cache size limit</source>
        <translation>Tamaño máximo de la caché</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Vaciar caché</translation>
    </message>
</context>
<context>
    <name>varnolt::TFrameImageCAD</name>
    <message>
        <source>Pixel</source>
        <translation>Píxel</translation>
    </message>
    <message>
        <source>UTM</source>
        <translation>UTM</translation>
    </message>
    <message>
        <source>Geographic</source>
        <translation>Geográficas</translation>
    </message>
    <message>
        <source>Show Zone</source>
        <translation>Mostrar zona</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Mostrar imagen</translation>
    </message>
    <message>
        <source>Show TIN</source>
        <translation>Mostrar TIN</translation>
    </message>
    <message>
        <source>Show CDL</source>
        <translation>Mostrar curvas</translation>
    </message>
    <message>
        <source>Fit the zone and the model</source>
        <translation>Encuadrar la zona y el modelo</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Volver</translation>
    </message>
</context>
<context>
    <name>varnolt::TMainFormZorvik</name>
    <message>
        <source>draw a zone of at least three points on the map first</source>
        <translation>dibuje primero en el mapa una zona de al menos tres puntos</translation>
    </message>
    <message>
        <source>acquire a 3D model first</source>
        <translation>adquiera primero un modelo 3D</translation>
    </message>
    <message>
        <source>acquire a 3D model or an image first</source>
        <translation>adquiera primero un modelo 3D o una imagen</translation>
    </message>
    <message>
        <source>no zone edit to undo</source>
        <translation>no hay ninguna edición de la zona que deshacer</translation>
    </message>
    <message>
        <source>no undone zone edit to redo</source>
        <translation>no hay ninguna edición de la zona deshecha que rehacer</translation>
    </message>
    <message>
        <source>Export aborted; nothing was written.</source>
        <translation>Exportación cancelada; no se escribió nada.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>No hay proyectos recientes</translation>
    </message>
    <message>
        <source>3D Map</source>
        <translation>Mapa 3D</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Soporte</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nuevo proyecto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir proyecto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar proyecto</translation>
    </message>
    <message>
        <source>Save Project as</source>
        <translation>Guardar proyecto como</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Delete survey</source>
        <translation>Eliminar levantamiento</translation>
    </message>
    <message>
        <source>Acquire 3D model</source>
        <translation>Adquirir modelo 3D</translation>
    </message>
    <message>
        <source>Acquire Image</source>
        <translation>Adquirir imagen</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Curvas de nivel</translation>
    </message>
    <message>
        <source>Show survey</source>
        <translation>Mostrar levantamiento</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Exportar datos</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Model source</source>
        <translation>Origen del modelo</translation>
    </message>
    <message>
        <source>Points density</source>
        <translation>Densidad de puntos</translation>
    </message>
    <message>
        <source>Map type</source>
        <translation>Tipo de mapa</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Tamaño máx. de imagen</translation>
    </message>
    <message>
        <source>Contour lines step</source>
        <translation>Equidistancia de curvas</translation>
    </message>
    <message>
        <source>Highlight every</source>
        <translation>Resaltar cada</translation>
    </message>
    <message>
        <source>Highlight step</source>
        <translation>Paso resaltado</translation>
    </message>
    <message>
        <source>SRTM 3</source>
        <translation>SRTM 3</translation>
    </message>
    <message>
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>SRTM 1″ (30 m)</source>
        <translation>SRTM 1″ (30 m)</translation>
    </message>
    <message>
        <source>Copernicus DEM 30 m</source>
        <translation>Copernicus DEM 30 m</translation>
    </message>
    <message>
        <source>Copernicus DEM 90 m</source>
        <translation>Copernicus DEM 90 m</translation>
    </message>
    <message>
        <source>DEM file…</source>
        <translation>Archivo MDE…</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Máxima</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Mild</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Mínima</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satélite</translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation>Mapa de carreteras</translation>
    </message>
    <message>
        <source>Multi-image mosaic</source>
        <translation>Mosaico de varias imágenes</translation>
    </message>
    <message>
        <source>Export in local coordinates</source>
        <translation>Exportar en coordenadas locales</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Varnolt on the web</source>
        <translation>Varnolt en la web</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Place or latitude, longitude</source>
        <translation>Lugar o latitud, longitud</translation>
    </message>
    <message>
        <source>Varnolt terrain surveys</source>
        <translation>Varnolt: levantamientos del terreno</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Se ha producido un error inesperado.</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value.</source>
        <translation>'%1' no es un valor entero válido.</translation>
    </message>
    <message>
        <source>The project could not be saved to "%1": %2</source>
        <translation>No se pudo guardar el proyecto en "%1": %2</translation>
    </message>
    <message>
        <source>Nothing was exported to "%1": the survey has no data for this format.</source>
        <translation>No se exportó nada a "%1": el levantamiento no tiene datos para este formato.</translation>
    </message>
    <message>
        <source>written: %1, %2</source>
        <translation>escrito: %1, %2</translation>
    </message>
    <message>
        <source>written: %1, %2, in %3</source>
        <translation>escrito: %1, %2, en %3</translation>
    </message>
    <message>
        <source>Import zone…</source>
        <translation>Importar zona…</translation>
    </message>
    <message>
        <source>Import zone</source>
        <translation>Importar zona</translation>
    </message>
    <message>
        <source>The zone could not be imported: %1</source>
        <translation>No se pudo importar la zona: %1</translation>
    </message>
    <message>
        <source>%1 (%2 vertices)</source>
        <translation>%1 (%2 vértices)</translation>
    </message>
    <message>
        <source>The zone "%1" has %2 vertices; it was simplified to %3, the most a zone holds.</source>
        <translation>La zona "%1" tiene %2 vértices; se simplificó a %3, el máximo que admite una zona.</translation>
    </message>
    <message>
        <source>The file holds several polygons. Zone:</source>
        <translation>El archivo contiene varios polígonos. Zona:</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Mapa</translation>
    </message>
    <message>
        <source>Draw zone</source>
        <translation>Dibujar zona</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Acquired data</source>
        <translation>Datos adquiridos</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Drawing the zone: a click on the map adds a vertex.</source>
        <translation>Dibujo de la zona: un clic en el mapa añade un vértice.</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Imprimir / PDF…</translation>
    </message>
    <message>
        <source>Cut / Fill…</source>
        <translation>Desmonte / terraplén…</translation>
    </message>
    <message>
        <source>No layer</source>
        <translation>Sin capa</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Orientación</translation>
    </message>
    <message>
        <source>Cut and fill</source>
        <translation>Desmonte y terraplén</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Análisis</translation>
    </message>
    <message>
        <source>acquire a 3D model and an image first</source>
        <translation>primero obtenga un modelo 3D y una imagen</translation>
    </message>
    <message>
        <source>run Cut / Fill first</source>
        <translation>ejecute primero Desmonte / terraplén</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a height in metres.</source>
        <translation>«%1» no es una altura en metros.</translation>
    </message>
    <message>
        <source>The survey sheet &quot;%1&quot; was not written: %2</source>
        <translation>La hoja del levantamiento «%1» no se escribió: %2</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Dibujo de un perfil: un clic añade un vértice, un doble clic o Intro termina, Esc cancela.</translation>
    </message>
    <message>
        <source>Colour layer</source>
        <translation>Capa de color</translation>
    </message>
    <message>
        <source>Profile on map</source>
        <translation>Perfil en el mapa</translation>
    </message>
    <message>
        <source>Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Dibujando un perfil en el mapa: un clic añade un vértice, un doble clic o Intro termina, Esc cancela.</translation>
    </message>
    <message>
        <source>Cut and fill: click the plane's three points in the survey view, Esc cancels.</source>
        <translation>Desmonte y terraplén: haga clic en los tres puntos del plano en la vista del levantamiento, Esc cancela.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormCutFill</name>
    <message>
        <source>Cut and fill</source>
        <translation>Desmonte y terraplén</translation>
    </message>
    <message>
        <source>Horizontal plane at height (m)</source>
        <translation>Plano horizontal a la altura (m)</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <translation>Plano de mejor ajuste</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <translation>Plano por tres puntos</translation>
    </message>
    <message>
        <source>Easting (m)</source>
        <translation>Este (m)</translation>
    </message>
    <message>
        <source>Northing (m)</source>
        <translation>Norte (m)</translation>
    </message>
    <message>
        <source>Height (m)</source>
        <translation>Altura (m)</translation>
    </message>
    <message>
        <source>Pick in the survey view</source>
        <translation>Elegir en la vista del levantamiento</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormSheetPaper</name>
    <message>
        <source>Survey sheet</source>
        <translation>Hoja del levantamiento</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papel</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientación</translation>
    </message>
</context>
<context>
    <name>varnolt::TOutputCrsChooser</name>
    <message>
        <source>Output coordinate system</source>
        <translation>Sistema de coordenadas de salida</translation>
    </message>
    <message>
        <source>Automatic UTM (the survey&apos;s zone)</source>
        <translation>UTM automático (la zona del levantamiento)</translation>
    </message>
    <message>
        <source>UTM zone</source>
        <translation>Zona UTM</translation>
    </message>
    <message>
        <source>EPSG</source>
        <translation>EPSG</translation>
    </message>
    <message>
        <source>Search by name or code</source>
        <translation>Buscar por nombre o código</translation>
    </message>
</context>
</TS>
