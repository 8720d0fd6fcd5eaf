<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en_GB">
<context>
    <name>MessageTable</name>
    <message>
        <source>Metric</source>
        <extracomment>Message 1200</extracomment>
        <translation>Metrický</translation>
    </message>
    <message>
        <source>Imperial</source>
        <extracomment>Message 1201</extracomment>
        <translation>Imperiální</translation>
    </message>
    <message>
        <source>North</source>
        <extracomment>Message 1210</extracomment>
        <translation>Sever</translation>
    </message>
    <message>
        <source>south</source>
        <extracomment>Message 1211</extracomment>
        <translation>jih</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the mission selected?</source>
        <extracomment>Message 2005</extracomment>
        <translation>Opravdu chcete resetovat vybranou misi?</translation>
    </message>
    <message>
        <source>Are you sure you want to open another project without saving?</source>
        <extracomment>Message 2007</extracomment>
        <translation>Opravdu chcete otevřít jiný projekt bez uložení?</translation>
    </message>
    <message>
        <source>It is necessary to define a valid perimeter!</source>
        <extracomment>Message 2008</extracomment>
        <translation>Je nutné zadat platné ohraničení!</translation>
    </message>
    <message>
        <source>Do you want to save before exiting?</source>
        <extracomment>Message 2011</extracomment>
        <translation>Chcete před ukončením uložit?</translation>
    </message>
    <message>
        <source>Wait, loading in progress...</source>
        <extracomment>Message 2200</extracomment>
        <translation>Čekejte, probíhá načítání...</translation>
    </message>
    <message>
        <source>Loading</source>
        <extracomment>Message 2202</extracomment>
        <translation>Načítání</translation>
    </message>
    <message>
        <source>Save project file</source>
        <extracomment>Message 2203</extracomment>
        <translation>Uložit soubor projektu</translation>
    </message>
    <message>
        <source>Load project file</source>
        <extracomment>Message 2204</extracomment>
        <translation>Načíst soubor projektu</translation>
    </message>
    <message>
        <source>Load SRTM3</source>
        <extracomment>Message 2210</extracomment>
        <translation>Načíst SRTM3</translation>
    </message>
    <message>
        <source>The download of the 3D model consists of %d blocks.
Do you want to proceed?</source>
        <extracomment>Message 2211</extracomment>
        <translation>Počet bloků ke stažení 3D modelu: %d.
Chcete pokračovat?</translation>
    </message>
    <message>
        <source>The 3D model will have about %d points.
Do you want to proceed?</source>
        <extracomment>Message 2212</extracomment>
        <translation>3D model bude mít přibližně %d bodů.
Chcete pokračovat?</translation>
    </message>
    <message>
        <source>Load terrain</source>
        <extracomment>Message 2213</extracomment>
        <translation>Načíst terén</translation>
    </message>
    <message>
        <source>The terrain data cover only %s of the zone: the model has no points elsewhere.</source>
        <extracomment>Message 2214</extracomment>
        <translation>Data terénu pokrývají jen %s zóny: jinde model nemá žádné body.</translation>
    </message>
    <message>
        <source>The source has no tiles for %s of the zone, where there is only open sea: the model lies at 0 m there.</source>
        <extracomment>Message 2215</extracomment>
        <translation>Zdroj nemá pro %s zóny žádné dlaždice, je tam jen otevřené moře: model tam leží ve výšce 0 m.</translation>
    </message>
    <message>
        <source>of which %s open sea, at 0 m</source>
        <extracomment>Message 2216</extracomment>
        <translation>z toho %s otevřené moře, ve výšce 0 m</translation>
    </message>
    <message>
        <source>Building 3D Model</source>
        <extracomment>Message 2220</extracomment>
        <translation>Sestavení 3D modelu</translation>
    </message>
    <message>
        <source>Vertices</source>
        <extracomment>Message 2221</extracomment>
        <translation>Vrcholy</translation>
    </message>
    <message>
        <source>Create edges</source>
        <extracomment>Message 2224</extracomment>
        <translation>Vytváření hran</translation>
    </message>
    <message>
        <source>Calculate normals</source>
        <extracomment>Message 2225</extracomment>
        <translation>Výpočet normál</translation>
    </message>
    <message>
        <source>Building contour lines</source>
        <extracomment>Message 2226</extracomment>
        <translation>Sestavení vrstevnic</translation>
    </message>
    <message>
        <source>Download image</source>
        <extracomment>Message 2350</extracomment>
        <translation>Stažení obrázku</translation>
    </message>
    <message>
        <source>Bounding Box</source>
        <extracomment>Message 2400</extracomment>
        <translation>Ohraničující obdélník</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Message 2401</extracomment>
        <translation>Šířka</translation>
    </message>
    <message>
        <source>Height</source>
        <extracomment>Message 2402</extracomment>
        <translation>Výška</translation>
    </message>
    <message>
        <source>*not defined*</source>
        <extracomment>Message 2403</extracomment>
        <translation>*nedefinováno*</translation>
    </message>
    <message>
        <source>Geographic information</source>
        <extracomment>Message 2404</extracomment>
        <translation>Zeměpisné údaje</translation>
    </message>
    <message>
        <source>3D points acquired</source>
        <extracomment>Message 2405</extracomment>
        <translation>Získané 3D body</translation>
    </message>
    <message>
        <source>Elevation min</source>
        <extracomment>Message 2406</extracomment>
        <translation>Min. nadmořská výška</translation>
    </message>
    <message>
        <source>Elevation max</source>
        <extracomment>Message 2407</extracomment>
        <translation>Max. nadmořská výška</translation>
    </message>
    <message>
        <source>Delta elevation</source>
        <extracomment>Message 2408</extracomment>
        <translation>Převýšení</translation>
    </message>
    <message>
        <source>*not yet acquired*</source>
        <extracomment>Message 2409</extracomment>
        <translation>*dosud nezískáno*</translation>
    </message>
    <message>
        <source>Contour lines processed</source>
        <extracomment>Message 2410</extracomment>
        <translation>Zpracované vrstevnice</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>Message 2412</extracomment>
        <translation>Obrázek</translation>
    </message>
    <message>
        <source>Survey Information</source>
        <extracomment>Message 2413</extracomment>
        <translation>Informace o zaměření</translation>
    </message>
    <message>
        <source>Planar Area</source>
        <extracomment>Message 2414</extracomment>
        <translation>Plocha v rovině</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <extracomment>Message 2415</extracomment>
        <translation>Obvod</translation>
    </message>
    <message>
        <source>Center coordinates</source>
        <extracomment>Message 2416</extracomment>
        <translation>Souřadnice středu</translation>
    </message>
    <message>
        <source>Latitude</source>
        <extracomment>Message 2417</extracomment>
        <translation>Zeměpisná šířka</translation>
    </message>
    <message>
        <source>Longitude</source>
        <extracomment>Message 2418</extracomment>
        <translation>Zeměpisná délka</translation>
    </message>
    <message>
        <source>Vertical datum</source>
        <extracomment>Message 2424</extracomment>
        <translation>Výškový systém</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2425</extracomment>
        <translation>Vynechaná prázdná místa</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2426</extracomment>
        <translation>Zóna pokrytá daty</translation>
    </message>
    <message>
        <source>This operation will delete the 3D model and the contour lines.
 Do you want to proceed?</source>
        <extracomment>Message 2500</extracomment>
        <translation>Tato operace odstraní 3D model a vrstevnice.
 Chcete pokračovat?</translation>
    </message>
    <message>
        <source>This operation will delete the image.
 Do you want to proceed?</source>
        <extracomment>Message 2501</extracomment>
        <translation>Tato operace odstraní obrázek.
 Chcete pokračovat?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the target shape of the survey?
Yes will delete the shape and all data acquired until now.</source>
        <extracomment>Message 2502</extracomment>
        <translation>Opravdu chcete odstranit tvar zaměření?
Po potvrzení budou odstraněny tvar i všechna dosud získaná data.</translation>
    </message>
    <message>
        <source>The 3D model already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2503</extracomment>
        <translation>3D model již existuje.
 Chcete přesto pokračovat?</translation>
    </message>
    <message>
        <source>One Image already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2504</extracomment>
        <translation>Obrázek již existuje.
 Chcete přesto pokračovat?</translation>
    </message>
    <message>
        <source>You must download 3D Model before creating the contour lines.</source>
        <extracomment>Message 2505</extracomment>
        <translation>Před vytvořením vrstevnic musíte stáhnout 3D model.</translation>
    </message>
    <message>
        <source>One Image must exist.</source>
        <extracomment>Message 2506</extracomment>
        <translation>Musí existovat obrázek.</translation>
    </message>
    <message>
        <source>To download 3d model, images or find a place is mandatory to insert the Google key.</source>
        <extracomment>Message 2507</extracomment>
        <translation>Pro stažení 3D modelu, obrázků nebo vyhledání místa je nutné zadat klíč Google.</translation>
    </message>
    <message>
        <source>Google Key has changed, You must restart the program.</source>
        <extracomment>Message 2508</extracomment>
        <translation>Klíč Google byl změněn. Musíte program restartovat.</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <extracomment>Message 2509</extracomment>
        <translation>Neplatný formát souboru.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the images?</source>
        <extracomment>Message 2510</extracomment>
        <translation>Opravdu chcete přerušit stahování obrázků?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the 3D model?</source>
        <extracomment>Message 2511</extracomment>
        <translation>Opravdu chcete přerušit stahování 3D modelu?</translation>
    </message>
    <message>
        <source>The file "%s" is read-only.
Do you want to replace it anyway?</source>
        <extracomment>Message 2520</extracomment>
        <translation>Soubor „%s“ je jen pro čtení.
Chcete jej přesto nahradit?</translation>
    </message>
    <message>
        <source>The file "%s" is damaged: its content does not match the checksum stored with it.
Do you want to open it anyway?</source>
        <extracomment>Message 2521</extracomment>
        <translation>Soubor „%s“ je poškozený: jeho obsah neodpovídá kontrolnímu součtu, který je v něm uložen.
Chcete jej přesto otevřít?</translation>
    </message>
    <message>
        <source>The contour step must be a number greater than zero.</source>
        <extracomment>Message 2522</extracomment>
        <translation>Interval vrstevnic musí být číslo větší než nula.</translation>
    </message>
    <message>
        <source>"Highlight every" must be a whole number of at least 1.</source>
        <extracomment>Message 2523</extracomment>
        <translation>„Zvýraznit každou“ musí být celé číslo nejméně 1.</translation>
    </message>
    <message>
        <source>A contour step of %s would make %s contour levels over the height range of the model; at most 10000 are allowed. Choose a larger step.</source>
        <extracomment>Message 2524</extracomment>
        <translation>Interval vrstevnic %s by dal %s úrovní vrstevnic v rozsahu výšek modelu; povoleno je nejvýše 10000. Zvolte větší interval.</translation>
    </message>
    <message>
        <source>The project was opened. Please note:%s</source>
        <extracomment>Message 2525</extracomment>
        <translation>Projekt byl otevřen. Upozornění:%s</translation>
    </message>
    <message>
        <source>The zone encloses no area: its vertices are identical or lie on one line.</source>
        <extracomment>Message 2526</extracomment>
        <translation>Zóna neohraničuje žádnou plochu: její vrcholy jsou totožné nebo leží na jedné přímce.</translation>
    </message>
    <message>
        <source>The edges of the zone cross: edge %s meets edge %s at latitude %s, longitude %s.</source>
        <extracomment>Message 2527</extracomment>
        <translation>Hrany zóny se kříží: hrana %s se setkává s hranou %s na zeměpisné šířce %s, délce %s.</translation>
    </message>
    <message>
        <source>%d calls to the elevation service are required, taking about %s. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Je potřeba %d volání výškové služby, zhruba %s. Chcete přesto pokračovat?</translation>
    </message>
    <message>
        <source>Google 3d model acquiring</source>
        <extracomment>Message 2611</extracomment>
        <translation>Získávání 3D modelu z Google</translation>
    </message>
    <message>
        <source>Version  %s ( Released on %s )</source>
        <extracomment>Message 2713</extracomment>
        <translation>Verze  %s ( Vydáno %s )</translation>
    </message>
    <message>
        <source>Image credit</source>
        <extracomment>Message 2900</extracomment>
        <translation>Zdroj snímku</translation>
    </message>
    <message>
        <source>No internet connection: %s could not be reached.
Check the network connection, then try again.</source>
        <extracomment>Message 2530</extracomment>
        <translation>Žádné připojení k internetu: %s není dostupný.
Zkontrolujte síťové připojení a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The server %s answered HTTP %d.
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2531</extracomment>
        <translation>Server %s odpověděl HTTP %d.
Zkuste to později nebo zkontrolujte adresy služeb v možnostech.</translation>
    </message>
    <message>
        <source>No elevation data for this area.
Draw the zone over land, or choose another model source.</source>
        <extracomment>Message 2532</extracomment>
        <translation>Pro tuto oblast nejsou k dispozici výšková data.
Nakreslete zónu nad pevninou nebo zvolte jiný zdroj modelu.</translation>
    </message>
    <message>
        <source>The elevation service failed: %s</source>
        <extracomment>Message 2533</extracomment>
        <translation>Výšková služba selhala: %s</translation>
    </message>
    <message>
        <source>The map image could not be downloaded: %s</source>
        <extracomment>Message 2534</extracomment>
        <translation>Obrázek mapy se nepodařilo stáhnout: %s</translation>
    </message>
    <message>
        <source>The place search failed: %s</source>
        <extracomment>Message 2535</extracomment>
        <translation>Hledání místa selhalo: %s</translation>
    </message>
    <message>
        <source>No place was found for "%s".
Check the spelling, or type the position as latitude, longitude.</source>
        <extracomment>Message 2536</extracomment>
        <translation>Pro „%s“ nebylo nalezeno žádné místo.
Zkontrolujte pravopis nebo zadejte polohu jako zeměpisnou šířku, délku.</translation>
    </message>
    <message>
        <source>Map tiles could not be loaded: %s</source>
        <extracomment>Message 2537</extracomment>
        <translation>Dlaždice mapy se nepodařilo načíst: %s</translation>
    </message>
    <message>
        <source>The server %s could not be used: %s
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2538</extracomment>
        <translation>Server %s nelze použít: %s
Zkuste to později nebo zkontrolujte adresy služeb v možnostech.</translation>
    </message>
    <message>
        <source>The elevation data could not be downloaded: %s</source>
        <extracomment>Message 2539</extracomment>
        <translation>Výšková data se nepodařilo stáhnout: %s</translation>
    </message>
    <message>
        <source>Google API</source>
        <extracomment>Message 2419</extracomment>
        <translation>Google API</translation>
    </message>
    <message>
        <source>Geocoder</source>
        <extracomment>Message 2420</extracomment>
        <translation>Geokódování</translation>
    </message>
    <message>
        <source>Elevation</source>
        <extracomment>Message 2421</extracomment>
        <translation>Výšky</translation>
    </message>
    <message>
        <source>StaticMap</source>
        <extracomment>Message 2422</extracomment>
        <translation>Statická mapa</translation>
    </message>
    <message>
        <source>Pixel</source>
        <extracomment>Message 2423</extracomment>
        <translation>pixelů</translation>
    </message>
    <message>
        <source>Earthworks</source>
        <extracomment>Message 3000</extracomment>
        <translation>Zemní práce</translation>
    </message>
    <message>
        <source>Reference</source>
        <extracomment>Message 3001</extracomment>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>Message 3002</extracomment>
        <translation>Výkop</translation>
    </message>
    <message>
        <source>Fill</source>
        <extracomment>Message 3003</extracomment>
        <translation>Násyp</translation>
    </message>
    <message>
        <source>Net (cut - fill)</source>
        <extracomment>Message 3004</extracomment>
        <translation>Bilance (výkop - násyp)</translation>
    </message>
    <message>
        <source>Cut area</source>
        <extracomment>Message 3005</extracomment>
        <translation>Plocha výkopu</translation>
    </message>
    <message>
        <source>Fill area</source>
        <extracomment>Message 3006</extracomment>
        <translation>Plocha násypu</translation>
    </message>
    <message>
        <source>Balance height</source>
        <extracomment>Message 3007</extracomment>
        <translation>Vyrovnávací výška</translation>
    </message>
    <message>
        <source>Horizontal plane at</source>
        <extracomment>Message 3008</extracomment>
        <translation>Vodorovná rovina ve výšce</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <extracomment>Message 3009</extracomment>
        <translation>Rovina třemi body</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <extracomment>Message 3010</extracomment>
        <translation>Vyrovnávací rovina</translation>
    </message>
    <message>
        <source>grade east</source>
        <extracomment>Message 3011</extracomment>
        <translation>sklon na východ</translation>
    </message>
    <message>
        <source>grade north</source>
        <extracomment>Message 3012</extracomment>
        <translation>sklon na sever</translation>
    </message>
    <message>
        <source>Slopes</source>
        <extracomment>Message 3013</extracomment>
        <translation>Sklony</translation>
    </message>
    <message>
        <source>Mean slope</source>
        <extracomment>Message 3014</extracomment>
        <translation>Průměrný sklon</translation>
    </message>
    <message>
        <source>Steepest triangle</source>
        <extracomment>Message 3015</extracomment>
        <translation>Nejstrmější trojúhelník</translation>
    </message>
    <message>
        <source>Area per slope class</source>
        <extracomment>Message 3016</extracomment>
        <translation>Plocha podle třídy sklonu</translation>
    </message>
    <message>
        <source>Area per aspect</source>
        <extracomment>Message 3017</extracomment>
        <translation>Plocha podle orientace</translation>
    </message>
    <message>
        <source>flat</source>
        <extracomment>Message 3018</extracomment>
        <translation>rovina</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Message 3019</extracomment>
        <translation>Profily</translation>
    </message>
    <message>
        <source>partly outside the model</source>
        <extracomment>Message 3020</extracomment>
        <translation>zčásti mimo model</translation>
    </message>
    <message>
        <source>Length 2D</source>
        <extracomment>Message 3021</extracomment>
        <translation>Délka 2D</translation>
    </message>
    <message>
        <source>Length 3D</source>
        <extracomment>Message 3022</extracomment>
        <translation>Délka 3D</translation>
    </message>
    <message>
        <source>Ascent</source>
        <extracomment>Message 3023</extracomment>
        <translation>Stoupání</translation>
    </message>
    <message>
        <source>Descent</source>
        <extracomment>Message 3024</extracomment>
        <translation>Klesání</translation>
    </message>
    <message>
        <source>Steepest grade</source>
        <extracomment>Message 3025</extracomment>
        <translation>Největší sklon</translation>
    </message>
    <message>
        <source>The picked point lies outside the terrain model: pick the plane's points on the model.</source>
        <extracomment>Message 3030</extracomment>
        <translation>Vybraný bod leží mimo model terénu: vyberte body roviny na modelu.</translation>
    </message>
    <message>
        <source>The three points lie on one line and make no plane: pick three points that form a triangle.</source>
        <extracomment>Message 3031</extracomment>
        <translation>Tři body leží na jedné přímce a netvoří rovinu: vyberte tři body, které tvoří trojúhelník.</translation>
    </message>
    <message>
        <source>Pick the plane's three points in the survey view first.</source>
        <extracomment>Message 3032</extracomment>
        <translation>Nejprve vyberte tři body roviny v pohledu na zaměření.</translation>
    </message>
    <message>
        <source>The map page sent a profile line that cannot be used: %s</source>
        <extracomment>Message 3033</extracomment>
        <translation>Mapová stránka poslala nepoužitelnou linii profilu: %s</translation>
    </message>
    <message>
        <source>The tile cache could not be cleared: %s</source>
        <extracomment>Message 2940</extracomment>
        <translation>Mezipaměť dlaždic se nepodařilo vyprázdnit: %s</translation>
    </message>
</context>
</TS>
