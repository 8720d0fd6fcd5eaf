<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_GB">
<context>
    <name>QObject</name>
    <message>
        <source>Abort</source>
        <translation>Afbreken</translation>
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
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nee</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormAbout</name>
    <message>
        <source>Copyright (C) the Varnolt developers.</source>
        <translation>Copyright (C) de ontwikkelaars van Varnolt.</translation>
    </message>
    <message>
        <source>Map and image tiles: %1</source>
        <translation>Kaart- en beeldtegels: %1</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Alle rechten voorbehouden</translation>
    </message>
    <message>
        <source>Varnolt and the Varnolt logo are the names and marks of the Varnolt project.</source>
        <translation>Varnolt en het Varnolt-logo zijn namen en merken van het Varnolt-project.</translation>
    </message>
    <message>
        <source>Portions use the FreeImage open source image library.</source>
        <translation>Delen van dit programma gebruiken de opensource-afbeeldingsbibliotheek FreeImage.</translation>
    </message>
    <message>
        <source>See https://freeimage.sourceforge.io for details on the FreeImage project.</source>
        <translation>Zie https://freeimage.sourceforge.io voor details over het FreeImage-project.</translation>
    </message>
    <message>
        <source>FreeImage is used under the GNU license.</source>
        <translation>FreeImage wordt gebruikt onder de GNU-licentie.</translation>
    </message>
    <message>
        <source>Portions use the assimp open source library.</source>
        <translation>Delen van dit programma gebruiken de opensourcebibliotheek assimp.</translation>
    </message>
    <message>
        <source>Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license.</source>
        <translation>Open Asset Import Library (assimp), Copyright (c) het assimp-team, gebruikt onder de BSD-licentie.</translation>
    </message>
    <message>
        <source>Technology of the Qt toolkit is used under licence (GNU LGPL version 3).</source>
        <translation>De technologie van de Qt-toolkit wordt onder licentie gebruikt (GNU LGPL versie 3).</translation>
    </message>
    <message>
        <source>The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet contributors, used under the BSD license.</source>
        <translation>De kaartpagina wordt getekend met de bibliotheek Leaflet, Copyright (c) Volodymyr Agafonkin en de bijdragers aan Leaflet, gebruikt onder de BSD-licentie.</translation>
    </message>
    <message>
        <source>DXF is a registered trademark of Autodesk, Inc.</source>
        <translation>DXF is een gedeponeerd handelsmerk van Autodesk, Inc.</translation>
    </message>
    <message>
        <source>The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own.</source>
        <translation>De terreinmodelleerder (TIN-triangulatie) en de hoogtelijnmodelleerder zijn eigen ontwikkelingen van Varnolt.</translation>
    </message>
    <message>
        <source>This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).</source>
        <translation>De software gebruikt de Shuttle Radar Topography Mission (SRTM) van NASA.</translation>
    </message>
    <message>
        <source>Copyright (C) the Varnolt developers. All rights reserved.</source>
        <translation>Copyright (C) de ontwikkelaars van Varnolt. Alle rechten voorbehouden.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormProgressBar</name>
    <message>
        <source>Progress...</source>
        <translation>Voortgang...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Even geduld...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Afbreken</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormZorvikOptions</name>
    <message>
        <source>Drawing (DXF)</source>
        <translation>Tekening (DXF)</translation>
    </message>
    <message>
        <source>Elevation labels on the index contours</source>
        <translation>Hoogtelabels op de hoofdhoogtelijnen</translation>
    </message>
    <message>
        <source>Contours also as 2D polylines at their elevation</source>
        <translation>Hoogtelijnen ook als 2D-polylijnen op hun hoogte</translation>
    </message>
    <message>
        <source>Label height</source>
        <translation>Labelhoogte</translation>
    </message>
    <message>
        <source>Label spacing</source>
        <translation>Labelafstand</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automatisch</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>Find my position online at start-up</source>
        <translation>Mijn positie bij het starten online opzoeken</translation>
    </message>
    <message>
        <source>Images from the static map service (needs the key)</source>
        <translation>Afbeeldingen van de statische kaartdienst (vereist de sleutel)</translation>
    </message>
    <message>
        <source>Address search with the key&apos;s geocoder</source>
        <translation>Adressen zoeken met de geocoder van de sleutel</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Algemeen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systeem</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Talen</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Coördinatenstelsel</translation>
    </message>
    <message>
        <source>UTM projection</source>
        <translation>UTM-projectie</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Hemisphere</source>
        <translation>Halfrond</translation>
    </message>
    <message>
        <source>Google Key </source>
        <translation>Google-sleutel </translation>
    </message>
    <message>
        <source>Get Google API Key</source>
        <translation>Google API-sleutel aanvragen</translation>
    </message>
    <message>
        <source>How to get Google Maps Api Key</source>
        <translation>Hoe krijg ik een Google Maps API-sleutel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Engels</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spaans</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Frans</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Duits</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italiaans</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Nederlands</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tsjechisch</translation>
    </message>
    <message>
        <source>The cache holds %1 MB</source>
        <translation>De cache bevat %1 MB</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>geen sleutel</translation>
    </message>
    <message>
        <source>your key</source>
        <translation>uw sleutel</translation>
    </message>
    <message>
        <source>Map tiles: %1</source>
        <translation>Kaarttegels: %1</translation>
    </message>
    <message>
        <source>Static map: %1</source>
        <translation>Statische kaart: %1</translation>
    </message>
    <message>
        <source>Keyed geocoder: %1</source>
        <translation>Geocoder met sleutel: %1</translation>
    </message>
    <message>
        <source>Open search: %1</source>
        <translation>Open zoekdienst: %1</translation>
    </message>
    <message>
        <source>Keyed service: %1</source>
        <translation>Dienst met sleutel: %1</translation>
    </message>
    <message>
        <source>Open API: %1, dataset %2</source>
        <translation>Open API: %1, dataset %2</translation>
    </message>
    <message>
        <source>IP lookup: %1</source>
        <translation>IP-opzoeking: %1</translation>
    </message>
    <message>
        <source>off</source>
        <translation>uit</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Diensten</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In gebruik</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Sleutel</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Kaart</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Afbeelding</translation>
    </message>
    <message>
        <source>Address search</source>
        <translation>Adres zoeken</translation>
    </message>
    <message>
        <source>Elevation service</source>
        <translation>Hoogtedienst</translation>
    </message>
    <message>
        <source>DEM sources</source>
        <translation>DEM-bronnen</translation>
    </message>
    <message>
        <source>Position at start-up</source>
        <translation>Positie bij het starten</translation>
    </message>
    <message>
        <source>Elevations from the keyed service (needs the key)</source>
        <translation>Hoogten van de dienst met sleutel (vereist de sleutel)</translation>
    </message>
    <message>
        <source>Elevation dataset</source>
        <translation>Hoogtedataset</translation>
    </message>
    <message>
        <source>Image and tile cache</source>
        <translation>Afbeelding en tegelcache</translation>
    </message>
    <message>
        <source>Margin around the zone</source>
        <translation>Marge rond de zone</translation>
    </message>
    <message>
        <source>Tile cache size limit</source>
        <translation>Maximale grootte van de cache</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Cache legen</translation>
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
        <translation>Geografisch</translation>
    </message>
    <message>
        <source>Show Zone</source>
        <translation>Zone tonen</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Afbeelding tonen</translation>
    </message>
    <message>
        <source>Show TIN</source>
        <translation>TIN tonen</translation>
    </message>
    <message>
        <source>Show CDL</source>
        <translation>Hoogtelijnen tonen</translation>
    </message>
    <message>
        <source>Fit the zone and the model</source>
        <translation>Zone en model passend tonen</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Terug</translation>
    </message>
</context>
<context>
    <name>varnolt::TMainFormZorvik</name>
    <message>
        <source>draw a zone of at least three points on the map first</source>
        <translation>teken eerst een zone van ten minste drie punten op de kaart</translation>
    </message>
    <message>
        <source>acquire a 3D model first</source>
        <translation>verkrijg eerst een 3D-model</translation>
    </message>
    <message>
        <source>acquire a 3D model or an image first</source>
        <translation>verkrijg eerst een 3D-model of een afbeelding</translation>
    </message>
    <message>
        <source>no zone edit to undo</source>
        <translation>geen zonewijziging om ongedaan te maken</translation>
    </message>
    <message>
        <source>no undone zone edit to redo</source>
        <translation>geen ongedaan gemaakte zonewijziging om opnieuw uit te voeren</translation>
    </message>
    <message>
        <source>Export aborted; nothing was written.</source>
        <translation>Export afgebroken; er is niets geschreven.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Geen recente projecten</translation>
    </message>
    <message>
        <source>3D Map</source>
        <translation>3D-kaart</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acties</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Ondersteuning</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nieuw project</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Project openen</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Project opslaan</translation>
    </message>
    <message>
        <source>Save Project as</source>
        <translation>Project opslaan als</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>Delete survey</source>
        <translation>Opmeting verwijderen</translation>
    </message>
    <message>
        <source>Acquire 3D model</source>
        <translation>3D-model ophalen</translation>
    </message>
    <message>
        <source>Acquire Image</source>
        <translation>Afbeelding ophalen</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Hoogtelijnen</translation>
    </message>
    <message>
        <source>Show survey</source>
        <translation>Opmeting tonen</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Gegevens exporteren</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Model source</source>
        <translation>Modelbron</translation>
    </message>
    <message>
        <source>Points density</source>
        <translation>Puntdichtheid</translation>
    </message>
    <message>
        <source>Map type</source>
        <translation>Kaarttype</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Max. afbeeldingsgrootte</translation>
    </message>
    <message>
        <source>Contour lines step</source>
        <translation>Hoogtelijninterval</translation>
    </message>
    <message>
        <source>Highlight every</source>
        <translation>Markeer elke</translation>
    </message>
    <message>
        <source>Highlight step</source>
        <translation>Markeringsinterval</translation>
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
        <translation>DEM-bestand…</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Hoogste</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoog</translation>
    </message>
    <message>
        <source>Mild</source>
        <translation>Gemiddeld</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Laag</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Laagste</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Terrein</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satelliet</translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation>Wegenkaart</translation>
    </message>
    <message>
        <source>Multi-image mosaic</source>
        <translation>Mozaïek van meerdere afbeeldingen</translation>
    </message>
    <message>
        <source>Export in local coordinates</source>
        <translation>Exporteren in lokale coördinaten</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>Varnolt on the web</source>
        <translation>Varnolt op het web</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Afbeelding</translation>
    </message>
    <message>
        <source>Place or latitude, longitude</source>
        <translation>Plaats of breedtegraad, lengtegraad</translation>
    </message>
    <message>
        <source>Varnolt terrain surveys</source>
        <translation>Varnolt terreinopmetingen</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Er is een onverwachte fout opgetreden.</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value.</source>
        <translation>'%1' is geen geldige gehele waarde.</translation>
    </message>
    <message>
        <source>The project could not be saved to "%1": %2</source>
        <translation>Het project kon niet worden opgeslagen in "%1": %2</translation>
    </message>
    <message>
        <source>Nothing was exported to "%1": the survey has no data for this format.</source>
        <translation>Er is niets geëxporteerd naar "%1": de opmeting bevat geen gegevens voor deze indeling.</translation>
    </message>
    <message>
        <source>written: %1, %2</source>
        <translation>geschreven: %1, %2</translation>
    </message>
    <message>
        <source>written: %1, %2, in %3</source>
        <translation>geschreven: %1, %2, in %3</translation>
    </message>
    <message>
        <source>Import zone…</source>
        <translation>Zone importeren…</translation>
    </message>
    <message>
        <source>Import zone</source>
        <translation>Zone importeren</translation>
    </message>
    <message>
        <source>The zone could not be imported: %1</source>
        <translation>De zone kon niet worden geïmporteerd: %1</translation>
    </message>
    <message>
        <source>%1 (%2 vertices)</source>
        <translation>%1 (%2 hoekpunten)</translation>
    </message>
    <message>
        <source>The zone "%1" has %2 vertices; it was simplified to %3, the most a zone holds.</source>
        <translation>De zone "%1" heeft %2 hoekpunten; ze is vereenvoudigd tot %3, het maximum voor een zone.</translation>
    </message>
    <message>
        <source>The file holds several polygons. Zone:</source>
        <translation>Het bestand bevat meerdere polygonen. Zone:</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Kaart</translation>
    </message>
    <message>
        <source>Draw zone</source>
        <translation>Zone tekenen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Ongedaan maken</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Opnieuw</translation>
    </message>
    <message>
        <source>Acquired data</source>
        <translation>Verkregen gegevens</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Inzoomen</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Uitzoomen</translation>
    </message>
    <message>
        <source>Drawing the zone: a click on the map adds a vertex.</source>
        <translation>Zone tekenen: een klik op de kaart voegt een hoekpunt toe.</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Afdrukken / PDF…</translation>
    </message>
    <message>
        <source>Cut / Fill…</source>
        <translation>Ontgraving / ophoging…</translation>
    </message>
    <message>
        <source>No layer</source>
        <translation>Geen laag</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Helling</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Expositie</translation>
    </message>
    <message>
        <source>Cut and fill</source>
        <translation>Ontgraving en ophoging</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>acquire a 3D model and an image first</source>
        <translation>verkrijg eerst een 3D-model en een afbeelding</translation>
    </message>
    <message>
        <source>run Cut / Fill first</source>
        <translation>voer eerst Ontgraving / ophoging uit</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a height in metres.</source>
        <translation>‘%1’ is geen hoogte in meters.</translation>
    </message>
    <message>
        <source>The survey sheet &quot;%1&quot; was not written: %2</source>
        <translation>Het opmetingsblad ‘%1’ is niet geschreven: %2</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profiel</translation>
    </message>
    <message>
        <source>Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Profiel tekenen: een klik voegt een hoekpunt toe, een dubbelklik of Enter rondt af, Esc annuleert.</translation>
    </message>
    <message>
        <source>Colour layer</source>
        <translation>Kleurlaag</translation>
    </message>
    <message>
        <source>Profile on map</source>
        <translation>Profiel op de kaart</translation>
    </message>
    <message>
        <source>Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Profiel tekenen op de kaart: een klik voegt een hoekpunt toe, een dubbelklik of Enter rondt af, Esc annuleert.</translation>
    </message>
    <message>
        <source>Cut and fill: click the plane's three points in the survey view, Esc cancels.</source>
        <translation>Ontgraving en ophoging: klik de drie punten van het vlak aan in de opmetingsweergave, Esc annuleert.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormCutFill</name>
    <message>
        <source>Cut and fill</source>
        <translation>Ontgraving en ophoging</translation>
    </message>
    <message>
        <source>Horizontal plane at height (m)</source>
        <translation>Horizontaal vlak op hoogte (m)</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <translation>Best passend vlak</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <translation>Vlak door drie punten</translation>
    </message>
    <message>
        <source>Easting (m)</source>
        <translation>Oostwaarde (m)</translation>
    </message>
    <message>
        <source>Northing (m)</source>
        <translation>Noordwaarde (m)</translation>
    </message>
    <message>
        <source>Height (m)</source>
        <translation>Hoogte (m)</translation>
    </message>
    <message>
        <source>Pick in the survey view</source>
        <translation>Kiezen in de opmetingsweergave</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormSheetPaper</name>
    <message>
        <source>Survey sheet</source>
        <translation>Opmetingsblad</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Liggend</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Staand</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Oriëntatie</translation>
    </message>
</context>
<context>
    <name>varnolt::TOutputCrsChooser</name>
    <message>
        <source>Output coordinate system</source>
        <translation>Coördinatenstelsel van de uitvoer</translation>
    </message>
    <message>
        <source>Automatic UTM (the survey&apos;s zone)</source>
        <translation>UTM automatisch (de zone van de opmeting)</translation>
    </message>
    <message>
        <source>UTM zone</source>
        <translation>UTM-zone</translation>
    </message>
    <message>
        <source>EPSG</source>
        <translation>EPSG</translation>
    </message>
    <message>
        <source>Search by name or code</source>
        <translation>Zoeken op naam of code</translation>
    </message>
</context>
</TS>
