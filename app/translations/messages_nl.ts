<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_GB">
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
        <translation>Imperiaal</translation>
    </message>
    <message>
        <source>North</source>
        <extracomment>Message 1210</extracomment>
        <translation>Noord</translation>
    </message>
    <message>
        <source>south</source>
        <extracomment>Message 1211</extracomment>
        <translation>zuid</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the mission selected?</source>
        <extracomment>Message 2005</extracomment>
        <translation>Weet u zeker dat u de geselecteerde missie wilt resetten?</translation>
    </message>
    <message>
        <source>Are you sure you want to open another project without saving?</source>
        <extracomment>Message 2007</extracomment>
        <translation>Weet u zeker dat u een ander project wilt openen zonder op te slaan?</translation>
    </message>
    <message>
        <source>It is necessary to define a valid perimeter!</source>
        <extracomment>Message 2008</extracomment>
        <translation>Er moet een geldige begrenzing worden gedefinieerd!</translation>
    </message>
    <message>
        <source>Do you want to save before exiting?</source>
        <extracomment>Message 2011</extracomment>
        <translation>Wilt u opslaan voordat u afsluit?</translation>
    </message>
    <message>
        <source>Wait, loading in progress...</source>
        <extracomment>Message 2200</extracomment>
        <translation>Even geduld, bezig met laden...</translation>
    </message>
    <message>
        <source>Loading</source>
        <extracomment>Message 2202</extracomment>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save project file</source>
        <extracomment>Message 2203</extracomment>
        <translation>Projectbestand opslaan</translation>
    </message>
    <message>
        <source>Load project file</source>
        <extracomment>Message 2204</extracomment>
        <translation>Projectbestand laden</translation>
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
        <translation>Het downloaden van het 3D-model omvat %d blokken.
Wilt u doorgaan?</translation>
    </message>
    <message>
        <source>The 3D model will have about %d points.
Do you want to proceed?</source>
        <extracomment>Message 2212</extracomment>
        <translation>Het 3D-model krijgt ongeveer %d punten.
Wilt u doorgaan?</translation>
    </message>
    <message>
        <source>Load terrain</source>
        <extracomment>Message 2213</extracomment>
        <translation>Terrein laden</translation>
    </message>
    <message>
        <source>The terrain data cover only %s of the zone: the model has no points elsewhere.</source>
        <extracomment>Message 2214</extracomment>
        <translation>De terreingegevens dekken slechts %s van de zone: elders heeft het model geen punten.</translation>
    </message>
    <message>
        <source>The source has no tiles for %s of the zone, where there is only open sea: the model lies at 0 m there.</source>
        <extracomment>Message 2215</extracomment>
        <translation>De bron heeft geen tegels voor %s van de zone, waar alleen open zee is: het model ligt daar op 0 m.</translation>
    </message>
    <message>
        <source>of which %s open sea, at 0 m</source>
        <extracomment>Message 2216</extracomment>
        <translation>waarvan %s open zee, op 0 m</translation>
    </message>
    <message>
        <source>Building 3D Model</source>
        <extracomment>Message 2220</extracomment>
        <translation>3D-model opbouwen</translation>
    </message>
    <message>
        <source>Vertices</source>
        <extracomment>Message 2221</extracomment>
        <translation>Hoekpunten</translation>
    </message>
    <message>
        <source>Create edges</source>
        <extracomment>Message 2224</extracomment>
        <translation>Randen aanmaken</translation>
    </message>
    <message>
        <source>Calculate normals</source>
        <extracomment>Message 2225</extracomment>
        <translation>Normalen berekenen</translation>
    </message>
    <message>
        <source>Building contour lines</source>
        <extracomment>Message 2226</extracomment>
        <translation>Hoogtelijnen opbouwen</translation>
    </message>
    <message>
        <source>Download image</source>
        <extracomment>Message 2350</extracomment>
        <translation>Afbeelding downloaden</translation>
    </message>
    <message>
        <source>Bounding Box</source>
        <extracomment>Message 2400</extracomment>
        <translation>Omsluitend kader</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Message 2401</extracomment>
        <translation>Breedte</translation>
    </message>
    <message>
        <source>Height</source>
        <extracomment>Message 2402</extracomment>
        <translation>Hoogte</translation>
    </message>
    <message>
        <source>*not defined*</source>
        <extracomment>Message 2403</extracomment>
        <translation>*niet gedefinieerd*</translation>
    </message>
    <message>
        <source>Geographic information</source>
        <extracomment>Message 2404</extracomment>
        <translation>Geografische gegevens</translation>
    </message>
    <message>
        <source>3D points acquired</source>
        <extracomment>Message 2405</extracomment>
        <translation>Verkregen 3D-punten</translation>
    </message>
    <message>
        <source>Elevation min</source>
        <extracomment>Message 2406</extracomment>
        <translation>Hoogte min</translation>
    </message>
    <message>
        <source>Elevation max</source>
        <extracomment>Message 2407</extracomment>
        <translation>Hoogte max</translation>
    </message>
    <message>
        <source>Delta elevation</source>
        <extracomment>Message 2408</extracomment>
        <translation>Hoogteverschil</translation>
    </message>
    <message>
        <source>*not yet acquired*</source>
        <extracomment>Message 2409</extracomment>
        <translation>*nog niet verkregen*</translation>
    </message>
    <message>
        <source>Contour lines processed</source>
        <extracomment>Message 2410</extracomment>
        <translation>Verwerkte hoogtelijnen</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>Message 2412</extracomment>
        <translation>Afbeelding</translation>
    </message>
    <message>
        <source>Survey Information</source>
        <extracomment>Message 2413</extracomment>
        <translation>Gegevens van de opmeting</translation>
    </message>
    <message>
        <source>Planar Area</source>
        <extracomment>Message 2414</extracomment>
        <translation>Vlakke oppervlakte</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <extracomment>Message 2415</extracomment>
        <translation>Omtrek</translation>
    </message>
    <message>
        <source>Center coordinates</source>
        <extracomment>Message 2416</extracomment>
        <translation>Coördinaten van het middelpunt</translation>
    </message>
    <message>
        <source>Latitude</source>
        <extracomment>Message 2417</extracomment>
        <translation>Breedtegraad</translation>
    </message>
    <message>
        <source>Longitude</source>
        <extracomment>Message 2418</extracomment>
        <translation>Lengtegraad</translation>
    </message>
    <message>
        <source>Vertical datum</source>
        <extracomment>Message 2424</extracomment>
        <translation>Hoogtereferentie</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2425</extracomment>
        <translation>Overgeslagen gaten</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2426</extracomment>
        <translation>Door de gegevens gedekte zone</translation>
    </message>
    <message>
        <source>This operation will delete the 3D model and the contour lines.
 Do you want to proceed?</source>
        <extracomment>Message 2500</extracomment>
        <translation>Deze bewerking verwijdert het 3D-model en de hoogtelijnen.
 Wilt u doorgaan?</translation>
    </message>
    <message>
        <source>This operation will delete the image.
 Do you want to proceed?</source>
        <extracomment>Message 2501</extracomment>
        <translation>Deze bewerking verwijdert de afbeelding.
 Wilt u doorgaan?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the target shape of the survey?
Yes will delete the shape and all data acquired until now.</source>
        <extracomment>Message 2502</extracomment>
        <translation>Weet u zeker dat u de vorm van de opmeting wilt verwijderen?
Bij bevestiging worden de vorm en alle tot nu toe verkregen gegevens verwijderd.</translation>
    </message>
    <message>
        <source>The 3D model already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2503</extracomment>
        <translation>Het 3D-model bestaat al.
 Wilt u toch doorgaan?</translation>
    </message>
    <message>
        <source>One Image already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2504</extracomment>
        <translation>Er bestaat al een afbeelding.
 Wilt u toch doorgaan?</translation>
    </message>
    <message>
        <source>You must download 3D Model before creating the contour lines.</source>
        <extracomment>Message 2505</extracomment>
        <translation>U moet het 3D-model downloaden voordat u hoogtelijnen maakt.</translation>
    </message>
    <message>
        <source>One Image must exist.</source>
        <extracomment>Message 2506</extracomment>
        <translation>Er moet een afbeelding zijn.</translation>
    </message>
    <message>
        <source>To download 3d model, images or find a place is mandatory to insert the Google key.</source>
        <extracomment>Message 2507</extracomment>
        <translation>Om het 3D-model of afbeeldingen te downloaden of een plaats te zoeken, moet u de Google-sleutel invoeren.</translation>
    </message>
    <message>
        <source>Google Key has changed, You must restart the program.</source>
        <extracomment>Message 2508</extracomment>
        <translation>De Google-sleutel is gewijzigd. U moet het programma opnieuw starten.</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <extracomment>Message 2509</extracomment>
        <translation>Ongeldige bestandsindeling.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the images?</source>
        <extracomment>Message 2510</extracomment>
        <translation>Weet u zeker dat u het downloaden van afbeeldingen wilt afbreken?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the 3D model?</source>
        <extracomment>Message 2511</extracomment>
        <translation>Weet u zeker dat u het downloaden van het 3D-model wilt afbreken?</translation>
    </message>
    <message>
        <source>The file "%s" is read-only.
Do you want to replace it anyway?</source>
        <extracomment>Message 2520</extracomment>
        <translation>Het bestand "%s" is alleen-lezen.
Wilt u het toch vervangen?</translation>
    </message>
    <message>
        <source>The file "%s" is damaged: its content does not match the checksum stored with it.
Do you want to open it anyway?</source>
        <extracomment>Message 2521</extracomment>
        <translation>Het bestand "%s" is beschadigd: de inhoud komt niet overeen met de controlesom die ermee is opgeslagen.
Wilt u het toch openen?</translation>
    </message>
    <message>
        <source>The contour step must be a number greater than zero.</source>
        <extracomment>Message 2522</extracomment>
        <translation>De hoogtelijnafstand moet een getal groter dan nul zijn.</translation>
    </message>
    <message>
        <source>"Highlight every" must be a whole number of at least 1.</source>
        <extracomment>Message 2523</extracomment>
        <translation>"Markeer elke" moet een geheel getal van minstens 1 zijn.</translation>
    </message>
    <message>
        <source>A contour step of %s would make %s contour levels over the height range of the model; at most 10000 are allowed. Choose a larger step.</source>
        <extracomment>Message 2524</extracomment>
        <translation>Een hoogtelijnafstand van %s zou %s hoogtelijnniveaus geven over het hoogtebereik van het model; ten hoogste 10000 zijn toegestaan. Kies een grotere afstand.</translation>
    </message>
    <message>
        <source>The project was opened. Please note:%s</source>
        <extracomment>Message 2525</extracomment>
        <translation>Het project is geopend. Let op:%s</translation>
    </message>
    <message>
        <source>The zone encloses no area: its vertices are identical or lie on one line.</source>
        <extracomment>Message 2526</extracomment>
        <translation>De zone omsluit geen oppervlak: de hoekpunten zijn gelijk of liggen op één lijn.</translation>
    </message>
    <message>
        <source>The edges of the zone cross: edge %s meets edge %s at latitude %s, longitude %s.</source>
        <extracomment>Message 2527</extracomment>
        <translation>De randen van de zone kruisen elkaar: rand %s raakt rand %s op breedte %s, lengte %s.</translation>
    </message>
    <message>
        <source>%d calls to the elevation service are required, taking about %s. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Er zijn %d aanroepen van de hoogtedienst nodig, ongeveer %s. Toch doorgaan?</translation>
    </message>
    <message>
        <source>Google 3d model acquiring</source>
        <extracomment>Message 2611</extracomment>
        <translation>3D-model ophalen via Google</translation>
    </message>
    <message>
        <source>Version  %s ( Released on %s )</source>
        <extracomment>Message 2713</extracomment>
        <translation>Versie  %s ( Uitgebracht op %s )</translation>
    </message>
    <message>
        <source>Image credit</source>
        <extracomment>Message 2900</extracomment>
        <translation>Bronvermelding van het beeld</translation>
    </message>
    <message>
        <source>No internet connection: %s could not be reached.
Check the network connection, then try again.</source>
        <extracomment>Message 2530</extracomment>
        <translation>Geen internetverbinding: %s is niet bereikbaar.
Controleer de netwerkverbinding en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The server %s answered HTTP %d.
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2531</extracomment>
        <translation>De server %s antwoordde HTTP %d.
Probeer het later opnieuw of controleer de serviceadressen in de opties.</translation>
    </message>
    <message>
        <source>No elevation data for this area.
Draw the zone over land, or choose another model source.</source>
        <extracomment>Message 2532</extracomment>
        <translation>Geen hoogtegegevens voor dit gebied.
Teken de zone boven land of kies een andere modelbron.</translation>
    </message>
    <message>
        <source>The elevation service failed: %s</source>
        <extracomment>Message 2533</extracomment>
        <translation>De hoogtedienst is mislukt: %s</translation>
    </message>
    <message>
        <source>The map image could not be downloaded: %s</source>
        <extracomment>Message 2534</extracomment>
        <translation>De kaartafbeelding kon niet worden gedownload: %s</translation>
    </message>
    <message>
        <source>The place search failed: %s</source>
        <extracomment>Message 2535</extracomment>
        <translation>Het zoeken naar de plaats is mislukt: %s</translation>
    </message>
    <message>
        <source>No place was found for "%s".
Check the spelling, or type the position as latitude, longitude.</source>
        <extracomment>Message 2536</extracomment>
        <translation>Geen plaats gevonden voor "%s".
Controleer de spelling of typ de positie als breedte, lengte.</translation>
    </message>
    <message>
        <source>Map tiles could not be loaded: %s</source>
        <extracomment>Message 2537</extracomment>
        <translation>Kaarttegels konden niet worden geladen: %s</translation>
    </message>
    <message>
        <source>The server %s could not be used: %s
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2538</extracomment>
        <translation>De server %s kon niet worden gebruikt: %s
Probeer het later opnieuw of controleer de serviceadressen in de opties.</translation>
    </message>
    <message>
        <source>The elevation data could not be downloaded: %s</source>
        <extracomment>Message 2539</extracomment>
        <translation>De hoogtegegevens konden niet worden gedownload: %s</translation>
    </message>
    <message>
        <source>Google API</source>
        <extracomment>Message 2419</extracomment>
        <translation>Google API</translation>
    </message>
    <message>
        <source>Geocoder</source>
        <extracomment>Message 2420</extracomment>
        <translation>Geocodering</translation>
    </message>
    <message>
        <source>Elevation</source>
        <extracomment>Message 2421</extracomment>
        <translation>Hoogten</translation>
    </message>
    <message>
        <source>StaticMap</source>
        <extracomment>Message 2422</extracomment>
        <translation>Statische kaart</translation>
    </message>
    <message>
        <source>Pixel</source>
        <extracomment>Message 2423</extracomment>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Earthworks</source>
        <extracomment>Message 3000</extracomment>
        <translation>Grondverzet</translation>
    </message>
    <message>
        <source>Reference</source>
        <extracomment>Message 3001</extracomment>
        <translation>Referentie</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>Message 3002</extracomment>
        <translation>Ontgraving</translation>
    </message>
    <message>
        <source>Fill</source>
        <extracomment>Message 3003</extracomment>
        <translation>Ophoging</translation>
    </message>
    <message>
        <source>Net (cut - fill)</source>
        <extracomment>Message 3004</extracomment>
        <translation>Saldo (ontgraving - ophoging)</translation>
    </message>
    <message>
        <source>Cut area</source>
        <extracomment>Message 3005</extracomment>
        <translation>Oppervlak ontgraving</translation>
    </message>
    <message>
        <source>Fill area</source>
        <extracomment>Message 3006</extracomment>
        <translation>Oppervlak ophoging</translation>
    </message>
    <message>
        <source>Balance height</source>
        <extracomment>Message 3007</extracomment>
        <translation>Evenwichtshoogte</translation>
    </message>
    <message>
        <source>Horizontal plane at</source>
        <extracomment>Message 3008</extracomment>
        <translation>Horizontaal vlak op</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <extracomment>Message 3009</extracomment>
        <translation>Vlak door drie punten</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <extracomment>Message 3010</extracomment>
        <translation>Best passend vlak</translation>
    </message>
    <message>
        <source>grade east</source>
        <extracomment>Message 3011</extracomment>
        <translation>helling oost</translation>
    </message>
    <message>
        <source>grade north</source>
        <extracomment>Message 3012</extracomment>
        <translation>helling noord</translation>
    </message>
    <message>
        <source>Slopes</source>
        <extracomment>Message 3013</extracomment>
        <translation>Hellingen</translation>
    </message>
    <message>
        <source>Mean slope</source>
        <extracomment>Message 3014</extracomment>
        <translation>Gemiddelde helling</translation>
    </message>
    <message>
        <source>Steepest triangle</source>
        <extracomment>Message 3015</extracomment>
        <translation>Steilste driehoek</translation>
    </message>
    <message>
        <source>Area per slope class</source>
        <extracomment>Message 3016</extracomment>
        <translation>Oppervlak per hellingsklasse</translation>
    </message>
    <message>
        <source>Area per aspect</source>
        <extracomment>Message 3017</extracomment>
        <translation>Oppervlak per expositie</translation>
    </message>
    <message>
        <source>flat</source>
        <extracomment>Message 3018</extracomment>
        <translation>vlak</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Message 3019</extracomment>
        <translation>Profielen</translation>
    </message>
    <message>
        <source>partly outside the model</source>
        <extracomment>Message 3020</extracomment>
        <translation>deels buiten het model</translation>
    </message>
    <message>
        <source>Length 2D</source>
        <extracomment>Message 3021</extracomment>
        <translation>Lengte 2D</translation>
    </message>
    <message>
        <source>Length 3D</source>
        <extracomment>Message 3022</extracomment>
        <translation>Lengte 3D</translation>
    </message>
    <message>
        <source>Ascent</source>
        <extracomment>Message 3023</extracomment>
        <translation>Stijging</translation>
    </message>
    <message>
        <source>Descent</source>
        <extracomment>Message 3024</extracomment>
        <translation>Daling</translation>
    </message>
    <message>
        <source>Steepest grade</source>
        <extracomment>Message 3025</extracomment>
        <translation>Grootste helling</translation>
    </message>
    <message>
        <source>The picked point lies outside the terrain model: pick the plane's points on the model.</source>
        <extracomment>Message 3030</extracomment>
        <translation>Het gekozen punt ligt buiten het terreinmodel: kies de punten van het vlak op het model.</translation>
    </message>
    <message>
        <source>The three points lie on one line and make no plane: pick three points that form a triangle.</source>
        <extracomment>Message 3031</extracomment>
        <translation>De drie punten liggen op één lijn en vormen geen vlak: kies drie punten die een driehoek vormen.</translation>
    </message>
    <message>
        <source>Pick the plane's three points in the survey view first.</source>
        <extracomment>Message 3032</extracomment>
        <translation>Kies eerst de drie punten van het vlak in de opmetingsweergave.</translation>
    </message>
    <message>
        <source>The map page sent a profile line that cannot be used: %s</source>
        <extracomment>Message 3033</extracomment>
        <translation>De kaartpagina stuurde een onbruikbare profiellijn: %s</translation>
    </message>
    <message>
        <source>The tile cache could not be cleared: %s</source>
        <extracomment>Message 2940</extracomment>
        <translation>De tegelcache kon niet worden geleegd: %s</translation>
    </message>
</context>
</TS>
