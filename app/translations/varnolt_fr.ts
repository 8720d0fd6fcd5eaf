<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_GB">
<context>
    <name>QObject</name>
    <message>
        <source>Abort</source>
        <translation>Abandonner</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormAbout</name>
    <message>
        <source>Copyright (C) the Varnolt developers.</source>
        <translation>Copyright (C) les développeurs de Varnolt.</translation>
    </message>
    <message>
        <source>Map and image tiles: %1</source>
        <translation>Tuiles de carte et d&apos;image : %1</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Tous droits réservés</translation>
    </message>
    <message>
        <source>Varnolt and the Varnolt logo are the names and marks of the Varnolt project.</source>
        <translation>Varnolt et le logo Varnolt sont les noms et marques du projet Varnolt.</translation>
    </message>
    <message>
        <source>Portions use the FreeImage open source image library.</source>
        <translation>Une partie de ce programme utilise la bibliothèque d'images open source FreeImage.</translation>
    </message>
    <message>
        <source>See https://freeimage.sourceforge.io for details on the FreeImage project.</source>
        <translation>Consultez https://freeimage.sourceforge.io pour en savoir plus sur le projet FreeImage.</translation>
    </message>
    <message>
        <source>FreeImage is used under the GNU license.</source>
        <translation>FreeImage est utilisé sous licence GNU.</translation>
    </message>
    <message>
        <source>Portions use the assimp open source library.</source>
        <translation>Une partie de ce programme utilise la bibliothèque open source assimp.</translation>
    </message>
    <message>
        <source>Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license.</source>
        <translation>Open Asset Import Library (assimp), Copyright (c) l'équipe assimp, utilisée sous licence BSD.</translation>
    </message>
    <message>
        <source>Technology of the Qt toolkit is used under licence (GNU LGPL version 3).</source>
        <translation>La technologie de la bibliothèque Qt est utilisée sous licence (GNU LGPL version 3).</translation>
    </message>
    <message>
        <source>The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet contributors, used under the BSD license.</source>
        <translation>La page de carte est dessinée avec la bibliothèque Leaflet, Copyright (c) Volodymyr Agafonkin et les contributeurs de Leaflet, utilisée sous licence BSD.</translation>
    </message>
    <message>
        <source>DXF is a registered trademark of Autodesk, Inc.</source>
        <translation>DXF est une marque déposée d'Autodesk, Inc.</translation>
    </message>
    <message>
        <source>The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own.</source>
        <translation>Le modeleur de terrain (triangulation TIN) et le modeleur de courbes de niveau sont propres à Varnolt.</translation>
    </message>
    <message>
        <source>This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).</source>
        <translation>Le logiciel utilise les données de la Shuttle Radar Topography Mission (SRTM) de la NASA.</translation>
    </message>
    <message>
        <source>Copyright (C) the Varnolt developers. All rights reserved.</source>
        <translation>Copyright (C) les développeurs de Varnolt. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormProgressBar</name>
    <message>
        <source>Progress...</source>
        <translation>Progression...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abandonner</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormZorvikOptions</name>
    <message>
        <source>Drawing (DXF)</source>
        <translation>Dessin (DXF)</translation>
    </message>
    <message>
        <source>Elevation labels on the index contours</source>
        <translation>Cotes d'altitude sur les courbes maîtresses</translation>
    </message>
    <message>
        <source>Contours also as 2D polylines at their elevation</source>
        <translation>Courbes aussi en polylignes 2D à leur altitude</translation>
    </message>
    <message>
        <source>Label height</source>
        <translation>Hauteur des cotes</translation>
    </message>
    <message>
        <source>Label spacing</source>
        <translation>Espacement des cotes</translation>
    </message>
    <message>
        <source>automatic</source>
        <translation>automatique</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Find my position online at start-up</source>
        <translation>Trouver ma position en ligne au démarrage</translation>
    </message>
    <message>
        <source>Images from the static map service (needs the key)</source>
        <translation>Images du service de cartes statiques (nécessite la clé)</translation>
    </message>
    <message>
        <source>Address search with the key&apos;s geocoder</source>
        <translation>Recherche d&apos;adresses avec le géocodeur de la clé</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Coordinate system</source>
        <translation>Système de coordonnées</translation>
    </message>
    <message>
        <source>UTM projection</source>
        <translation>Projection UTM</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Hemisphere</source>
        <translation>Hémisphère</translation>
    </message>
    <message>
        <source>Google Key </source>
        <translation>Clé Google </translation>
    </message>
    <message>
        <source>Get Google API Key</source>
        <translation>Obtenir une clé d'API Google</translation>
    </message>
    <message>
        <source>How to get Google Maps Api Key</source>
        <translation>Comment obtenir une clé d'API Google Maps</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Néerlandais</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tchèque</translation>
    </message>
    <message>
        <source>The cache holds %1 MB</source>
        <translation>Le cache occupe %1 Mo</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>sans clé</translation>
    </message>
    <message>
        <source>your key</source>
        <translation>votre clé</translation>
    </message>
    <message>
        <source>Map tiles: %1</source>
        <translation>Tuiles de la carte : %1</translation>
    </message>
    <message>
        <source>Static map: %1</source>
        <translation>Carte statique : %1</translation>
    </message>
    <message>
        <source>Keyed geocoder: %1</source>
        <translation>Géocodeur avec clé : %1</translation>
    </message>
    <message>
        <source>Open search: %1</source>
        <translation>Recherche ouverte : %1</translation>
    </message>
    <message>
        <source>Keyed service: %1</source>
        <translation>Service avec clé : %1</translation>
    </message>
    <message>
        <source>Open API: %1, dataset %2</source>
        <translation>API ouverte : %1, jeu de données %2</translation>
    </message>
    <message>
        <source>IP lookup: %1</source>
        <translation>Recherche par IP : %1</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>Utilisé</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Address search</source>
        <translation>Recherche d&apos;adresses</translation>
    </message>
    <message>
        <source>Elevation service</source>
        <translation>Service d&apos;altitudes</translation>
    </message>
    <message>
        <source>DEM sources</source>
        <translation>Sources MNT</translation>
    </message>
    <message>
        <source>Position at start-up</source>
        <translation>Position au démarrage</translation>
    </message>
    <message>
        <source>Elevations from the keyed service (needs the key)</source>
        <translation>Altitudes du service avec clé (nécessite la clé)</translation>
    </message>
    <message>
        <source>Elevation dataset</source>
        <translation>Jeu de données d&apos;altitude</translation>
    </message>
    <message>
        <source>Image and tile cache</source>
        <translation>Image et cache des tuiles</translation>
    </message>
    <message>
        <source>Margin around the zone</source>
        <translation>Marge autour de la zone</translation>
    </message>
    <message>
        <source>Tile cache size limit</source>
        <translation>Taille maximale du cache</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Vider le cache</translation>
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
        <translation>Géographiques</translation>
    </message>
    <message>
        <source>Show Zone</source>
        <translation>Afficher la zone</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Afficher l'image</translation>
    </message>
    <message>
        <source>Show TIN</source>
        <translation>Afficher le TIN</translation>
    </message>
    <message>
        <source>Show CDL</source>
        <translation>Afficher les courbes</translation>
    </message>
    <message>
        <source>Fit the zone and the model</source>
        <translation>Cadrer la zone et le modèle</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>varnolt::TMainFormZorvik</name>
    <message>
        <source>draw a zone of at least three points on the map first</source>
        <translation>dessinez d&apos;abord sur la carte une zone d&apos;au moins trois points</translation>
    </message>
    <message>
        <source>acquire a 3D model first</source>
        <translation>acquérez d&apos;abord un modèle 3D</translation>
    </message>
    <message>
        <source>acquire a 3D model or an image first</source>
        <translation>acquérez d&apos;abord un modèle 3D ou une image</translation>
    </message>
    <message>
        <source>no zone edit to undo</source>
        <translation>aucune modification de la zone à annuler</translation>
    </message>
    <message>
        <source>no undone zone edit to redo</source>
        <translation>aucune modification annulée de la zone à rétablir</translation>
    </message>
    <message>
        <source>Export aborted; nothing was written.</source>
        <translation>Exportation interrompue ; rien n’a été écrit.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Aucun projet récent</translation>
    </message>
    <message>
        <source>3D Map</source>
        <translation>Carte 3D</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Save Project as</source>
        <translation>Enregistrer le projet sous</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Delete survey</source>
        <translation>Supprimer le relevé</translation>
    </message>
    <message>
        <source>Acquire 3D model</source>
        <translation>Acquérir le modèle 3D</translation>
    </message>
    <message>
        <source>Acquire Image</source>
        <translation>Acquérir l'image</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Courbes de niveau</translation>
    </message>
    <message>
        <source>Show survey</source>
        <translation>Afficher le relevé</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Exporter les données</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Model source</source>
        <translation>Source du modèle</translation>
    </message>
    <message>
        <source>Points density</source>
        <translation>Densité des points</translation>
    </message>
    <message>
        <source>Map type</source>
        <translation>Type de carte</translation>
    </message>
    <message>
        <source>Max image size</source>
        <translation>Taille max. de l'image</translation>
    </message>
    <message>
        <source>Contour lines step</source>
        <translation>Équidistance des courbes</translation>
    </message>
    <message>
        <source>Highlight every</source>
        <translation>Mettre en évidence toutes les</translation>
    </message>
    <message>
        <source>Highlight step</source>
        <translation>Pas mis en évidence</translation>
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
        <translation>Fichier MNT…</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Maximale</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Mild</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Minimale</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satellite</translation>
    </message>
    <message>
        <source>Roadmap</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Multi-image mosaic</source>
        <translation>Mosaïque multi-images</translation>
    </message>
    <message>
        <source>Export in local coordinates</source>
        <translation>Exporter en coordonnées locales</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Varnolt on the web</source>
        <translation>Varnolt sur le web</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Place or latitude, longitude</source>
        <translation>Lieu ou latitude, longitude</translation>
    </message>
    <message>
        <source>Varnolt terrain surveys</source>
        <translation>Varnolt, relevés de terrain</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Une erreur inattendue s'est produite.</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value.</source>
        <translation>'%1' n'est pas une valeur entière valide.</translation>
    </message>
    <message>
        <source>The project could not be saved to "%1": %2</source>
        <translation>Le projet n'a pas pu être enregistré dans "%1" : %2</translation>
    </message>
    <message>
        <source>Nothing was exported to "%1": the survey has no data for this format.</source>
        <translation>Rien n'a été exporté vers "%1" : le relevé ne contient aucune donnée pour ce format.</translation>
    </message>
    <message>
        <source>written: %1, %2</source>
        <translation>écrit : %1, %2</translation>
    </message>
    <message>
        <source>written: %1, %2, in %3</source>
        <translation>écrit : %1, %2, en %3</translation>
    </message>
    <message>
        <source>Import zone…</source>
        <translation>Importer une zone…</translation>
    </message>
    <message>
        <source>Import zone</source>
        <translation>Importer une zone</translation>
    </message>
    <message>
        <source>The zone could not be imported: %1</source>
        <translation>La zone n'a pas pu être importée : %1</translation>
    </message>
    <message>
        <source>%1 (%2 vertices)</source>
        <translation>%1 (%2 sommets)</translation>
    </message>
    <message>
        <source>The zone "%1" has %2 vertices; it was simplified to %3, the most a zone holds.</source>
        <translation>La zone "%1" a %2 sommets ; elle a été simplifiée à %3, le maximum pour une zone.</translation>
    </message>
    <message>
        <source>The file holds several polygons. Zone:</source>
        <translation>Le fichier contient plusieurs polygones. Zone :</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Draw zone</source>
        <translation>Dessiner la zone</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Acquired data</source>
        <translation>Données acquises</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Drawing the zone: a click on the map adds a vertex.</source>
        <translation>Dessin de la zone : un clic sur la carte ajoute un sommet.</translation>
    </message>
    <message>
        <source>Print / PDF…</source>
        <translation>Imprimer / PDF…</translation>
    </message>
    <message>
        <source>Cut / Fill…</source>
        <translation>Déblai / remblai…</translation>
    </message>
    <message>
        <source>No layer</source>
        <translation>Aucune couche</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Pente</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Cut and fill</source>
        <translation>Déblai et remblai</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>acquire a 3D model and an image first</source>
        <translation>acquérez d'abord un modèle 3D et une image</translation>
    </message>
    <message>
        <source>run Cut / Fill first</source>
        <translation>lancez d'abord Déblai / remblai</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a height in metres.</source>
        <translation>« %1 » n'est pas une hauteur en mètres.</translation>
    </message>
    <message>
        <source>The survey sheet &quot;%1&quot; was not written: %2</source>
        <translation>La feuille du levé « %1 » n'a pas été écrite : %2</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Tracé d'un profil : un clic ajoute un sommet, un double-clic ou Entrée termine, Échap annule.</translation>
    </message>
    <message>
        <source>Colour layer</source>
        <translation>Couche de couleur</translation>
    </message>
    <message>
        <source>Profile on map</source>
        <translation>Profil sur la carte</translation>
    </message>
    <message>
        <source>Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, Esc cancels.</source>
        <translation>Tracé d'un profil sur la carte : un clic ajoute un sommet, un double-clic ou Entrée termine, Échap annule.</translation>
    </message>
    <message>
        <source>Cut and fill: click the plane's three points in the survey view, Esc cancels.</source>
        <translation>Déblai et remblai : cliquez les trois points du plan dans la vue du relevé, Échap annule.</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormCutFill</name>
    <message>
        <source>Cut and fill</source>
        <translation>Déblai et remblai</translation>
    </message>
    <message>
        <source>Horizontal plane at height (m)</source>
        <translation>Plan horizontal à la hauteur (m)</translation>
    </message>
    <message>
        <source>Best-fit plane</source>
        <translation>Plan de meilleur ajustement</translation>
    </message>
    <message>
        <source>Plane through three points</source>
        <translation>Plan passant par trois points</translation>
    </message>
    <message>
        <source>Easting (m)</source>
        <translation>Abscisse E (m)</translation>
    </message>
    <message>
        <source>Northing (m)</source>
        <translation>Ordonnée N (m)</translation>
    </message>
    <message>
        <source>Height (m)</source>
        <translation>Altitude (m)</translation>
    </message>
    <message>
        <source>Pick in the survey view</source>
        <translation>Choisir dans la vue du relevé</translation>
    </message>
</context>
<context>
    <name>varnolt::TFormSheetPaper</name>
    <message>
        <source>Survey sheet</source>
        <translation>Feuille du levé</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
</context>
<context>
    <name>varnolt::TOutputCrsChooser</name>
    <message>
        <source>Output coordinate system</source>
        <translation>Système de coordonnées de sortie</translation>
    </message>
    <message>
        <source>Automatic UTM (the survey&apos;s zone)</source>
        <translation>UTM automatique (la zone du levé)</translation>
    </message>
    <message>
        <source>UTM zone</source>
        <translation>Zone UTM</translation>
    </message>
    <message>
        <source>EPSG</source>
        <translation>EPSG</translation>
    </message>
    <message>
        <source>Search by name or code</source>
        <translation>Rechercher par nom ou par code</translation>
    </message>
</context>
</TS>
