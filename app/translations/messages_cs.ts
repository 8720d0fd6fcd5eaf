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
        <extracomment>Message 2419</extracomment>
        <translation>Výškový systém</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2420</extracomment>
        <translation>Vynechaná prázdná místa</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2421</extracomment>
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
        <source>%d calls to the Google Elevation API are required. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Je potřeba %d volání služby Google Elevation API. Chcete přesto pokračovat?</translation>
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
</context>
</TS>
