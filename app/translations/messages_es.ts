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
        <extracomment>Message 2419</extracomment>
        <translation>Referencia altimétrica</translation>
    </message>
    <message>
        <source>Voids skipped</source>
        <extracomment>Message 2420</extracomment>
        <translation>Huecos omitidos</translation>
    </message>
    <message>
        <source>Zone covered by the data</source>
        <extracomment>Message 2421</extracomment>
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
        <source>%d calls to the Google Elevation API are required. Do you want to proceed anyway?</source>
        <extracomment>Message 2610</extracomment>
        <translation>Se requieren %d llamadas a la API de elevación de Google. ¿Desea continuar de todos modos?</translation>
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
</context>
</TS>
