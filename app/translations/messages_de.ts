<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
<context>
    <name>MessageTable</name>
    <message>
        <source>Metric</source>
        <extracomment>Message 1200</extracomment>
        <translation>Metrisch</translation>
    </message>
    <message>
        <source>Imperial</source>
        <extracomment>Message 1201</extracomment>
        <translation>Imperial</translation>
    </message>
    <message>
        <source>North</source>
        <extracomment>Message 1210</extracomment>
        <translation>Nord</translation>
    </message>
    <message>
        <source>south</source>
        <extracomment>Message 1211</extracomment>
        <translation>Süd</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the mission selected?</source>
        <extracomment>Message 2005</extracomment>
        <translation>Möchten Sie die ausgewählte Mission wirklich zurücksetzen?</translation>
    </message>
    <message>
        <source>Are you sure you want to open another project without saving?</source>
        <extracomment>Message 2007</extracomment>
        <translation>Möchten Sie wirklich ein anderes Projekt öffnen, ohne zu speichern?</translation>
    </message>
    <message>
        <source>It is necessary to define a valid perimeter!</source>
        <extracomment>Message 2008</extracomment>
        <translation>Es muss eine gültige Umgrenzung festgelegt werden!</translation>
    </message>
    <message>
        <source>Do you want to save before exiting?</source>
        <extracomment>Message 2011</extracomment>
        <translation>Möchten Sie vor dem Beenden speichern?</translation>
    </message>
    <message>
        <source>Wait, loading in progress...</source>
        <extracomment>Message 2200</extracomment>
        <translation>Bitte warten, wird geladen...</translation>
    </message>
    <message>
        <source>Loading</source>
        <extracomment>Message 2202</extracomment>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save project file</source>
        <extracomment>Message 2203</extracomment>
        <translation>Projektdatei speichern</translation>
    </message>
    <message>
        <source>Load project file</source>
        <extracomment>Message 2204</extracomment>
        <translation>Projektdatei laden</translation>
    </message>
    <message>
        <source>Load SRTM3</source>
        <extracomment>Message 2210</extracomment>
        <translation>SRTM3 laden</translation>
    </message>
    <message>
        <source>The download of the 3D model consists of %d blocks.
Do you want to proceed?</source>
        <extracomment>Message 2211</extracomment>
        <translation>Das Herunterladen des 3D-Modells umfasst %d Blöcke.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>The 3D model will have about %d points.
Do you want to proceed?</source>
        <extracomment>Message 2212</extracomment>
        <translation>Das 3D-Modell wird etwa %d Punkte haben.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Load terrain</source>
        <extracomment>Message 2213</extracomment>
        <translation>Gelände laden</translation>
    </message>
    <message>
        <source>The terrain data cover only %s of the zone: the model has no points elsewhere.</source>
        <extracomment>Message 2214</extracomment>
        <translation>Die Geländedaten decken nur %s der Zone ab: anderswo hat das Modell keine Punkte.</translation>
    </message>
    <message>
        <source>The source has no tiles for %s of the zone, where there is only open sea: the model lies at 0 m there.</source>
        <extracomment>Message 2215</extracomment>
        <translation>Die Quelle hat für %s der Zone keine Kacheln, dort ist nur offenes Meer: das Modell liegt dort auf 0 m.</translation>
    </message>
    <message>
        <source>of which %s open sea, at 0 m</source>
        <extracomment>Message 2216</extracomment>
        <translation>davon %s offenes Meer, auf 0 m</translation>
    </message>
    <message>
        <source>Building 3D Model</source>
        <extracomment>Message 2220</extracomment>
        <translation>3D-Modell wird erstellt</translation>
    </message>
    <message>
        <source>Vertices</source>
        <extracomment>Message 2221</extracomment>
        <translation>Eckpunkte</translation>
    </message>
    <message>
        <source>Create edges</source>
        <extracomment>Message 2224</extracomment>
        <translation>Kanten erstellen</translation>
    </message>
    <message>
        <source>Calculate normals</source>
        <extracomment>Message 2225</extracomment>
        <translation>Normalen berechnen</translation>
    </message>
    <message>
        <source>Building contour lines</source>
        <extracomment>Message 2226</extracomment>
        <translation>Höhenlinien werden erstellt</translation>
    </message>
    <message>
        <source>Download image</source>
        <extracomment>Message 2350</extracomment>
        <translation>Bild herunterladen</translation>
    </message>
    <message>
        <source>Bounding Box</source>
        <extracomment>Message 2400</extracomment>
        <translation>Begrenzungsrahmen</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Message 2401</extracomment>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <extracomment>Message 2402</extracomment>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>*not defined*</source>
        <extracomment>Message 2403</extracomment>
        <translation>*nicht festgelegt*</translation>
    </message>
    <message>
        <source>Geographic information</source>
        <extracomment>Message 2404</extracomment>
        <translation>Geografische Angaben</translation>
    </message>
    <message>
        <source>3D points acquired</source>
        <extracomment>Message 2405</extracomment>
        <translation>Erfasste 3D-Punkte</translation>
    </message>
    <message>
        <source>Elevation min</source>
        <extracomment>Message 2406</extracomment>
        <translation>Höhe min.</translation>
    </message>
    <message>
        <source>Elevation max</source>
        <extracomment>Message 2407</extracomment>
        <translation>Höhe max.</translation>
    </message>
    <message>
        <source>Delta elevation</source>
        <extracomment>Message 2408</extracomment>
        <translation>Höhenunterschied</translation>
    </message>
    <message>
        <source>*not yet acquired*</source>
        <extracomment>Message 2409</extracomment>
        <translation>*noch nicht erfasst*</translation>
    </message>
    <message>
        <source>Contour lines processed</source>
        <extracomment>Message 2410</extracomment>
        <translation>Berechnete Höhenlinien</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>Message 2412</extracomment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Survey Information</source>
        <extracomment>Message 2413</extracomment>
        <translation>Vermessungsdaten</translation>
    </message>
    <message>
        <source>Planar Area</source>
        <extracomment>Message 2414</extracomment>
        <translation>Ebene Fläche</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <extracomment>Message 2415</extracomment>
        <translation>Umfang</translation>
    </message>
    <message>
        <source>Center coordinates</source>
        <extracomment>Message 2416</extracomment>
        <translation>Mittelpunktkoordinaten</translation>
    </message>
    <message>
        <source>Latitude</source>
        <extracomment>Message 2417</extracomment>
        <translation>Breitengrad</translation>
    </message>
    <message>
        <source>Longitude</source>
        <extracomment>Message 2418</extracomment>
        <translation>Längengrad</translation>
    </message>
    <message>
        <source>Vertical datum</source>
        <extracomment>Message 2424</extracomment>
        <translation>Höhenbezug</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2425</extracomment>
        <translation>Übersprungene Lücken</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2426</extracomment>
        <translation>Von den Daten abgedeckte Zone</translation>
    </message>
    <message>
        <source>This operation will delete the 3D model and the contour lines.
 Do you want to proceed?</source>
        <extracomment>Message 2500</extracomment>
        <translation>Dieser Vorgang löscht das 3D-Modell und die Höhenlinien.
 Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>This operation will delete the image.
 Do you want to proceed?</source>
        <extracomment>Message 2501</extracomment>
        <translation>Dieser Vorgang löscht das Bild.
 Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the target shape of the survey?
Yes will delete the shape and all data acquired until now.</source>
        <extracomment>Message 2502</extracomment>
        <translation>Möchten Sie die Umgrenzung der Vermessung wirklich löschen?
Bei Bestätigung werden die Umgrenzung und alle bisher erfassten Daten gelöscht.</translation>
    </message>
    <message>
        <source>The 3D model already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2503</extracomment>
        <translation>Das 3D-Modell ist bereits vorhanden.
 Möchten Sie trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>One Image already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2504</extracomment>
        <translation>Es ist bereits ein Bild vorhanden.
 Möchten Sie trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>You must download 3D Model before creating the contour lines.</source>
        <extracomment>Message 2505</extracomment>
        <translation>Sie müssen das 3D-Modell herunterladen, bevor Sie Höhenlinien erstellen.</translation>
    </message>
    <message>
        <source>One Image must exist.</source>
        <extracomment>Message 2506</extracomment>
        <translation>Es muss ein Bild vorhanden sein.</translation>
    </message>
    <message>
        <source>To download 3d model, images or find a place is mandatory to insert the Google key.</source>
        <extracomment>Message 2507</extracomment>
        <translation>Zum Herunterladen von 3D-Modell und Bildern oder zum Suchen eines Ortes muss der Google-Schlüssel eingegeben werden.</translation>
    </message>
    <message>
        <source>Google Key has changed, You must restart the program.</source>
        <extracomment>Message 2508</extracomment>
        <translation>Der Google-Schlüssel wurde geändert. Sie müssen das Programm neu starten.</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <extracomment>Message 2509</extracomment>
        <translation>Ungültiges Dateiformat.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the images?</source>
        <extracomment>Message 2510</extracomment>
        <translation>Möchten Sie das Herunterladen der Bilder wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the 3D model?</source>
        <extracomment>Message 2511</extracomment>
        <translation>Möchten Sie das Herunterladen des 3D-Modells wirklich abbrechen?</translation>
    </message>
    <message>
        <source>The file "%s" is read-only.
Do you want to replace it anyway?</source>
        <extracomment>Message 2520</extracomment>
        <translation>Die Datei „%s“ ist schreibgeschützt.
Möchten Sie sie trotzdem ersetzen?</translation>
    </message>
    <message>
        <source>The file "%s" is damaged: its content does not match the checksum stored with it.
Do you want to open it anyway?</source>
        <extracomment>Message 2521</extracomment>
        <translation>Die Datei „%s“ ist beschädigt: Ihr Inhalt passt nicht zu der mit ihr gespeicherten Prüfsumme.
Möchten Sie sie trotzdem öffnen?</translation>
    </message>
    <message>
        <source>The contour step must be a number greater than zero.</source>
        <extracomment>Message 2522</extracomment>
        <translation>Der Höhenlinienabstand muss eine Zahl größer als null sein.</translation>
    </message>
    <message>
        <source>"Highlight every" must be a whole number of at least 1.</source>
        <extracomment>Message 2523</extracomment>
        <translation>„Zählkurve alle“ muss eine ganze Zahl von mindestens 1 sein.</translation>
    </message>
    <message>
        <source>A contour step of %s would make %s contour levels over the height range of the model; at most 10000 are allowed. Choose a larger step.</source>
        <extracomment>Message 2524</extracomment>
        <translation>Ein Höhenlinienabstand von %s ergäbe %s Höhenlinienstufen über den Höhenbereich des Modells; höchstens 10000 sind erlaubt. Wählen Sie einen größeren Abstand.</translation>
    </message>
    <message>
        <source>The project was opened. Please note:%s</source>
        <extracomment>Message 2525</extracomment>
        <translation>Das Projekt wurde geöffnet. Bitte beachten Sie:%s</translation>
    </message>
    <message>
        <source>The zone encloses no area: its vertices are identical or lie on one line.</source>
        <extracomment>Message 2526</extracomment>
        <translation>Die Zone umschließt keine Fläche: Ihre Eckpunkte sind gleich oder liegen auf einer Linie.</translation>
    </message>
    <message>
        <source>The edges of the zone cross: edge %s meets edge %s at latitude %s, longitude %s.</source>
        <extracomment>Message 2527</extracomment>
        <translation>Die Kanten der Zone kreuzen sich: Kante %s trifft Kante %s bei Breite %s, Länge %s.</translation>
    </message>
    <message>
        <source>%d calls to the elevation service are required, taking about %s. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Es sind %d Aufrufe des Höhendienstes erforderlich, Dauer etwa %s. Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>Google 3d model acquiring</source>
        <extracomment>Message 2611</extracomment>
        <translation>Erfassung des 3D-Modells über Google</translation>
    </message>
    <message>
        <source>Version  %s ( Released on %s )</source>
        <extracomment>Message 2713</extracomment>
        <translation>Version  %s ( Veröffentlicht am %s )</translation>
    </message>
    <message>
        <source>Image credit</source>
        <extracomment>Message 2900</extracomment>
        <translation>Bildnachweis</translation>
    </message>
    <message>
        <source>No internet connection: %s could not be reached.
Check the network connection, then try again.</source>
        <extracomment>Message 2530</extracomment>
        <translation>Keine Internetverbindung: %s ist nicht erreichbar.
Prüfen Sie die Netzwerkverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The server %s answered HTTP %d.
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2531</extracomment>
        <translation>Der Server %s antwortete mit HTTP %d.
Versuchen Sie es später erneut oder prüfen Sie die Dienstadressen in den Optionen.</translation>
    </message>
    <message>
        <source>No elevation data for this area.
Draw the zone over land, or choose another model source.</source>
        <extracomment>Message 2532</extracomment>
        <translation>Für dieses Gebiet gibt es keine Höhendaten.
Zeichnen Sie die Zone über Land oder wählen Sie eine andere Modellquelle.</translation>
    </message>
    <message>
        <source>The elevation service failed: %s</source>
        <extracomment>Message 2533</extracomment>
        <translation>Der Höhendienst ist fehlgeschlagen: %s</translation>
    </message>
    <message>
        <source>The map image could not be downloaded: %s</source>
        <extracomment>Message 2534</extracomment>
        <translation>Das Kartenbild konnte nicht heruntergeladen werden: %s</translation>
    </message>
    <message>
        <source>The place search failed: %s</source>
        <extracomment>Message 2535</extracomment>
        <translation>Die Ortssuche ist fehlgeschlagen: %s</translation>
    </message>
    <message>
        <source>No place was found for "%s".
Check the spelling, or type the position as latitude, longitude.</source>
        <extracomment>Message 2536</extracomment>
        <translation>Für „%s“ wurde kein Ort gefunden.
Prüfen Sie die Schreibweise oder geben Sie die Position als Breite, Länge ein.</translation>
    </message>
    <message>
        <source>Map tiles could not be loaded: %s</source>
        <extracomment>Message 2537</extracomment>
        <translation>Kartenkacheln konnten nicht geladen werden: %s</translation>
    </message>
    <message>
        <source>The server %s could not be used: %s
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2538</extracomment>
        <translation>Der Server %s konnte nicht verwendet werden: %s
Versuchen Sie es später erneut oder prüfen Sie die Dienstadressen in den Optionen.</translation>
    </message>
    <message>
        <source>The elevation data could not be downloaded: %s</source>
        <extracomment>Message 2539</extracomment>
        <translation>Die Höhendaten konnten nicht heruntergeladen werden: %s</translation>
    </message>
    <message>
        <source>Google API</source>
        <extracomment>Message 2419</extracomment>
        <translation>Google API</translation>
    </message>
    <message>
        <source>Geocoder</source>
        <extracomment>Message 2420</extracomment>
        <translation>Geokodierung</translation>
    </message>
    <message>
        <source>Elevation</source>
        <extracomment>Message 2421</extracomment>
        <translation>Höhen</translation>
    </message>
    <message>
        <source>StaticMap</source>
        <extracomment>Message 2422</extracomment>
        <translation>Statische Karte</translation>
    </message>
    <message>
        <source>Pixel</source>
        <extracomment>Message 2423</extracomment>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Earthworks</source>
        <extracomment>Message 3000</extracomment>
        <translation>Erdarbeiten</translation>
    </message>
    <message>
        <source>Reference</source>
        <extracomment>Message 3001</extracomment>
        <translation>Bezug</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>Message 3002</extracomment>
        <translation>Abtrag</translation>
    </message>
    <message>
        <source>Fill</source>
        <extracomment>Message 3003</extracomment>
        <translation>Auftrag</translation>
    </message>
    <message>
        <source>Net (cut - fill)</source>
        <extracomment>Message 3004</extracomment>
        <translation>Saldo (Abtrag - Auftrag)</translation>
    </message>
    <message>
        <source>Cut area</source>
        <extracomment>Message 3005</extracomment>
        <translation>Abtragsfläche</translation>
    </message>
    <message>
        <source>Fill area</source>
        <extracomment>Message 3006</extracomment>
        <translation>Auftragsfläche</translation>
    </message>
    <message>
        <source>Balance height</source>
        <extracomment>Message 3007</extracomment>
        <translation>Ausgleichshöhe</translation>
    </message>
    <message>
        <source>Horizontal plane at</source>
        <extracomment>Message 3008</extracomment>
        <translation>Horizontale Ebene auf</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <extracomment>Message 3009</extracomment>
        <translation>Ebene durch drei Punkte</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <extracomment>Message 3010</extracomment>
        <translation>Ausgleichsebene</translation>
    </message>
    <message>
        <source>grade east</source>
        <extracomment>Message 3011</extracomment>
        <translation>Gefälle Ost</translation>
    </message>
    <message>
        <source>grade north</source>
        <extracomment>Message 3012</extracomment>
        <translation>Gefälle Nord</translation>
    </message>
    <message>
        <source>Slopes</source>
        <extracomment>Message 3013</extracomment>
        <translation>Neigungen</translation>
    </message>
    <message>
        <source>Mean slope</source>
        <extracomment>Message 3014</extracomment>
        <translation>Mittlere Neigung</translation>
    </message>
    <message>
        <source>Steepest triangle</source>
        <extracomment>Message 3015</extracomment>
        <translation>Steilstes Dreieck</translation>
    </message>
    <message>
        <source>Area per slope class</source>
        <extracomment>Message 3016</extracomment>
        <translation>Fläche je Neigungsklasse</translation>
    </message>
    <message>
        <source>Area per aspect</source>
        <extracomment>Message 3017</extracomment>
        <translation>Fläche je Exposition</translation>
    </message>
    <message>
        <source>flat</source>
        <extracomment>Message 3018</extracomment>
        <translation>eben</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Message 3019</extracomment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>partly outside the model</source>
        <extracomment>Message 3020</extracomment>
        <translation>teilweise außerhalb des Modells</translation>
    </message>
    <message>
        <source>Length 2D</source>
        <extracomment>Message 3021</extracomment>
        <translation>Länge 2D</translation>
    </message>
    <message>
        <source>Length 3D</source>
        <extracomment>Message 3022</extracomment>
        <translation>Länge 3D</translation>
    </message>
    <message>
        <source>Ascent</source>
        <extracomment>Message 3023</extracomment>
        <translation>Anstieg</translation>
    </message>
    <message>
        <source>Descent</source>
        <extracomment>Message 3024</extracomment>
        <translation>Abstieg</translation>
    </message>
    <message>
        <source>Steepest grade</source>
        <extracomment>Message 3025</extracomment>
        <translation>Größte Steigung</translation>
    </message>
    <message>
        <source>The picked point lies outside the terrain model: pick the plane's points on the model.</source>
        <extracomment>Message 3030</extracomment>
        <translation>Der gewählte Punkt liegt außerhalb des Geländemodells: Wählen Sie die Punkte der Ebene auf dem Modell.</translation>
    </message>
    <message>
        <source>The three points lie on one line and make no plane: pick three points that form a triangle.</source>
        <extracomment>Message 3031</extracomment>
        <translation>Die drei Punkte liegen auf einer Linie und bilden keine Ebene: Wählen Sie drei Punkte, die ein Dreieck bilden.</translation>
    </message>
    <message>
        <source>Pick the plane's three points in the survey view first.</source>
        <extracomment>Message 3032</extracomment>
        <translation>Wählen Sie zuerst die drei Punkte der Ebene in der Vermessungsansicht.</translation>
    </message>
    <message>
        <source>The map page sent a profile line that cannot be used: %s</source>
        <extracomment>Message 3033</extracomment>
        <translation>Die Kartenseite hat eine unbrauchbare Profillinie gesendet: %s</translation>
    </message>
    <message>
        <source>The tile cache could not be cleared: %s</source>
        <extracomment>Message 2940</extracomment>
        <translation>Der Kachel-Cache konnte nicht geleert werden: %s</translation>
    </message>
</context>
</TS>
