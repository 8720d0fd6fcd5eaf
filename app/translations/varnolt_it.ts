<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_GB">
<context>
    <name>QObject</name>
    <message>
        <source>Abort</source>
        <translation>Interrompi</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sì</translation>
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
        <translation>Copyright (C) gli sviluppatori di Varnolt.</translation>
    </message>
    <message>
        <source>Map and image tiles: %1</source>
        <translation>Tessere di mappa e immagine: %1</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Tutti i diritti riservati</translation>
    </message>
    <message>
        <source>Varnolt and the Varnolt logo are the names and marks of the Varnolt project.</source>
        <translation>Varnolt e il logo Varnolt sono nomi e marchi del progetto Varnolt.</translation>
    </message>
    <message>
        <source>Portions use the FreeImage open source image library.</source>
        <translation>Parti di questo programma utilizzano la libreria di immagini open source FreeImage.</translation>
    </message>
    <message>
        <source>See https://freeimage.sourceforge.io for details on the FreeImage project.</source>
        <translation>Per i dettagli sul progetto FreeImage visitare https://freeimage.sourceforge.io.</translation>
    </message>
    <message>
        <source>FreeImage is used under the GNU license.</source>
        <translation>FreeImage è utilizzato secondo la licenza GNU.</translation>
    </message>
    <message>
        <source>Portions use the assimp open source library.</source>
        <translation>Parti di questo programma utilizzano la libreria open source assimp.</translation>
    </message>
    <message>
        <source>Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license.</source>
        <translation>Open Asset Import Library (assimp), Copyright (c) il team di assimp, utilizzata secondo la licenza BSD.</translation>
    </message>
    <message>
        <source>Technology of the Qt toolkit is used under licence (GNU LGPL version 3).</source>
        <translation>La tecnologia del toolkit Qt è utilizzata su licenza (GNU LGPL versione 3).</translation>
    </message>
    <message>
        <source>The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet contributors, used under the BSD license.</source>
        <translation>La pagina della mappa è disegnata con la libreria Leaflet, Copyright (c) Volodymyr Agafonkin e i collaboratori di Leaflet, utilizzata secondo la licenza BSD.</translation>
    </message>
    <message>
        <source>DXF is a registered trademark of Autodesk, Inc.</source>
        <translation>DXF è un marchio registrato di Autodesk, Inc.</translation>
    </message>
    <message>
        <source>The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own.</source>
        <translation>Il modellatore del terreno (triangolazione TIN) e quello delle curve di livello sono propri di Varnolt.</translation>
    </message>
    <message>
        <source>This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).</source>
        <translation>Il software utilizza la Shuttle Radar Topography Mission (SRTM) della NASA.</translation>
    </message>
    <message>
        <source>Copyright (C) the Varnolt developers. All rights reserved.</source>
        <translation>Copyright (C) gli sviluppatori di Varnolt. Tutti i diritti riservati.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormProgressBar</name>
    <message>
        <source>Progress...</source>
        <translation>Avanzamento...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Attendere prego...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompi</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormZorvikOptions</name>
    <message>
        <source>Drawing (DXF)</source>
        <translation>Disegno (DXF)</translation>
    </message>
    <message>
        <source>Elevation labels on the index contours</source>
        <translation>Quote sulle curve direttrici</translation>
    </message>
    <message>
        <source>Contours also as 2D polylines at their elevation</source>
        <translation>Curve anche come polilinee 2D alla loro quota</translation>
    </message>
    <message>
        <source>Label height</source>
        <translation>Altezza delle quote</translation>
    </message>
    <message>
        <source>Label spacing</source>
        <translation>Distanza tra le quote</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automatica</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Find my position online at start-up</source>
        <translation>Trova la mia posizione online all&apos;avvio</translation>
    </message>
    <message>
        <source>Images from the static map service (needs the key)</source>
        <translation>Immagini dal servizio di mappe statiche (richiede la chiave)</translation>
    </message>
    <message>
        <source>Address search with the key&apos;s geocoder</source>
        <translation>Ricerca indirizzi con il geocodificatore della chiave</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Lingue</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Sistema di coordinate</translation>
    </message>
    <message>
        <source>UTM projection</source>
        <translation>Proiezione UTM</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatica</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zona</translation>
    </message>
    <message>
        <source>Hemisphere</source>
        <translation>Emisfero</translation>
    </message>
    <message>
        <source>Google Key </source>
        <translation>Chiave Google </translation>
    </message>
    <message>
        <source>Get Google API Key</source>
        <translation>Ottieni chiave API di Google</translation>
    </message>
    <message>
        <source>How to get Google Maps Api Key</source>
        <translation>Come ottenere la chiave API di Google Maps</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglese</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spagnolo</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francese</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Tedesco</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Olandese</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Ceco</translation>
    </message>
    <message>
        <source>The cache holds %1 MB</source>
        <translation>La cache occupa %1 MB</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>nessuna chiave</translation>
    </message>
    <message>
        <source>your key</source>
        <translation>la sua chiave</translation>
    </message>
    <message>
        <source>Map tiles: %1</source>
        <translation>Tasselli della mappa: %1</translation>
    </message>
    <message>
        <source>Static map: %1</source>
        <translation>Mappa statica: %1</translation>
    </message>
    <message>
        <source>Keyed geocoder: %1</source>
        <translation>Geocodificatore con chiave: %1</translation>
    </message>
    <message>
        <source>Open search: %1</source>
        <translation>Ricerca aperta: %1</translation>
    </message>
    <message>
        <source>Keyed service: %1</source>
        <translation>Servizio con chiave: %1</translation>
    </message>
    <message>
        <source>Open API: %1, dataset %2</source>
        <translation>API aperta: %1, dataset %2</translation>
    </message>
    <message>
        <source>IP lookup: %1</source>
        <translation>Ricerca per IP: %1</translation>
    </message>
    <message>
        <source>off</source>
        <translation>disattivato</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Servizi</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Servizio</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In uso</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Chiave</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Mappa</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Address search</source>
        <translation>Ricerca indirizzi</translation>
    </message>
    <message>
        <source>Elevation service</source>
        <translation>Servizio altimetrico</translation>
    </message>
    <message>
        <source>DEM sources</source>
        <translation>Fonti DEM</translation>
    </message>
    <message>
        <source>Position at start-up</source>
        <translation>Posizione all&apos;avvio</translation>
    </message>
    <message>
        <source>Elevations from the keyed service (needs the key)</source>
        <translation>Quote dal servizio con chiave (richiede la chiave)</translation>
    </message>
    <message>
        <source>Elevation dataset</source>
        <translation>Dataset altimetrico</translation>
    </message>
    <message>
        <source>Image and tile cache</source>
        <translation>Immagine e cache dei tasselli</translation>
    </message>
    <message>
        <source>Margin around the zone</source>
        <translation>Margine attorno alla zona</translation>
    </message>
    <message>
        <source>Tile cache size limit</source>
        <translation>Dimensione massima della cache</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Svuota cache</translation>
    </message>
</context>
<context>
    <name>varnolt::TFrameImageCAD</name>
    <message>
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>UTM</source>
        <translation>UTM</translation>
    </message>
    <message>
        <source>Geographic</source>
        <translation>Geografiche</translation>
    </message>
    <message>
        <source>Show Zone</source>
        <translation>Mostra zona</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Mostra immagine</translation>
    </message>
    <message>
        <source>Show TIN</source>
        <translation>Mostra TIN</translation>
    </message>
    <message>
        <source>Show CDL</source>
        <translation>Mostra curve</translation>
    </message>
    <message>
        <source>Fit the zone and the model</source>
        <translation>Inquadra la zona e il modello</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Indietro</translation>
    </message>
</context>
<context>
    <name>varnolt::TMainFormZorvik</name>
    <message>
        <source>draw a zone of at least three points on the map first</source>
        <translation>disegnare prima sulla mappa una zona di almeno tre punti</translation>
    </message>
    <message>
        <source>acquire a 3D model first</source>
        <translation>acquisire prima un modello 3D</translation>
    </message>
    <message>
        <source>acquire a 3D model or an image first</source>
        <translation>acquisire prima un modello 3D o un&apos;immagine</translation>
    </message>
    <message>
        <source>no zone edit to undo</source>
        <translation>nessuna modifica della zona da annullare</translation>
    </message>
    <message>
        <source>no undone zone edit to redo</source>
        <translation>nessuna modifica annullata della zona da ripetere</translation>
    </message>
    <message>
        <source>Export aborted; nothing was written.</source>
        <translation>Esportazione interrotta; non è stato scritto nulla.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Nessun progetto recente</translation>
    </message>
    <message>
        <source>3D Map</source>
        <translation>Mappa 3D</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Azioni</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Supporto</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nuovo progetto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Apri progetto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salva progetto</translation>
    </message>
    <message>
        <source>Save Project as</source>
        <translation>Salva progetto con nome</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Delete survey</source>
        <translation>Elimina rilievo</translation>
    </message>
    <message>
        <source>Acquire 3D model</source>
        <translation>Acquisisci modello 3D</translation>
    </message>
    <message>
        <source>Acquire Image</source>
        <translation>Acquisisci immagine</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Curve di livello</translation>
    </message>
    <message>
        <source>Show survey</source>
        <translation>Mostra rilievo</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Esporta dati</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Model source</source>
        <translation>Origine del modello</translation>
    </message>
    <message>
        <source>Points density</source>
        <translation>Densità dei punti</translation>
    </message>
    <message>
        <source>Map type</source>
        <translation>Tipo di mappa</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Dimensione max immagine</translation>
    </message>
    <message>
        <source>Contour lines step</source>
        <translation>Equidistanza curve</translation>
    </message>
    <message>
        <source>Highlight every</source>
        <translation>Evidenzia ogni</translation>
    </message>
    <message>
        <source>Highlight step</source>
        <translation>Passo evidenziato</translation>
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
        <translation>File DEM…</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Massima</translation>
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
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Minima</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Terreno</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satellite</translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation>Mappa stradale</translation>
    </message>
    <message>
        <source>Multi-image mosaic</source>
        <translation>Mosaico multi-immagine</translation>
    </message>
    <message>
        <source>Export in local coordinates</source>
        <translation>Esporta in coordinate locali</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Varnolt on the web</source>
        <translation>Varnolt sul web</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Place or latitude, longitude</source>
        <translation>Luogo o latitudine, longitudine</translation>
    </message>
    <message>
        <source>Varnolt terrain surveys</source>
        <translation>Varnolt: rilievi del terreno</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Si è verificato un errore imprevisto.</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value.</source>
        <translation>'%1' non è un valore intero valido.</translation>
    </message>
    <message>
        <source>The project could not be saved to "%1": %2</source>
        <translation>Impossibile salvare il progetto in "%1": %2</translation>
    </message>
    <message>
        <source>Nothing was exported to "%1": the survey has no data for this format.</source>
        <translation>Nulla è stato esportato in "%1": il rilievo non contiene dati per questo formato.</translation>
    </message>
    <message>
        <source>written: %1, %2</source>
        <translation>scritto: %1, %2</translation>
    </message>
    <message>
        <source>written: %1, %2, in %3</source>
        <translation>scritto: %1, %2, in %3</translation>
    </message>
    <message>
        <source>Import zone…</source>
        <translation>Importa zona…</translation>
    </message>
    <message>
        <source>Import zone</source>
        <translation>Importa zona</translation>
    </message>
    <message>
        <source>The zone could not be imported: %1</source>
        <translation>Non è stato possibile importare la zona: %1</translation>
    </message>
    <message>
        <source>%1 (%2 vertices)</source>
        <translation>%1 (%2 vertici)</translation>
    </message>
    <message>
        <source>The zone "%1" has %2 vertices; it was simplified to %3, the most a zone holds.</source>
        <translation>La zona "%1" ha %2 vertici; è stata semplificata a %3, il massimo per una zona.</translation>
    </message>
    <message>
        <source>The file holds several polygons. Zone:</source>
        <translation>Il file contiene più poligoni. Zona:</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Mappa</translation>
    </message>
    <message>
        <source>Draw zone</source>
        <translation>Disegna zona</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Acquired data</source>
        <translation>Dati acquisiti</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Drawing the zone: a click on the map adds a vertex.</source>
        <translation>Disegno della zona: un clic sulla mappa aggiunge un vertice.</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Stampa / PDF…</translation>
    </message>
    <message>
        <source>Cut / Fill…</source>
        <translation>Scavo / riporto…</translation>
    </message>
    <message>
        <source>No layer</source>
        <translation>Nessun livello</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Pendenza</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>Cut and fill</source>
        <translation>Scavo e riporto</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analisi</translation>
    </message>
    <message>
        <source>acquire a 3D model and an image first</source>
        <translation>acquisire prima un modello 3D e un'immagine</translation>
    </message>
    <message>
        <source>run Cut / Fill first</source>
        <translation>eseguire prima Scavo / riporto</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a height in metres.</source>
        <translation>«%1» non è un'altezza in metri.</translation>
    </message>
    <message>
        <source>The survey sheet &quot;%1&quot; was not written: %2</source>
        <translation>Il foglio del rilievo «%1» non è stato scritto: %2</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Disegno di un profilo: un clic aggiunge un vertice, un doppio clic o Invio termina, Esc annulla.</translation>
    </message>
    <message>
        <source>Colour layer</source>
        <translation>Livello a colori</translation>
    </message>
    <message>
        <source>Profile on map</source>
        <translation>Profilo sulla mappa</translation>
    </message>
    <message>
        <source>Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Disegno di un profilo sulla mappa: un clic aggiunge un vertice, un doppio clic o Invio termina, Esc annulla.</translation>
    </message>
    <message>
        <source>Cut and fill: click the plane's three points in the survey view, Esc cancels.</source>
        <translation>Sterro e riporto: fare clic sui tre punti del piano nella vista del rilievo, Esc annulla.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormCutFill</name>
    <message>
        <source>Cut and fill</source>
        <translation>Scavo e riporto</translation>
    </message>
    <message>
        <source>Horizontal plane at height (m)</source>
        <translation>Piano orizzontale alla quota (m)</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <translation>Piano di miglior adattamento</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <translation>Piano per tre punti</translation>
    </message>
    <message>
        <source>Easting (m)</source>
        <translation>Est (m)</translation>
    </message>
    <message>
        <source>Northing (m)</source>
        <translation>Nord (m)</translation>
    </message>
    <message>
        <source>Height (m)</source>
        <translation>Quota (m)</translation>
    </message>
    <message>
        <source>Pick in the survey view</source>
        <translation>Scegli nella vista del rilievo</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormSheetPaper</name>
    <message>
        <source>Survey sheet</source>
        <translation>Foglio del rilievo</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Orizzontale</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Carta</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientamento</translation>
    </message>
</context>
<context>
    <name>varnolt::TOutputCrsChooser</name>
    <message>
        <source>Output coordinate system</source>
        <translation>Sistema di coordinate di uscita</translation>
    </message>
    <message>
        <source>Automatic UTM (the survey&apos;s zone)</source>
        <translation>UTM automatico (la zona del rilievo)</translation>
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
        <translation>Cerca per nome o codice</translation>
    </message>
</context>
</TS>
