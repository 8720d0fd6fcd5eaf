<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
<context>
    <name>QObject</name>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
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
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormAbout</name>
    <message>
        <source>Copyright (C) the Varnolt developers.</source>
        <translation>Copyright (C) die Entwickler von Varnolt.</translation>
    </message>
    <message>
        <source>Map and image tiles: %1</source>
        <translation>Karten- und Bildkacheln: %1</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Alle Rechte vorbehalten</translation>
    </message>
    <message>
        <source>Varnolt and the Varnolt logo are the names and marks of the Varnolt project.</source>
        <translation>Varnolt und das Varnolt-Logo sind Namen und Marken des Varnolt-Projekts.</translation>
    </message>
    <message>
        <source>Portions use the FreeImage open source image library.</source>
        <translation>Teile dieses Programms verwenden die Open-Source-Bildbibliothek FreeImage.</translation>
    </message>
    <message>
        <source>See https://freeimage.sourceforge.io for details on the FreeImage project.</source>
        <translation>Einzelheiten zum FreeImage-Projekt unter https://freeimage.sourceforge.io.</translation>
    </message>
    <message>
        <source>FreeImage is used under the GNU license.</source>
        <translation>FreeImage wird unter der GNU-Lizenz verwendet.</translation>
    </message>
    <message>
        <source>Portions use the assimp open source library.</source>
        <translation>Teile dieses Programms verwenden die Open-Source-Bibliothek assimp.</translation>
    </message>
    <message>
        <source>Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license.</source>
        <translation>Open Asset Import Library (assimp), Copyright (c) das assimp-Team, verwendet unter der BSD-Lizenz.</translation>
    </message>
    <message>
        <source>Technology of the Qt toolkit is used under licence (GNU LGPL version 3).</source>
        <translation>Die Technologie des Qt-Toolkits wird unter Lizenz verwendet (GNU LGPL Version 3).</translation>
    </message>
    <message>
        <source>The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet contributors, used under the BSD license.</source>
        <translation>Die Kartenseite wird mit der Bibliothek Leaflet gezeichnet, Copyright (c) Volodymyr Agafonkin und die Leaflet-Mitwirkenden, verwendet unter der BSD-Lizenz.</translation>
    </message>
    <message>
        <source>DXF is a registered trademark of Autodesk, Inc.</source>
        <translation>DXF ist eine eingetragene Marke von Autodesk, Inc.</translation>
    </message>
    <message>
        <source>The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own.</source>
        <translation>Der Geländemodellierer (TIN-Triangulation) und der Höhenlinienmodellierer sind Eigenentwicklungen von Varnolt.</translation>
    </message>
    <message>
        <source>This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).</source>
        <translation>Die Software verwendet die Shuttle Radar Topography Mission (SRTM) der NASA.</translation>
    </message>
    <message>
        <source>Copyright (C) the Varnolt developers. All rights reserved.</source>
        <translation>Copyright (C) die Entwickler von Varnolt. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormProgressBar</name>
    <message>
        <source>Progress...</source>
        <translation>Fortschritt...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormZorvikOptions</name>
    <message>
        <source>Drawing (DXF)</source>
        <translation>Zeichnung (DXF)</translation>
    </message>
    <message>
        <source>Elevation labels on the index contours</source>
        <translation>Höhenbeschriftung an den Zählhöhenlinien</translation>
    </message>
    <message>
        <source>Contours also as 2D polylines at their elevation</source>
        <translation>Höhenlinien auch als 2D-Polylinien auf ihrer Höhe</translation>
    </message>
    <message>
        <source>Label height</source>
        <translation>Beschriftungshöhe</translation>
    </message>
    <message>
        <source>Label spacing</source>
        <translation>Beschriftungsabstand</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automatisch</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Find my position online at start-up</source>
        <translation>Beim Start meine Position online ermitteln</translation>
    </message>
    <message>
        <source>Images from the static map service (needs the key)</source>
        <translation>Bilder vom statischen Kartendienst (benötigt den Schlüssel)</translation>
    </message>
    <message>
        <source>Address search with the key&apos;s geocoder</source>
        <translation>Adresssuche mit dem Geocoder des Schlüssels</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Koordinatensystem</translation>
    </message>
    <message>
        <source>UTM projection</source>
        <translation>UTM-Projektion</translation>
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
        <translation>Hemisphäre</translation>
    </message>
    <message>
        <source>Google Key </source>
        <translation>Google-Schlüssel </translation>
    </message>
    <message>
        <source>Get Google API Key</source>
        <translation>Google-API-Schlüssel anfordern</translation>
    </message>
    <message>
        <source>How to get Google Maps Api Key</source>
        <translation>So erhalten Sie einen Google-Maps-API-Schlüssel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <source>The cache holds %1 MB</source>
        <translation>Der Cache belegt %1 MB</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>kein Schlüssel</translation>
    </message>
    <message>
        <source>your key</source>
        <translation>Ihr Schlüssel</translation>
    </message>
    <message>
        <source>Map tiles: %1</source>
        <translation>Kartenkacheln: %1</translation>
    </message>
    <message>
        <source>Static map: %1</source>
        <translation>Statische Karte: %1</translation>
    </message>
    <message>
        <source>Keyed geocoder: %1</source>
        <translation>Geocoder mit Schlüssel: %1</translation>
    </message>
    <message>
        <source>Open search: %1</source>
        <translation>Offene Suche: %1</translation>
    </message>
    <message>
        <source>Keyed service: %1</source>
        <translation>Dienst mit Schlüssel: %1</translation>
    </message>
    <message>
        <source>Open API: %1, dataset %2</source>
        <translation>Offene API: %1, Datensatz %2</translation>
    </message>
    <message>
        <source>IP lookup: %1</source>
        <translation>IP-Abfrage: %1</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Dienste</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>Verwendet</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Address search</source>
        <translation>Adresssuche</translation>
    </message>
    <message>
        <source>Elevation service</source>
        <translation>Höhendienst</translation>
    </message>
    <message>
        <source>DEM sources</source>
        <translation>DGM-Quellen</translation>
    </message>
    <message>
        <source>Position at start-up</source>
        <translation>Position beim Start</translation>
    </message>
    <message>
        <source>Elevations from the keyed service (needs the key)</source>
        <translation>Höhen vom Dienst mit Schlüssel (braucht den Schlüssel)</translation>
    </message>
    <message>
        <source>Elevation dataset</source>
        <translation>Höhendatensatz</translation>
    </message>
    <message>
        <source>Image and tile cache</source>
        <translation>Bild und Kachel-Cache</translation>
    </message>
    <message>
        <source>Margin around the zone</source>
        <translation>Rand um die Zone</translation>
    </message>
    <message>
        <source>Tile cache size limit</source>
        <translation>Größte Cache-Größe</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Cache leeren</translation>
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
        <translation>Zone anzeigen</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Bild anzeigen</translation>
    </message>
    <message>
        <source>Show TIN</source>
        <translation>TIN anzeigen</translation>
    </message>
    <message>
        <source>Show CDL</source>
        <translation>Höhenlinien anzeigen</translation>
    </message>
    <message>
        <source>Fit the zone and the model</source>
        <translation>Zone und Modell einpassen</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>varnolt::TMainFormZorvik</name>
    <message>
        <source>draw a zone of at least three points on the map first</source>
        <translation>zeichnen Sie zuerst eine Zone aus mindestens drei Punkten auf der Karte</translation>
    </message>
    <message>
        <source>acquire a 3D model first</source>
        <translation>erfassen Sie zuerst ein 3D-Modell</translation>
    </message>
    <message>
        <source>acquire a 3D model or an image first</source>
        <translation>erfassen Sie zuerst ein 3D-Modell oder ein Bild</translation>
    </message>
    <message>
        <source>no zone edit to undo</source>
        <translation>keine Zonenänderung zum Rückgängigmachen</translation>
    </message>
    <message>
        <source>no undone zone edit to redo</source>
        <translation>keine rückgängig gemachte Zonenänderung zum Wiederholen</translation>
    </message>
    <message>
        <source>Export aborted; nothing was written.</source>
        <translation>Export abgebrochen; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Keine zuletzt verwendeten Projekte</translation>
    </message>
    <message>
        <source>3D Map</source>
        <translation>3D-Karte</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Save Project as</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Delete survey</source>
        <translation>Vermessung löschen</translation>
    </message>
    <message>
        <source>Acquire 3D model</source>
        <translation>3D-Modell erfassen</translation>
    </message>
    <message>
        <source>Acquire Image</source>
        <translation>Bild erfassen</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Höhenlinien</translation>
    </message>
    <message>
        <source>Show survey</source>
        <translation>Vermessung anzeigen</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Daten exportieren</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Model source</source>
        <translation>Modellquelle</translation>
    </message>
    <message>
        <source>Points density</source>
        <translation>Punktdichte</translation>
    </message>
    <message>
        <source>Map type</source>
        <translation>Kartentyp</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Max. Bildgröße</translation>
    </message>
    <message>
        <source>Contour lines step</source>
        <translation>Höhenlinienabstand</translation>
    </message>
    <message>
        <source>Highlight every</source>
        <translation>Zählkurve alle</translation>
    </message>
    <message>
        <source>Highlight step</source>
        <translation>Zählkurvenabstand</translation>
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
        <translation>DEM-Datei…</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Sehr hoch</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Mild</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Sehr niedrig</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Gelände</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satellit</translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation>Straßenkarte</translation>
    </message>
    <message>
        <source>Multi-image mosaic</source>
        <translation>Mosaik aus mehreren Bildern</translation>
    </message>
    <message>
        <source>Export in local coordinates</source>
        <translation>In lokalen Koordinaten exportieren</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Varnolt on the web</source>
        <translation>Varnolt im Web</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Place or latitude, longitude</source>
        <translation>Ort oder Breite, Länge</translation>
    </message>
    <message>
        <source>Varnolt terrain surveys</source>
        <translation>Varnolt Geländevermessung</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value.</source>
        <translation>'%1' ist kein gültiger ganzzahliger Wert.</translation>
    </message>
    <message>
        <source>The project could not be saved to "%1": %2</source>
        <translation>Das Projekt konnte nicht unter "%1" gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Nothing was exported to "%1": the survey has no data for this format.</source>
        <translation>Nach "%1" wurde nichts exportiert: Die Vermessung enthält keine Daten für dieses Format.</translation>
    </message>
    <message>
        <source>written: %1, %2</source>
        <translation>geschrieben: %1, %2</translation>
    </message>
    <message>
        <source>written: %1, %2, in %3</source>
        <translation>geschrieben: %1, %2, in %3</translation>
    </message>
    <message>
        <source>Import zone…</source>
        <translation>Zone importieren…</translation>
    </message>
    <message>
        <source>Import zone</source>
        <translation>Zone importieren</translation>
    </message>
    <message>
        <source>The zone could not be imported: %1</source>
        <translation>Die Zone konnte nicht importiert werden: %1</translation>
    </message>
    <message>
        <source>%1 (%2 vertices)</source>
        <translation>%1 (%2 Eckpunkte)</translation>
    </message>
    <message>
        <source>The zone "%1" has %2 vertices; it was simplified to %3, the most a zone holds.</source>
        <translation>Die Zone "%1" hat %2 Eckpunkte; sie wurde auf %3 vereinfacht, die Höchstzahl einer Zone.</translation>
    </message>
    <message>
        <source>The file holds several polygons. Zone:</source>
        <translation>Die Datei enthält mehrere Polygone. Zone:</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Draw zone</source>
        <translation>Zone zeichnen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Acquired data</source>
        <translation>Erfasste Daten</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Drawing the zone: a click on the map adds a vertex.</source>
        <translation>Zone zeichnen: Ein Klick auf die Karte fügt einen Eckpunkt hinzu.</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Drucken / PDF…</translation>
    </message>
    <message>
        <source>Cut / Fill…</source>
        <translation>Abtrag / Auftrag…</translation>
    </message>
    <message>
        <source>No layer</source>
        <translation>Keine Ebene</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Neigung</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Cut and fill</source>
        <translation>Abtrag und Auftrag</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>acquire a 3D model and an image first</source>
        <translation>zuerst ein 3D-Modell und ein Bild erfassen</translation>
    </message>
    <message>
        <source>run Cut / Fill first</source>
        <translation>zuerst Abtrag / Auftrag ausführen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a height in metres.</source>
        <translation>„%1“ ist keine Höhe in Metern.</translation>
    </message>
    <message>
        <source>The survey sheet &quot;%1&quot; was not written: %2</source>
        <translation>Das Vermessungsblatt „%1“ wurde nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Profil zeichnen: Ein Klick fügt einen Eckpunkt hinzu, ein Doppelklick oder Enter schließt ab, Esc bricht ab.</translation>
    </message>
    <message>
        <source>Colour layer</source>
        <translation>Farbebene</translation>
    </message>
    <message>
        <source>Profile on map</source>
        <translation>Profil auf der Karte</translation>
    </message>
    <message>
        <source>Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Profil auf der Karte zeichnen: Ein Klick fügt einen Eckpunkt hinzu, ein Doppelklick oder Enter schließt ab, Esc bricht ab.</translation>
    </message>
    <message>
        <source>Cut and fill: click the plane's three points in the survey view, Esc cancels.</source>
        <translation>Abtrag und Auftrag: Klicken Sie die drei Punkte der Ebene in der Vermessungsansicht an, Esc bricht ab.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormCutFill</name>
    <message>
        <source>Cut and fill</source>
        <translation>Abtrag und Auftrag</translation>
    </message>
    <message>
        <source>Horizontal plane at height (m)</source>
        <translation>Horizontale Ebene in der Höhe (m)</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <translation>Ausgleichsebene</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <translation>Ebene durch drei Punkte</translation>
    </message>
    <message>
        <source>Easting (m)</source>
        <translation>Rechtswert (m)</translation>
    </message>
    <message>
        <source>Northing (m)</source>
        <translation>Hochwert (m)</translation>
    </message>
    <message>
        <source>Height (m)</source>
        <translation>Höhe (m)</translation>
    </message>
    <message>
        <source>Pick in the survey view</source>
        <translation>In der Vermessungsansicht wählen</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormSheetPaper</name>
    <message>
        <source>Survey sheet</source>
        <translation>Vermessungsblatt</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
</context>
<context>
    <name>varnolt::TOutputCrsChooser</name>
    <message>
        <source>Output coordinate system</source>
        <translation>Koordinatensystem der Ausgabe</translation>
    </message>
    <message>
        <source>Automatic UTM (the survey&apos;s zone)</source>
        <translation>UTM automatisch (Zone der Vermessung)</translation>
    </message>
    <message>
        <source>UTM zone</source>
        <translation>UTM-Zone</translation>
    </message>
    <message>
        <source>EPSG</source>
        <translation>EPSG</translation>
    </message>
    <message>
        <source>Search by name or code</source>
        <translation>Nach Name oder Code suchen</translation>
    </message>
</context>
</TS>
