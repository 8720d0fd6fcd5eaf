<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_GB">
<context>
    <name>MessageTable</name>
    <message>
        <source>Metric</source>
        <extracomment>Message 1200</extracomment>
        <translation>Metrico</translation>
    </message>
    <message>
        <source>Imperial</source>
        <extracomment>Message 1201</extracomment>
        <translation>Imperiale</translation>
    </message>
    <message>
        <source>North</source>
        <extracomment>Message 1210</extracomment>
        <translation>Nord</translation>
    </message>
    <message>
        <source>south</source>
        <extracomment>Message 1211</extracomment>
        <translation>sud</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the mission selected?</source>
        <extracomment>Message 2005</extracomment>
        <translation>Sei sicuro di voler reimpostare la missione selezionata?</translation>
    </message>
    <message>
        <source>Are you sure you want to open another project without saving?</source>
        <extracomment>Message 2007</extracomment>
        <translation>Sei sicuro di voler aprire un altro progetto senza salvare?</translation>
    </message>
    <message>
        <source>It is necessary to define a valid perimeter!</source>
        <extracomment>Message 2008</extracomment>
        <translation>È necessario definire un perimetro valido!</translation>
    </message>
    <message>
        <source>Do you want to save before exiting?</source>
        <extracomment>Message 2011</extracomment>
        <translation>Vuoi salvare prima di uscire?</translation>
    </message>
    <message>
        <source>Wait, loading in progress...</source>
        <extracomment>Message 2200</extracomment>
        <translation>Attendere, caricamento in corso...</translation>
    </message>
    <message>
        <source>Loading</source>
        <extracomment>Message 2202</extracomment>
        <translation>Caricamento</translation>
    </message>
    <message>
        <source>Save project file</source>
        <extracomment>Message 2203</extracomment>
        <translation>Salva file di progetto</translation>
    </message>
    <message>
        <source>Load project file</source>
        <extracomment>Message 2204</extracomment>
        <translation>Carica file di progetto</translation>
    </message>
    <message>
        <source>Load SRTM3</source>
        <extracomment>Message 2210</extracomment>
        <translation>Carica SRTM3</translation>
    </message>
    <message>
        <source>The download of the 3D model consists of %d blocks.
Do you want to proceed?</source>
        <extracomment>Message 2211</extracomment>
        <translation>Il download del modello 3D è composto da %d blocchi.
Vuoi procedere?</translation>
    </message>
    <message>
        <source>The 3D model will have about %d points.
Do you want to proceed?</source>
        <extracomment>Message 2212</extracomment>
        <translation>Il modello 3D avrà circa %d punti.
Vuoi procedere?</translation>
    </message>
    <message>
        <source>Load terrain</source>
        <extracomment>Message 2213</extracomment>
        <translation>Carica terreno</translation>
    </message>
    <message>
        <source>The terrain data cover only %s of the zone: the model has no points elsewhere.</source>
        <extracomment>Message 2214</extracomment>
        <translation>I dati del terreno coprono solo %s della zona: altrove il modello non ha punti.</translation>
    </message>
    <message>
        <source>The source has no tiles for %s of the zone, where there is only open sea: the model lies at 0 m there.</source>
        <extracomment>Message 2215</extracomment>
        <translation>La fonte non ha tessere per il %s della zona, dove c’è solo mare aperto: lì il modello sta a 0 m.</translation>
    </message>
    <message>
        <source>of which %s open sea, at 0 m</source>
        <extracomment>Message 2216</extracomment>
        <translation>di cui %s mare aperto, a 0 m</translation>
    </message>
    <message>
        <source>Building 3D Model</source>
        <extracomment>Message 2220</extracomment>
        <translation>Costruzione del modello 3D</translation>
    </message>
    <message>
        <source>Vertices</source>
        <extracomment>Message 2221</extracomment>
        <translation>Vertici</translation>
    </message>
    <message>
        <source>Create edges</source>
        <extracomment>Message 2224</extracomment>
        <translation>Creazione dei lati</translation>
    </message>
    <message>
        <source>Calculate normals</source>
        <extracomment>Message 2225</extracomment>
        <translation>Calcolo delle normali</translation>
    </message>
    <message>
        <source>Building contour lines</source>
        <extracomment>Message 2226</extracomment>
        <translation>Costruzione delle curve di livello</translation>
    </message>
    <message>
        <source>Download image</source>
        <extracomment>Message 2350</extracomment>
        <translation>Scarica immagine</translation>
    </message>
    <message>
        <source>Bounding Box</source>
        <extracomment>Message 2400</extracomment>
        <translation>Riquadro di delimitazione</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Message 2401</extracomment>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Height</source>
        <extracomment>Message 2402</extracomment>
        <translation>Altezza</translation>
    </message>
    <message>
        <source>*not defined*</source>
        <extracomment>Message 2403</extracomment>
        <translation>*non definito*</translation>
    </message>
    <message>
        <source>Geographic information</source>
        <extracomment>Message 2404</extracomment>
        <translation>Informazioni geografiche</translation>
    </message>
    <message>
        <source>3D points acquired</source>
        <extracomment>Message 2405</extracomment>
        <translation>Punti 3D acquisiti</translation>
    </message>
    <message>
        <source>Elevation min</source>
        <extracomment>Message 2406</extracomment>
        <translation>Quota minima</translation>
    </message>
    <message>
        <source>Elevation max</source>
        <extracomment>Message 2407</extracomment>
        <translation>Quota massima</translation>
    </message>
    <message>
        <source>Delta elevation</source>
        <extracomment>Message 2408</extracomment>
        <translation>Dislivello</translation>
    </message>
    <message>
        <source>*not yet acquired*</source>
        <extracomment>Message 2409</extracomment>
        <translation>*non ancora acquisito*</translation>
    </message>
    <message>
        <source>Contour lines processed</source>
        <extracomment>Message 2410</extracomment>
        <translation>Curve di livello elaborate</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>Message 2412</extracomment>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Survey Information</source>
        <extracomment>Message 2413</extracomment>
        <translation>Informazioni sul rilievo</translation>
    </message>
    <message>
        <source>Planar Area</source>
        <extracomment>Message 2414</extracomment>
        <translation>Area planimetrica</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <extracomment>Message 2415</extracomment>
        <translation>Perimetro</translation>
    </message>
    <message>
        <source>Center coordinates</source>
        <extracomment>Message 2416</extracomment>
        <translation>Coordinate del centro</translation>
    </message>
    <message>
        <source>Latitude</source>
        <extracomment>Message 2417</extracomment>
        <translation>Latitudine</translation>
    </message>
    <message>
        <source>Longitude</source>
        <extracomment>Message 2418</extracomment>
        <translation>Longitudine</translation>
    </message>
    <message>
        <source>Vertical datum</source>
        <extracomment>Message 2424</extracomment>
        <translation>Riferimento altimetrico</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2425</extracomment>
        <translation>Lacune saltate</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2426</extracomment>
        <translation>Zona coperta dai dati</translation>
    </message>
    <message>
        <source>This operation will delete the 3D model and the contour lines.
 Do you want to proceed?</source>
        <extracomment>Message 2500</extracomment>
        <translation>Questa operazione eliminerà il modello 3D e le curve di livello.
 Vuoi procedere?</translation>
    </message>
    <message>
        <source>This operation will delete the image.
 Do you want to proceed?</source>
        <extracomment>Message 2501</extracomment>
        <translation>Questa operazione eliminerà l'immagine.
 Vuoi procedere?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the target shape of the survey?
Yes will delete the shape and all data acquired until now.</source>
        <extracomment>Message 2502</extracomment>
        <translation>Sei sicuro di voler eliminare la forma del rilievo?
Confermando verranno eliminati la forma e tutti i dati acquisiti finora.</translation>
    </message>
    <message>
        <source>The 3D model already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2503</extracomment>
        <translation>Il modello 3D esiste già.
 Vuoi procedere comunque?</translation>
    </message>
    <message>
        <source>One Image already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2504</extracomment>
        <translation>Esiste già un'immagine.
 Vuoi procedere comunque?</translation>
    </message>
    <message>
        <source>You must download 3D Model before creating the contour lines.</source>
        <extracomment>Message 2505</extracomment>
        <translation>È necessario scaricare il modello 3D prima di creare le curve di livello.</translation>
    </message>
    <message>
        <source>One Image must exist.</source>
        <extracomment>Message 2506</extracomment>
        <translation>Deve esistere un'immagine.</translation>
    </message>
    <message>
        <source>To download 3d model, images or find a place is mandatory to insert the Google key.</source>
        <extracomment>Message 2507</extracomment>
        <translation>Per scaricare il modello 3D o le immagini, o per cercare un luogo, è obbligatorio inserire la chiave Google.</translation>
    </message>
    <message>
        <source>Google Key has changed, You must restart the program.</source>
        <extracomment>Message 2508</extracomment>
        <translation>La chiave Google è cambiata. È necessario riavviare il programma.</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <extracomment>Message 2509</extracomment>
        <translation>Formato di file non valido.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the images?</source>
        <extracomment>Message 2510</extracomment>
        <translation>Sei sicuro di voler interrompere lo scaricamento delle immagini?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the 3D model?</source>
        <extracomment>Message 2511</extracomment>
        <translation>Sei sicuro di voler interrompere lo scaricamento del modello 3D?</translation>
    </message>
    <message>
        <source>The file "%s" is read-only.
Do you want to replace it anyway?</source>
        <extracomment>Message 2520</extracomment>
        <translation>Il file "%s" è di sola lettura.
Vuoi sostituirlo comunque?</translation>
    </message>
    <message>
        <source>The file "%s" is damaged: its content does not match the checksum stored with it.
Do you want to open it anyway?</source>
        <extracomment>Message 2521</extracomment>
        <translation>Il file "%s" è danneggiato: il suo contenuto non corrisponde al codice di controllo salvato con esso.
Vuoi aprirlo comunque?</translation>
    </message>
    <message>
        <source>The contour step must be a number greater than zero.</source>
        <extracomment>Message 2522</extracomment>
        <translation>L'equidistanza delle curve di livello deve essere un numero maggiore di zero.</translation>
    </message>
    <message>
        <source>"Highlight every" must be a whole number of at least 1.</source>
        <extracomment>Message 2523</extracomment>
        <translation>"Evidenzia ogni" deve essere un numero intero non inferiore a 1.</translation>
    </message>
    <message>
        <source>A contour step of %s would make %s contour levels over the height range of the model; at most 10000 are allowed. Choose a larger step.</source>
        <extracomment>Message 2524</extracomment>
        <translation>Un'equidistanza di %s produrrebbe %s livelli di curve sull'intervallo di quote del modello; ne sono ammessi al massimo 10000. Scegli un'equidistanza maggiore.</translation>
    </message>
    <message>
        <source>The project was opened. Please note:%s</source>
        <extracomment>Message 2525</extracomment>
        <translation>Il progetto è stato aperto. Nota:%s</translation>
    </message>
    <message>
        <source>The zone encloses no area: its vertices are identical or lie on one line.</source>
        <extracomment>Message 2526</extracomment>
        <translation>La zona non racchiude alcuna area: i suoi vertici sono identici o allineati.</translation>
    </message>
    <message>
        <source>The edges of the zone cross: edge %s meets edge %s at latitude %s, longitude %s.</source>
        <extracomment>Message 2527</extracomment>
        <translation>I lati della zona si incrociano: il lato %s incontra il lato %s alla latitudine %s, longitudine %s.</translation>
    </message>
    <message>
        <source>%d calls to the elevation service are required, taking about %s. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Sono necessarie %d chiamate al servizio di quota, circa %s. Vuoi procedere comunque?</translation>
    </message>
    <message>
        <source>Google 3d model acquiring</source>
        <extracomment>Message 2611</extracomment>
        <translation>Acquisizione del modello 3D da Google</translation>
    </message>
    <message>
        <source>Version  %s ( Released on %s )</source>
        <extracomment>Message 2713</extracomment>
        <translation>Versione  %s ( Rilasciata il %s )</translation>
    </message>
    <message>
        <source>Image credit</source>
        <extracomment>Message 2900</extracomment>
        <translation>Crediti dell'immagine</translation>
    </message>
    <message>
        <source>No internet connection: %s could not be reached.
Check the network connection, then try again.</source>
        <extracomment>Message 2530</extracomment>
        <translation>Nessuna connessione Internet: %s non è raggiungibile.
Controllare la connessione di rete e riprovare.</translation>
    </message>
    <message>
        <source>The server %s answered HTTP %d.
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2531</extracomment>
        <translation>Il server %s ha risposto HTTP %d.
Riprovare più tardi o controllare gli indirizzi dei servizi nelle opzioni.</translation>
    </message>
    <message>
        <source>No elevation data for this area.
Draw the zone over land, or choose another model source.</source>
        <extracomment>Message 2532</extracomment>
        <translation>Nessun dato altimetrico per quest'area.
Disegnare la zona sulla terraferma o scegliere un'altra sorgente del modello.</translation>
    </message>
    <message>
        <source>The elevation service failed: %s</source>
        <extracomment>Message 2533</extracomment>
        <translation>Il servizio altimetrico non ha funzionato: %s</translation>
    </message>
    <message>
        <source>The map image could not be downloaded: %s</source>
        <extracomment>Message 2534</extracomment>
        <translation>Non è stato possibile scaricare l'immagine della mappa: %s</translation>
    </message>
    <message>
        <source>The place search failed: %s</source>
        <extracomment>Message 2535</extracomment>
        <translation>La ricerca del luogo non è riuscita: %s</translation>
    </message>
    <message>
        <source>No place was found for "%s".
Check the spelling, or type the position as latitude, longitude.</source>
        <extracomment>Message 2536</extracomment>
        <translation>Nessun luogo trovato per "%s".
Controllare l'ortografia o inserire la posizione come latitudine, longitudine.</translation>
    </message>
    <message>
        <source>Map tiles could not be loaded: %s</source>
        <extracomment>Message 2537</extracomment>
        <translation>Non è stato possibile caricare le tessere della mappa: %s</translation>
    </message>
    <message>
        <source>The server %s could not be used: %s
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2538</extracomment>
        <translation>Non è stato possibile usare il server %s: %s
Riprovare più tardi o controllare gli indirizzi dei servizi nelle opzioni.</translation>
    </message>
    <message>
        <source>The elevation data could not be downloaded: %s</source>
        <extracomment>Message 2539</extracomment>
        <translation>Non è stato possibile scaricare i dati altimetrici: %s</translation>
    </message>
    <message>
        <source>Google API</source>
        <extracomment>Message 2419</extracomment>
        <translation>API Google</translation>
    </message>
    <message>
        <source>Geocoder</source>
        <extracomment>Message 2420</extracomment>
        <translation>Geocodifica</translation>
    </message>
    <message>
        <source>Elevation</source>
        <extracomment>Message 2421</extracomment>
        <translation>Quote</translation>
    </message>
    <message>
        <source>StaticMap</source>
        <extracomment>Message 2422</extracomment>
        <translation>Mappa statica</translation>
    </message>
    <message>
        <source>Pixel</source>
        <extracomment>Message 2423</extracomment>
        <translation>pixel</translation>
    </message>
    <message>
        <source>Earthworks</source>
        <extracomment>Message 3000</extracomment>
        <translation>Movimenti di terra</translation>
    </message>
    <message>
        <source>Reference</source>
        <extracomment>Message 3001</extracomment>
        <translation>Riferimento</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>Message 3002</extracomment>
        <translation>Sterro</translation>
    </message>
    <message>
        <source>Fill</source>
        <extracomment>Message 3003</extracomment>
        <translation>Riporto</translation>
    </message>
    <message>
        <source>Net (cut - fill)</source>
        <extracomment>Message 3004</extracomment>
        <translation>Netto (sterro - riporto)</translation>
    </message>
    <message>
        <source>Cut area</source>
        <extracomment>Message 3005</extracomment>
        <translation>Area di sterro</translation>
    </message>
    <message>
        <source>Fill area</source>
        <extracomment>Message 3006</extracomment>
        <translation>Area di riporto</translation>
    </message>
    <message>
        <source>Balance height</source>
        <extracomment>Message 3007</extracomment>
        <translation>Quota di compenso</translation>
    </message>
    <message>
        <source>Horizontal plane at</source>
        <extracomment>Message 3008</extracomment>
        <translation>Piano orizzontale a</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <extracomment>Message 3009</extracomment>
        <translation>Piano per tre punti</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <extracomment>Message 3010</extracomment>
        <translation>Piano di miglior adattamento</translation>
    </message>
    <message>
        <source>grade east</source>
        <extracomment>Message 3011</extracomment>
        <translation>pendenza est</translation>
    </message>
    <message>
        <source>grade north</source>
        <extracomment>Message 3012</extracomment>
        <translation>pendenza nord</translation>
    </message>
    <message>
        <source>Slopes</source>
        <extracomment>Message 3013</extracomment>
        <translation>Pendenze</translation>
    </message>
    <message>
        <source>Mean slope</source>
        <extracomment>Message 3014</extracomment>
        <translation>Pendenza media</translation>
    </message>
    <message>
        <source>Steepest triangle</source>
        <extracomment>Message 3015</extracomment>
        <translation>Triangolo più ripido</translation>
    </message>
    <message>
        <source>Area per slope class</source>
        <extracomment>Message 3016</extracomment>
        <translation>Area per classe di pendenza</translation>
    </message>
    <message>
        <source>Area per aspect</source>
        <extracomment>Message 3017</extracomment>
        <translation>Area per esposizione</translation>
    </message>
    <message>
        <source>flat</source>
        <extracomment>Message 3018</extracomment>
        <translation>piano</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Message 3019</extracomment>
        <translation>Profili</translation>
    </message>
    <message>
        <source>partly outside the model</source>
        <extracomment>Message 3020</extracomment>
        <translation>in parte fuori dal modello</translation>
    </message>
    <message>
        <source>Length 2D</source>
        <extracomment>Message 3021</extracomment>
        <translation>Lunghezza 2D</translation>
    </message>
    <message>
        <source>Length 3D</source>
        <extracomment>Message 3022</extracomment>
        <translation>Lunghezza 3D</translation>
    </message>
    <message>
        <source>Ascent</source>
        <extracomment>Message 3023</extracomment>
        <translation>Salita</translation>
    </message>
    <message>
        <source>Descent</source>
        <extracomment>Message 3024</extracomment>
        <translation>Discesa</translation>
    </message>
    <message>
        <source>Steepest grade</source>
        <extracomment>Message 3025</extracomment>
        <translation>Pendenza massima</translation>
    </message>
    <message>
        <source>The picked point lies outside the terrain model: pick the plane's points on the model.</source>
        <extracomment>Message 3030</extracomment>
        <translation>Il punto scelto è fuori dal modello del terreno: scegliere i punti del piano sul modello.</translation>
    </message>
    <message>
        <source>The three points lie on one line and make no plane: pick three points that form a triangle.</source>
        <extracomment>Message 3031</extracomment>
        <translation>I tre punti sono allineati e non formano un piano: scegliere tre punti che formino un triangolo.</translation>
    </message>
    <message>
        <source>Pick the plane's three points in the survey view first.</source>
        <extracomment>Message 3032</extracomment>
        <translation>Scegliere prima i tre punti del piano nella vista del rilievo.</translation>
    </message>
    <message>
        <source>The map page sent a profile line that cannot be used: %s</source>
        <extracomment>Message 3033</extracomment>
        <translation>La pagina della mappa ha inviato una linea di profilo inutilizzabile: %s</translation>
    </message>
    <message>
        <source>The tile cache could not be cleared: %s</source>
        <extracomment>Message 2940</extracomment>
        <translation>Non è stato possibile svuotare la cache dei tasselli: %s</translation>
    </message>
</context>
</TS>
