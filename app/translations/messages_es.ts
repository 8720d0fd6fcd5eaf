<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_GB">
<context>
    <name>MessageTable</name>
    <message>
        <source>Metric</source>
        <extracomment>Message 1200</extracomment>
        <translation>Métrico</translation>
    </message>
    <message>
        <source>Imperial</source>
        <extracomment>Message 1201</extracomment>
        <translation>Imperial</translation>
    </message>
    <message>
        <source>North</source>
        <extracomment>Message 1210</extracomment>
        <translation>Norte</translation>
    </message>
    <message>
        <source>south</source>
        <extracomment>Message 1211</extracomment>
        <translation>sur</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the mission selected?</source>
        <extracomment>Message 2005</extracomment>
        <translation>¿Está seguro de que desea restablecer la misión seleccionada?</translation>
    </message>
    <message>
        <source>Are you sure you want to open another project without saving?</source>
        <extracomment>Message 2007</extracomment>
        <translation>¿Está seguro de que desea abrir otro proyecto sin guardar?</translation>
    </message>
    <message>
        <source>It is necessary to define a valid perimeter!</source>
        <extracomment>Message 2008</extracomment>
        <translation>¡Es necesario definir un perímetro válido!</translation>
    </message>
    <message>
        <source>Do you want to save before exiting?</source>
        <extracomment>Message 2011</extracomment>
        <translation>¿Desea guardar antes de salir?</translation>
    </message>
    <message>
        <source>Wait, loading in progress...</source>
        <extracomment>Message 2200</extracomment>
        <translation>Espere, carga en curso...</translation>
    </message>
    <message>
        <source>Loading</source>
        <extracomment>Message 2202</extracomment>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Save project file</source>
        <extracomment>Message 2203</extracomment>
        <translation>Guardar archivo de proyecto</translation>
    </message>
    <message>
        <source>Load project file</source>
        <extracomment>Message 2204</extracomment>
        <translation>Cargar archivo de proyecto</translation>
    </message>
    <message>
        <source>Load SRTM3</source>
        <extracomment>Message 2210</extracomment>
        <translation>Cargar SRTM3</translation>
    </message>
    <message>
        <source>The download of the 3D model consists of %d blocks.
Do you want to proceed?</source>
        <extracomment>Message 2211</extracomment>
        <translation>La descarga del modelo 3D consta de %d bloques.
¿Desea continuar?</translation>
    </message>
    <message>
        <source>The 3D model will have about %d points.
Do you want to proceed?</source>
        <extracomment>Message 2212</extracomment>
        <translation>El modelo 3D tendrá unos %d puntos.
¿Desea continuar?</translation>
    </message>
    <message>
        <source>Load terrain</source>
        <extracomment>Message 2213</extracomment>
        <translation>Cargar terreno</translation>
    </message>
    <message>
        <source>The terrain data cover only %s of the zone: the model has no points elsewhere.</source>
        <extracomment>Message 2214</extracomment>
        <translation>Los datos del terreno cubren solo %s de la zona: en el resto el modelo no tiene puntos.</translation>
    </message>
    <message>
        <source>The source has no tiles for %s of the zone, where there is only open sea: the model lies at 0 m there.</source>
        <extracomment>Message 2215</extracomment>
        <translation>La fuente no tiene teselas para el %s de la zona, donde solo hay mar abierto: allí el modelo queda a 0 m.</translation>
    </message>
    <message>
        <source>of which %s open sea, at 0 m</source>
        <extracomment>Message 2216</extracomment>
        <translation>de ella %s mar abierto, a 0 m</translation>
    </message>
    <message>
        <source>Building 3D Model</source>
        <extracomment>Message 2220</extracomment>
        <translation>Construcción del modelo 3D</translation>
    </message>
    <message>
        <source>Vertices</source>
        <extracomment>Message 2221</extracomment>
        <translation>Vértices</translation>
    </message>
    <message>
        <source>Create edges</source>
        <extracomment>Message 2224</extracomment>
        <translation>Crear aristas</translation>
    </message>
    <message>
        <source>Calculate normals</source>
        <extracomment>Message 2225</extracomment>
        <translation>Calcular normales</translation>
    </message>
    <message>
        <source>Building contour lines</source>
        <extracomment>Message 2226</extracomment>
        <translation>Construcción de curvas de nivel</translation>
    </message>
    <message>
        <source>Download image</source>
        <extracomment>Message 2350</extracomment>
        <translation>Descargar imagen</translation>
    </message>
    <message>
        <source>Bounding Box</source>
        <extracomment>Message 2400</extracomment>
        <translation>Rectángulo envolvente</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Message 2401</extracomment>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Height</source>
        <extracomment>Message 2402</extracomment>
        <translation>Alto</translation>
    </message>
    <message>
        <source>*not defined*</source>
        <extracomment>Message 2403</extracomment>
        <translation>*no definido*</translation>
    </message>
    <message>
        <source>Geographic information</source>
        <extracomment>Message 2404</extracomment>
        <translation>Información geográfica</translation>
    </message>
    <message>
        <source>3D points acquired</source>
        <extracomment>Message 2405</extracomment>
        <translation>Puntos 3D adquiridos</translation>
    </message>
    <message>
        <source>Elevation min</source>
        <extracomment>Message 2406</extracomment>
        <translation>Elevación mínima</translation>
    </message>
    <message>
        <source>Elevation max</source>
        <extracomment>Message 2407</extracomment>
        <translation>Elevación máxima</translation>
    </message>
    <message>
        <source>Delta elevation</source>
        <extracomment>Message 2408</extracomment>
        <translation>Desnivel</translation>
    </message>
    <message>
        <source>*not yet acquired*</source>
        <extracomment>Message 2409</extracomment>
        <translation>*aún no adquirido*</translation>
    </message>
    <message>
        <source>Contour lines processed</source>
        <extracomment>Message 2410</extracomment>
        <translation>Curvas de nivel procesadas</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>Message 2412</extracomment>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Survey Information</source>
        <extracomment>Message 2413</extracomment>
        <translation>Información del levantamiento</translation>
    </message>
    <message>
        <source>Planar Area</source>
        <extracomment>Message 2414</extracomment>
        <translation>Área plana</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <extracomment>Message 2415</extracomment>
        <translation>Perímetro</translation>
    </message>
    <message>
        <source>Center coordinates</source>
        <extracomment>Message 2416</extracomment>
        <translation>Coordenadas del centro</translation>
    </message>
    <message>
        <source>Latitude</source>
        <extracomment>Message 2417</extracomment>
        <translation>Latitud</translation>
    </message>
    <message>
        <source>Longitude</source>
        <extracomment>Message 2418</extracomment>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>Vertical datum</source>
        <extracomment>Message 2424</extracomment>
        <translation>Referencia altimétrica</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2425</extracomment>
        <translation>Huecos omitidos</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2426</extracomment>
        <translation>Zona cubierta por los datos</translation>
    </message>
    <message>
        <source>This operation will delete the 3D model and the contour lines.
 Do you want to proceed?</source>
        <extracomment>Message 2500</extracomment>
        <translation>Esta operación eliminará el modelo 3D y las curvas de nivel.
 ¿Desea continuar?</translation>
    </message>
    <message>
        <source>This operation will delete the image.
 Do you want to proceed?</source>
        <extracomment>Message 2501</extracomment>
        <translation>Esta operación eliminará la imagen.
 ¿Desea continuar?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the target shape of the survey?
Yes will delete the shape and all data acquired until now.</source>
        <extracomment>Message 2502</extracomment>
        <translation>¿Está seguro de que desea eliminar la forma del levantamiento?
Si confirma, se eliminarán la forma y todos los datos adquiridos hasta ahora.</translation>
    </message>
    <message>
        <source>The 3D model already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2503</extracomment>
        <translation>El modelo 3D ya existe.
 ¿Desea continuar de todos modos?</translation>
    </message>
    <message>
        <source>One Image already exists.
 Do you want to proceed anyway?</source>
        <extracomment>Message 2504</extracomment>
        <translation>Ya existe una imagen.
 ¿Desea continuar de todos modos?</translation>
    </message>
    <message>
        <source>You must download 3D Model before creating the contour lines.</source>
        <extracomment>Message 2505</extracomment>
        <translation>Debe descargar el modelo 3D antes de crear las curvas de nivel.</translation>
    </message>
    <message>
        <source>One Image must exist.</source>
        <extracomment>Message 2506</extracomment>
        <translation>Debe existir una imagen.</translation>
    </message>
    <message>
        <source>To download 3d model, images or find a place is mandatory to insert the Google key.</source>
        <extracomment>Message 2507</extracomment>
        <translation>Para descargar el modelo 3D o imágenes, o para buscar un lugar, es obligatorio introducir la clave de Google.</translation>
    </message>
    <message>
        <source>Google Key has changed, You must restart the program.</source>
        <extracomment>Message 2508</extracomment>
        <translation>La clave de Google ha cambiado. Debe reiniciar el programa.</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <extracomment>Message 2509</extracomment>
        <translation>Formato de archivo no válido.</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the images?</source>
        <extracomment>Message 2510</extracomment>
        <translation>¿Está seguro de que desea cancelar la descarga de imágenes?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the download of the 3D model?</source>
        <extracomment>Message 2511</extracomment>
        <translation>¿Está seguro de que desea cancelar la descarga del modelo 3D?</translation>
    </message>
    <message>
        <source>The file "%s" is read-only.
Do you want to replace it anyway?</source>
        <extracomment>Message 2520</extracomment>
        <translation>El archivo "%s" es de solo lectura.
¿Desea reemplazarlo de todos modos?</translation>
    </message>
    <message>
        <source>The file "%s" is damaged: its content does not match the checksum stored with it.
Do you want to open it anyway?</source>
        <extracomment>Message 2521</extracomment>
        <translation>El archivo "%s" está dañado: su contenido no coincide con la suma de comprobación guardada con él.
¿Desea abrirlo de todos modos?</translation>
    </message>
    <message>
        <source>The contour step must be a number greater than zero.</source>
        <extracomment>Message 2522</extracomment>
        <translation>La equidistancia de las curvas de nivel debe ser un número mayor que cero.</translation>
    </message>
    <message>
        <source>"Highlight every" must be a whole number of at least 1.</source>
        <extracomment>Message 2523</extracomment>
        <translation>"Resaltar cada" debe ser un número entero de al menos 1.</translation>
    </message>
    <message>
        <source>A contour step of %s would make %s contour levels over the height range of the model; at most 10000 are allowed. Choose a larger step.</source>
        <extracomment>Message 2524</extracomment>
        <translation>Una equidistancia de %s daría %s niveles de curvas sobre el rango de alturas del modelo; se permiten como máximo 10000. Elija una equidistancia mayor.</translation>
    </message>
    <message>
        <source>The project was opened. Please note:%s</source>
        <extracomment>Message 2525</extracomment>
        <translation>Se abrió el proyecto. Tenga en cuenta:%s</translation>
    </message>
    <message>
        <source>The zone encloses no area: its vertices are identical or lie on one line.</source>
        <extracomment>Message 2526</extracomment>
        <translation>La zona no encierra ninguna superficie: sus vértices son idénticos o están alineados.</translation>
    </message>
    <message>
        <source>The edges of the zone cross: edge %s meets edge %s at latitude %s, longitude %s.</source>
        <extracomment>Message 2527</extracomment>
        <translation>Los lados de la zona se cruzan: el lado %s se encuentra con el lado %s en la latitud %s, longitud %s.</translation>
    </message>
    <message>
        <source>%d calls to the elevation service are required, taking about %s. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Se requieren %d llamadas al servicio de elevación, unos %s. ¿Desea continuar de todos modos?</translation>
    </message>
    <message>
        <source>Google 3d model acquiring</source>
        <extracomment>Message 2611</extracomment>
        <translation>Adquisición del modelo 3D de Google</translation>
    </message>
    <message>
        <source>Version  %s ( Released on %s )</source>
        <extracomment>Message 2713</extracomment>
        <translation>Versión  %s ( Publicada el %s )</translation>
    </message>
    <message>
        <source>Image credit</source>
        <extracomment>Message 2900</extracomment>
        <translation>Créditos de la imagen</translation>
    </message>
    <message>
        <source>No internet connection: %s could not be reached.
Check the network connection, then try again.</source>
        <extracomment>Message 2530</extracomment>
        <translation>Sin conexión a Internet: no se puede acceder a %s.
Compruebe la conexión de red y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The server %s answered HTTP %d.
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2531</extracomment>
        <translation>El servidor %s respondió HTTP %d.
Vuelva a intentarlo más tarde o compruebe las direcciones de los servicios en las opciones.</translation>
    </message>
    <message>
        <source>No elevation data for this area.
Draw the zone over land, or choose another model source.</source>
        <extracomment>Message 2532</extracomment>
        <translation>No hay datos de elevación para esta zona.
Dibuje la zona sobre tierra firme o elija otra fuente del modelo.</translation>
    </message>
    <message>
        <source>The elevation service failed: %s</source>
        <extracomment>Message 2533</extracomment>
        <translation>El servicio de elevación ha fallado: %s</translation>
    </message>
    <message>
        <source>The map image could not be downloaded: %s</source>
        <extracomment>Message 2534</extracomment>
        <translation>No se pudo descargar la imagen del mapa: %s</translation>
    </message>
    <message>
        <source>The place search failed: %s</source>
        <extracomment>Message 2535</extracomment>
        <translation>La búsqueda del lugar ha fallado: %s</translation>
    </message>
    <message>
        <source>No place was found for "%s".
Check the spelling, or type the position as latitude, longitude.</source>
        <extracomment>Message 2536</extracomment>
        <translation>No se encontró ningún lugar para «%s».
Compruebe la ortografía o escriba la posición como latitud, longitud.</translation>
    </message>
    <message>
        <source>Map tiles could not be loaded: %s</source>
        <extracomment>Message 2537</extracomment>
        <translation>No se pudieron cargar los mosaicos del mapa: %s</translation>
    </message>
    <message>
        <source>The server %s could not be used: %s
Try again later, or check the service addresses in the options.</source>
        <extracomment>Message 2538</extracomment>
        <translation>No se pudo usar el servidor %s: %s
Vuelva a intentarlo más tarde o compruebe las direcciones de los servicios en las opciones.</translation>
    </message>
    <message>
        <source>The elevation data could not be downloaded: %s</source>
        <extracomment>Message 2539</extracomment>
        <translation>No se pudieron descargar los datos de elevación: %s</translation>
    </message>
    <message>
        <source>Google API</source>
        <extracomment>Message 2419</extracomment>
        <translation>API de Google</translation>
    </message>
    <message>
        <source>Geocoder</source>
        <extracomment>Message 2420</extracomment>
        <translation>Geocodificación</translation>
    </message>
    <message>
        <source>Elevation</source>
        <extracomment>Message 2421</extracomment>
        <translation>Elevaciones</translation>
    </message>
    <message>
        <source>StaticMap</source>
        <extracomment>Message 2422</extracomment>
        <translation>Mapa estático</translation>
    </message>
    <message>
        <source>Pixel</source>
        <extracomment>Message 2423</extracomment>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>Earthworks</source>
        <extracomment>Message 3000</extracomment>
        <translation>Movimiento de tierras</translation>
    </message>
    <message>
        <source>Reference</source>
        <extracomment>Message 3001</extracomment>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>Message 3002</extracomment>
        <translation>Desmonte</translation>
    </message>
    <message>
        <source>Fill</source>
        <extracomment>Message 3003</extracomment>
        <translation>Terraplén</translation>
    </message>
    <message>
        <source>Net (cut - fill)</source>
        <extracomment>Message 3004</extracomment>
        <translation>Neto (desmonte - terraplén)</translation>
    </message>
    <message>
        <source>Cut area</source>
        <extracomment>Message 3005</extracomment>
        <translation>Superficie de desmonte</translation>
    </message>
    <message>
        <source>Fill area</source>
        <extracomment>Message 3006</extracomment>
        <translation>Superficie de terraplén</translation>
    </message>
    <message>
        <source>Balance height</source>
        <extracomment>Message 3007</extracomment>
        <translation>Cota de compensación</translation>
    </message>
    <message>
        <source>Horizontal plane at</source>
        <extracomment>Message 3008</extracomment>
        <translation>Plano horizontal a</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <extracomment>Message 3009</extracomment>
        <translation>Plano por tres puntos</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <extracomment>Message 3010</extracomment>
        <translation>Plano de mejor ajuste</translation>
    </message>
    <message>
        <source>grade east</source>
        <extracomment>Message 3011</extracomment>
        <translation>pendiente este</translation>
    </message>
    <message>
        <source>grade north</source>
        <extracomment>Message 3012</extracomment>
        <translation>pendiente norte</translation>
    </message>
    <message>
        <source>Slopes</source>
        <extracomment>Message 3013</extracomment>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Mean slope</source>
        <extracomment>Message 3014</extracomment>
        <translation>Pendiente media</translation>
    </message>
    <message>
        <source>Steepest triangle</source>
        <extracomment>Message 3015</extracomment>
        <translation>Triángulo más empinado</translation>
    </message>
    <message>
        <source>Area per slope class</source>
        <extracomment>Message 3016</extracomment>
        <translation>Superficie por clase de pendiente</translation>
    </message>
    <message>
        <source>Area per aspect</source>
        <extracomment>Message 3017</extracomment>
        <translation>Superficie por orientación</translation>
    </message>
    <message>
        <source>flat</source>
        <extracomment>Message 3018</extracomment>
        <translation>llano</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Message 3019</extracomment>
        <translation>Perfiles</translation>
    </message>
    <message>
        <source>partly outside the model</source>
        <extracomment>Message 3020</extracomment>
        <translation>en parte fuera del modelo</translation>
    </message>
    <message>
        <source>Length 2D</source>
        <extracomment>Message 3021</extracomment>
        <translation>Longitud 2D</translation>
    </message>
    <message>
        <source>Length 3D</source>
        <extracomment>Message 3022</extracomment>
        <translation>Longitud 3D</translation>
    </message>
    <message>
        <source>Ascent</source>
        <extracomment>Message 3023</extracomment>
        <translation>Subida</translation>
    </message>
    <message>
        <source>Descent</source>
        <extracomment>Message 3024</extracomment>
        <translation>Bajada</translation>
    </message>
    <message>
        <source>Steepest grade</source>
        <extracomment>Message 3025</extracomment>
        <translation>Pendiente máxima</translation>
    </message>
    <message>
        <source>The picked point lies outside the terrain model: pick the plane's points on the model.</source>
        <extracomment>Message 3030</extracomment>
        <translation>El punto elegido está fuera del modelo del terreno: elija los puntos del plano sobre el modelo.</translation>
    </message>
    <message>
        <source>The three points lie on one line and make no plane: pick three points that form a triangle.</source>
        <extracomment>Message 3031</extracomment>
        <translation>Los tres puntos están alineados y no forman un plano: elija tres puntos que formen un triángulo.</translation>
    </message>
    <message>
        <source>Pick the plane's three points in the survey view first.</source>
        <extracomment>Message 3032</extracomment>
        <translation>Elija primero los tres puntos del plano en la vista del levantamiento.</translation>
    </message>
    <message>
        <source>The map page sent a profile line that cannot be used: %s</source>
        <extracomment>Message 3033</extracomment>
        <translation>La página del mapa envió una línea de perfil inutilizable: %s</translation>
    </message>
    <message>
        <source>The tile cache could not be cleared: %s</source>
        <extracomment>Message 2940</extracomment>
        <translation>No se pudo vaciar la caché de teselas: %s</translation>
    </message>
</context>
</TS>
