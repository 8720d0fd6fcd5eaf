<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en_GB">
<context>
    <name>QObject</name>
    <message>
        <source>Abort</source>
        <translation>Přerušit</translation>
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
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ano</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Ne</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormAbout</name>
    <message>
        <source>Copyright (C) the Varnolt developers.</source>
        <translation>Copyright (C) vývojáři programu Varnolt.</translation>
    </message>
    <message>
        <source>Map and image tiles: %1</source>
        <translation>Mapové a obrazové dlaždice: %1</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Všechna práva vyhrazena</translation>
    </message>
    <message>
        <source>Varnolt and the Varnolt logo are the names and marks of the Varnolt project.</source>
        <translation>Varnolt a logo Varnolt jsou názvy a značky projektu Varnolt.</translation>
    </message>
    <message>
        <source>Portions use the FreeImage open source image library.</source>
        <translation>Části programu využívají open source knihovnu pro práci s obrázky FreeImage.</translation>
    </message>
    <message>
        <source>See https://freeimage.sourceforge.io for details on the FreeImage project.</source>
        <translation>Podrobnosti o projektu FreeImage najdete na https://freeimage.sourceforge.io.</translation>
    </message>
    <message>
        <source>FreeImage is used under the GNU license.</source>
        <translation>FreeImage je použit v souladu s licencí GNU.</translation>
    </message>
    <message>
        <source>Portions use the assimp open source library.</source>
        <translation>Části programu využívají open source knihovnu assimp.</translation>
    </message>
    <message>
        <source>Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license.</source>
        <translation>Open Asset Import Library (assimp), Copyright (c) tým assimp, použita v souladu s licencí BSD.</translation>
    </message>
    <message>
        <source>Technology of the Qt toolkit is used under licence (GNU LGPL version 3).</source>
        <translation>Technologie sady nástrojů Qt je použita na základě licence (GNU LGPL verze 3).</translation>
    </message>
    <message>
        <source>The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet contributors, used under the BSD license.</source>
        <translation>Stránka s mapou je vykreslena knihovnou Leaflet, Copyright (c) Volodymyr Agafonkin a přispěvatelé projektu Leaflet, použitou v souladu s licencí BSD.</translation>
    </message>
    <message>
        <source>DXF is a registered trademark of Autodesk, Inc.</source>
        <translation>DXF je registrovaná ochranná známka společnosti Autodesk, Inc.</translation>
    </message>
    <message>
        <source>The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own.</source>
        <translation>Modelář terénu (triangulace TIN) i modelář vrstevnic jsou vlastní součástí programu Varnolt.</translation>
    </message>
    <message>
        <source>This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).</source>
        <translation>Software využívá data mise Shuttle Radar Topography Mission (SRTM) agentury NASA.</translation>
    </message>
    <message>
        <source>Copyright (C) the Varnolt developers. All rights reserved.</source>
        <translation>Copyright (C) vývojáři programu Varnolt. Všechna práva vyhrazena.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormProgressBar</name>
    <message>
        <source>Progress...</source>
        <translation>Průběh...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Čekejte prosím...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Přerušit</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormZorvikOptions</name>
    <message>
        <source>Drawing (DXF)</source>
        <translation>Výkres (DXF)</translation>
    </message>
    <message>
        <source>Elevation labels on the index contours</source>
        <translation>Popisky výšek na zvýrazněných vrstevnicích</translation>
    </message>
    <message>
        <source>Contours also as 2D polylines at their elevation</source>
        <translation>Vrstevnice také jako 2D křivky ve své výšce</translation>
    </message>
    <message>
        <source>Label height</source>
        <translation>Výška popisku</translation>
    </message>
    <message>
        <source>Label spacing</source>
        <translation>Rozestup popisků</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automaticky</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Možnosti</translation>
    </message>
    <message>
        <source>Find my position online at start-up</source>
        <translation>Při spuštění zjistit mou polohu online</translation>
    </message>
    <message>
        <source>Images from the static map service (needs the key)</source>
        <translation>Snímky ze služby statických map (vyžaduje klíč)</translation>
    </message>
    <message>
        <source>Address search with the key&apos;s geocoder</source>
        <translation>Hledání adres geokodérem s klíčem</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Obecné</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Soustava</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Jazyky</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Souřadnicový systém</translation>
    </message>
    <message>
        <source>UTM projection</source>
        <translation>Projekce UTM</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automaticky</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Pásmo</translation>
    </message>
    <message>
        <source>Hemisphere</source>
        <translation>Polokoule</translation>
    </message>
    <message>
        <source>Google Key </source>
        <translation>Klíč Google </translation>
    </message>
    <message>
        <source>Get Google API Key</source>
        <translation>Získat klíč Google API</translation>
    </message>
    <message>
        <source>How to get Google Maps Api Key</source>
        <translation>Jak získat klíč Google Maps API</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Angličtina</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Španělština</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Francouzština</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Němčina</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italština</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Nizozemština</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Čeština</translation>
    </message>
    <message>
        <source>The cache holds %1 MB</source>
        <translation>Mezipaměť zabírá %1 MB</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>bez klíče</translation>
    </message>
    <message>
        <source>your key</source>
        <translation>váš klíč</translation>
    </message>
    <message>
        <source>Map tiles: %1</source>
        <translation>Dlaždice mapy: %1</translation>
    </message>
    <message>
        <source>Static map: %1</source>
        <translation>Statická mapa: %1</translation>
    </message>
    <message>
        <source>Keyed geocoder: %1</source>
        <translation>Geokodér s klíčem: %1</translation>
    </message>
    <message>
        <source>Open search: %1</source>
        <translation>Otevřené vyhledávání: %1</translation>
    </message>
    <message>
        <source>Keyed service: %1</source>
        <translation>Služba s klíčem: %1</translation>
    </message>
    <message>
        <source>Open API: %1, dataset %2</source>
        <translation>Otevřené API: %1, datová sada %2</translation>
    </message>
    <message>
        <source>IP lookup: %1</source>
        <translation>Vyhledání podle IP: %1</translation>
    </message>
    <message>
        <source>off</source>
        <translation>vypnuto</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Služby</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Služba</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>Používá se</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Klíč</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Mapa</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Obraz</translation>
    </message>
    <message>
        <source>Address search</source>
        <translation>Hledání adres</translation>
    </message>
    <message>
        <source>Elevation service</source>
        <translation>Výšková služba</translation>
    </message>
    <message>
        <source>DEM sources</source>
        <translation>Zdroje DMT</translation>
    </message>
    <message>
        <source>Position at start-up</source>
        <translation>Poloha při spuštění</translation>
    </message>
    <message>
        <source>Elevations from the keyed service (needs the key)</source>
        <translation>Výšky ze služby s klíčem (vyžaduje klíč)</translation>
    </message>
    <message>
        <source>Elevation dataset</source>
        <translation>Výšková datová sada</translation>
    </message>
    <message>
        <source>Image and tile cache</source>
        <translation>Obraz a mezipaměť dlaždic</translation>
    </message>
    <message>
        <source>Margin around the zone</source>
        <translation>Okraj kolem zóny</translation>
    </message>
    <message>
        <source>Tile cache size limit</source>
        <translation>Největší velikost mezipaměti</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Vyprázdnit mezipaměť</translation>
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
        <translation>Zeměpisné</translation>
    </message>
    <message>
        <source>Show Zone</source>
        <translation>Zobrazit zónu</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Zobrazit obrázek</translation>
    </message>
    <message>
        <source>Show TIN</source>
        <translation>Zobrazit TIN</translation>
    </message>
    <message>
        <source>Show CDL</source>
        <translation>Zobrazit vrstevnice</translation>
    </message>
    <message>
        <source>Fit the zone and the model</source>
        <translation>Zobrazit celou zónu a model</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zpět</translation>
    </message>
</context>
<context>
    <name>varnolt::TMainFormZorvik</name>
    <message>
        <source>draw a zone of at least three points on the map first</source>
        <translation>nejprve na mapě nakreslete zónu o nejméně třech bodech</translation>
    </message>
    <message>
        <source>acquire a 3D model first</source>
        <translation>nejprve získejte 3D model</translation>
    </message>
    <message>
        <source>acquire a 3D model or an image first</source>
        <translation>nejprve získejte 3D model nebo snímek</translation>
    </message>
    <message>
        <source>no zone edit to undo</source>
        <translation>žádná úprava zóny k vrácení</translation>
    </message>
    <message>
        <source>no undone zone edit to redo</source>
        <translation>žádná vrácená úprava zóny k opakování</translation>
    </message>
    <message>
        <source>Export aborted; nothing was written.</source>
        <translation>Export byl přerušen; nic nebylo zapsáno.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Žádné nedávné projekty</translation>
    </message>
    <message>
        <source>3D Map</source>
        <translation>3D mapa</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Soubor</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Podpora</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nový projekt</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Otevřít projekt</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Uložit projekt</translation>
    </message>
    <message>
        <source>Save Project as</source>
        <translation>Uložit projekt jako</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Možnosti</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Konec</translation>
    </message>
    <message>
        <source>Delete survey</source>
        <translation>Odstranit zaměření</translation>
    </message>
    <message>
        <source>Acquire 3D model</source>
        <translation>Získat 3D model</translation>
    </message>
    <message>
        <source>Acquire Image</source>
        <translation>Získat obrázek</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Vrstevnice</translation>
    </message>
    <message>
        <source>Show survey</source>
        <translation>Zobrazit zaměření</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Exportovat data</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programu</translation>
    </message>
    <message>
        <source>Model source</source>
        <translation>Zdroj modelu</translation>
    </message>
    <message>
        <source>Points density</source>
        <translation>Hustota bodů</translation>
    </message>
    <message>
        <source>Map type</source>
        <translation>Typ mapy</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Max. velikost obrázku</translation>
    </message>
    <message>
        <source>Contour lines step</source>
        <translation>Interval vrstevnic</translation>
    </message>
    <message>
        <source>Highlight every</source>
        <translation>Zvýraznit každou</translation>
    </message>
    <message>
        <source>Highlight step</source>
        <translation>Interval zvýraznění</translation>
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
        <translation>Soubor DEM…</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Nejvyšší</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Vysoká</translation>
    </message>
    <message>
        <source>Mild</source>
        <translation>Střední</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Nízká</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Nejnižší</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Terén</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satelit</translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation>Silniční mapa</translation>
    </message>
    <message>
        <source>Multi-image mosaic</source>
        <translation>Mozaika z více obrázků</translation>
    </message>
    <message>
        <source>Export in local coordinates</source>
        <translation>Exportovat v místních souřadnicích</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Varnolt on the web</source>
        <translation>Varnolt na webu</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Obrázek</translation>
    </message>
    <message>
        <source>Place or latitude, longitude</source>
        <translation>Místo nebo zeměpisná šířka, délka</translation>
    </message>
    <message>
        <source>Varnolt terrain surveys</source>
        <translation>Varnolt – zaměření terénu</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Došlo k neočekávané chybě.</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value.</source>
        <translation>'%1' není platná celočíselná hodnota.</translation>
    </message>
    <message>
        <source>The project could not be saved to "%1": %2</source>
        <translation>Projekt nelze uložit do "%1": %2</translation>
    </message>
    <message>
        <source>Nothing was exported to "%1": the survey has no data for this format.</source>
        <translation>Do "%1" nebylo nic exportováno: zaměření neobsahuje pro tento formát žádná data.</translation>
    </message>
    <message>
        <source>written: %1, %2</source>
        <translation>zapsáno: %1, %2</translation>
    </message>
    <message>
        <source>written: %1, %2, in %3</source>
        <translation>zapsáno: %1, %2, v %3</translation>
    </message>
    <message>
        <source>Import zone…</source>
        <translation>Importovat zónu…</translation>
    </message>
    <message>
        <source>Import zone</source>
        <translation>Importovat zónu</translation>
    </message>
    <message>
        <source>The zone could not be imported: %1</source>
        <translation>Zónu nelze importovat: %1</translation>
    </message>
    <message>
        <source>%1 (%2 vertices)</source>
        <translation>%1 (%2 vrcholů)</translation>
    </message>
    <message>
        <source>The zone "%1" has %2 vertices; it was simplified to %3, the most a zone holds.</source>
        <translation>Zóna "%1" má %2 vrcholů; byla zjednodušena na %3, nejvíce, kolik zóna pojme.</translation>
    </message>
    <message>
        <source>The file holds several polygons. Zone:</source>
        <translation>Soubor obsahuje více polygonů. Zóna:</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Mapa</translation>
    </message>
    <message>
        <source>Draw zone</source>
        <translation>Kreslit zónu</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Znovu</translation>
    </message>
    <message>
        <source>Acquired data</source>
        <translation>Získaná data</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Přiblížit</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Oddálit</translation>
    </message>
    <message>
        <source>Drawing the zone: a click on the map adds a vertex.</source>
        <translation>Kreslení zóny: kliknutí do mapy přidá vrchol.</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Tisk / PDF…</translation>
    </message>
    <message>
        <source>Cut / Fill…</source>
        <translation>Výkop / násyp…</translation>
    </message>
    <message>
        <source>No layer</source>
        <translation>Bez vrstvy</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Sklon</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Orientace svahu</translation>
    </message>
    <message>
        <source>Cut and fill</source>
        <translation>Výkop a násyp</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analýza</translation>
    </message>
    <message>
        <source>acquire a 3D model and an image first</source>
        <translation>nejprve získejte 3D model a snímek</translation>
    </message>
    <message>
        <source>run Cut / Fill first</source>
        <translation>nejprve spusťte Výkop / násyp</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a height in metres.</source>
        <translation>„%1“ není výška v metrech.</translation>
    </message>
    <message>
        <source>The survey sheet &quot;%1&quot; was not written: %2</source>
        <translation>List zaměření „%1“ nebyl zapsán: %2</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Kreslení profilu: kliknutí přidá vrchol, dvojklik nebo Enter jej dokončí, Esc jej zruší.</translation>
    </message>
    <message>
        <source>Colour layer</source>
        <translation>Barevná vrstva</translation>
    </message>
    <message>
        <source>Profile on map</source>
        <translation>Profil na mapě</translation>
    </message>
    <message>
        <source>Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Kreslení profilu na mapě: kliknutí přidá vrchol, dvojklik nebo Enter dokončí, Esc zruší.</translation>
    </message>
    <message>
        <source>Cut and fill: click the plane's three points in the survey view, Esc cancels.</source>
        <translation>Výkop a násyp: klikněte na tři body roviny v pohledu na zaměření, Esc zruší.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormCutFill</name>
    <message>
        <source>Cut and fill</source>
        <translation>Výkop a násyp</translation>
    </message>
    <message>
        <source>Horizontal plane at height (m)</source>
        <translation>Vodorovná rovina ve výšce (m)</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <translation>Nejlépe proložená rovina</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <translation>Rovina třemi body</translation>
    </message>
    <message>
        <source>Easting (m)</source>
        <translation>Východ (m)</translation>
    </message>
    <message>
        <source>Northing (m)</source>
        <translation>Sever (m)</translation>
    </message>
    <message>
        <source>Height (m)</source>
        <translation>Výška (m)</translation>
    </message>
    <message>
        <source>Pick in the survey view</source>
        <translation>Vybrat v pohledu na zaměření</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormSheetPaper</name>
    <message>
        <source>Survey sheet</source>
        <translation>List zaměření</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Na šířku</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Na výšku</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papír</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientace</translation>
    </message>
</context>
<context>
    <name>varnolt::TOutputCrsChooser</name>
    <message>
        <source>Output coordinate system</source>
        <translation>Výstupní souřadnicový systém</translation>
    </message>
    <message>
        <source>Automatic UTM (the survey&apos;s zone)</source>
        <translation>Automaticky UTM (zóna průzkumu)</translation>
    </message>
    <message>
        <source>UTM zone</source>
        <translation>Zóna UTM</translation>
    </message>
    <message>
        <source>EPSG</source>
        <translation>EPSG</translation>
    </message>
    <message>
        <source>Search by name or code</source>
        <translation>Hledat podle názvu nebo kódu</translation>
    </message>
</context>
</TS>
