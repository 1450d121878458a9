<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Orvanex was written by</source>
        <translation>Orvanex wurde geschrieben von</translation>
    </message>
    <message>
        <source>The Orvanex developers</source>
        <translation>den Entwicklern von Orvanex</translation>
    </message>
    <message>
        <source>Version: 0.8 (2013)</source>
        <translation>Version: 0.8 (2013)</translation>
    </message>
</context>
<context>
    <name>GLWidget</name>
    <message>
        <source>no OpenGL context has been made for the view yet</source>
        <translation>für die Ansicht wurde noch kein OpenGL-Kontext angelegt</translation>
    </message>
    <message>
        <source>OpenGL 3.0 is not available (got %1%2.%3%4)</source>
        <translation>OpenGL 3.0 ist nicht verfügbar (erhalten: %1%2.%3%4)</translation>
    </message>
    <message>
        <source> core profile</source>
        <translation> Core-Profil</translation>
    </message>
    <message>
        <source>the shader programs %1 could not be built (see the messages above)</source>
        <translation>die Shader-Programme %1 konnten nicht erstellt werden (siehe die Meldungen oben)</translation>
    </message>
    <message>
        <source>the view&apos;s OpenGL context is gone</source>
        <translation>der OpenGL-Kontext der Ansicht ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>an image needs a width and a height</source>
        <translation>ein Bild braucht eine Breite und eine Höhe</translation>
    </message>
    <message>
        <source>there is not enough memory for an image of %1 x %2 pixels</source>
        <translation>für ein Bild von %1 x %2 Pixeln reicht der Speicher nicht</translation>
    </message>
    <message>
        <source>the graphics driver could not make a frame buffer of %1 x %2 pixels</source>
        <translation>der Grafiktreiber konnte keinen Framebuffer von %1 x %2 Pixeln anlegen</translation>
    </message>
    <message>
        <source>The texture of material &apos;%1&apos; has %2 x %3 pixels, more than the graphics driver takes; it is shown with %4 x %5.</source>
        <translation>Die Textur des Materials &apos;%1&apos; hat %2 x %3 Pixel, mehr als der Grafiktreiber annimmt; sie wird mit %4 x %5 angezeigt.</translation>
    </message>
</context>
<context>
    <name>GltfReader</name>
    <message>
        <source>Accessor %1</source>
        <translation>Accessor %1</translation>
    </message>
    <message>
        <source>%1 has %2 elements without a buffer view</source>
        <translation>%1 hat %2 Elemente ohne Buffer-View</translation>
    </message>
    <message>
        <source>%1 has elements of %2 bytes, more than the stride %3 of buffer view %4</source>
        <translation>%1 hat Elemente von %2 Byte, mehr als der Abstand (Stride) %3 von Buffer-View %4</translation>
    </message>
    <message>
        <source>%1 (%2 elements of %3 bytes from byte %4, %5 apart) reaches past the end of buffer view %6 (%7 bytes)</source>
        <translation>%1 (%2 Elemente zu %3 Byte ab Byte %4, im Abstand %5) reicht über das Ende von Buffer-View %6 (%7 Byte) hinaus</translation>
    </message>
    <message>
        <source>%1 has %2 components per element where %3 are needed</source>
        <translation>%1 hat %2 Komponenten je Element, wo %3 nötig sind</translation>
    </message>
    <message>
        <source>%1 holds unsigned int components, which no attribute takes</source>
        <translation>%1 enthält Komponenten vom Typ unsigned int, die kein Attribut annimmt</translation>
    </message>
    <message>
        <source>%1 has %2 components per element where a colour has 3 or 4</source>
        <translation>%1 hat %2 Komponenten je Element, wo eine Farbe 3 oder 4 hat</translation>
    </message>
    <message>
        <source>%1 holds no vertex numbers (unsigned byte, short or int scalars)</source>
        <translation>%1 enthält keine Eckpunktnummern (Skalare vom Typ unsigned byte, short oder int)</translation>
    </message>
    <message>
        <source>%1 has a sparse part of %2 elements that its buffer views do not hold</source>
        <translation>%1 hat einen Sparse-Teil von %2 Elementen, den seine Buffer-Views nicht enthalten</translation>
    </message>
    <message>
        <source>%1 replaces element %2 of its %3</source>
        <translation>%1 ersetzt Element %2 von seinen %3</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>a data URI that is not in base64</source>
        <translation>eine Daten-URI, die nicht in Base64 vorliegt</translation>
    </message>
    <message>
        <source>a data URI whose base64 is broken</source>
        <translation>eine Daten-URI mit fehlerhaftem Base64</translation>
    </message>
    <message>
        <source>buffer %1 has no &apos;uri&apos; and no binary chunk</source>
        <translation>Buffer %1 hat weder &apos;uri&apos; noch einen Binär-Chunk</translation>
    </message>
    <message>
        <source>buffer %1 (&apos;%2&apos;) cannot be read: %3</source>
        <translation>Buffer %1 (&apos;%2&apos;) kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>data URI</source>
        <translation>Daten-URI</translation>
    </message>
    <message>
        <source>buffer %1 holds %2 bytes, fewer than its byteLength %3</source>
        <translation>Buffer %1 enthält %2 Byte, weniger als seine byteLength %3</translation>
    </message>
    <message>
        <source>buffer view %1 (byteOffset %2, byteLength %3) reaches past the end of buffer %4 (%5 bytes)</source>
        <translation>Buffer-View %1 (byteOffset %2, byteLength %3) reicht über das Ende von Buffer %4 (%5 Byte) hinaus</translation>
    </message>
    <message>
        <source>GLB file too short (%1 bytes) for its header</source>
        <translation>GLB-Datei zu kurz (%1 Byte) für ihren Kopf</translation>
    </message>
    <message>
        <source>GLB version %1; only 2 is read</source>
        <translation>GLB-Version %1; nur Version 2 wird gelesen</translation>
    </message>
    <message>
        <source>GLB header gives a length of %1 bytes, the file has %2</source>
        <translation>Der GLB-Kopf nennt eine Länge von %1 Byte, die Datei hat %2</translation>
    </message>
    <message>
        <source>GLB chunk %1 (%2 bytes) reaches past the end of the file</source>
        <translation>GLB-Chunk %1 (%2 Byte) reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>GLB file does not begin with its JSON chunk</source>
        <translation>Die GLB-Datei beginnt nicht mit ihrem JSON-Chunk</translation>
    </message>
    <message>
        <source>GLB file without a JSON chunk</source>
        <translation>GLB-Datei ohne JSON-Chunk</translation>
    </message>
    <message>
        <source>The document</source>
        <translation>Das Dokument</translation>
    </message>
    <message>
        <source>The asset</source>
        <translation>Das Asset</translation>
    </message>
    <message>
        <source>No &apos;asset&apos; with a &apos;version&apos;: not a glTF file</source>
        <translation>Kein &apos;asset&apos; mit &apos;version&apos;: keine glTF-Datei</translation>
    </message>
    <message>
        <source>glTF version %1; only 2.0 is read</source>
        <translation>glTF-Version %1; nur 2.0 wird gelesen</translation>
    </message>
    <message>
        <source>The file needs the extension &apos;%1&apos;, which is not read</source>
        <translation>Die Datei braucht die Erweiterung &apos;%1&apos;, die nicht gelesen wird</translation>
    </message>
    <message>
        <source>Mesh %1, primitive %2</source>
        <translation>Mesh %1, Primitiv %2</translation>
    </message>
    <message>
        <source>Node %1 has the child %2, but there are %3 nodes</source>
        <translation>Knoten %1 hat das Kind %2, es gibt aber %3 Knoten</translation>
    </message>
    <message>
        <source>Scene %1 has the node %2, but there are %3 nodes</source>
        <translation>Szene %1 hat den Knoten %2, es gibt aber %3 Knoten</translation>
    </message>
    <message>
        <source>The sparse part of an accessor</source>
        <translation>Der Sparse-Teil eines Accessors</translation>
    </message>
    <message>
        <source>Sparse indices</source>
        <translation>Sparse-Indizes</translation>
    </message>
    <message>
        <source>Sparse values</source>
        <translation>Sparse-Werte</translation>
    </message>
    <message>
        <source>Accessor %1 is sparse without indices or values</source>
        <translation>Accessor %1 ist sparse, aber ohne Indizes oder Werte</translation>
    </message>
    <message>
        <source>Accessor %1 has sparse indices of component type %2</source>
        <translation>Accessor %1 hat Sparse-Indizes vom Komponententyp %2</translation>
    </message>
    <message>
        <source>Accessor %1 has the type &apos;%2&apos;</source>
        <translation>Accessor %1 hat den Typ &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Accessor %1 has the component type %2</source>
        <translation>Accessor %1 hat den Komponententyp %2</translation>
    </message>
    <message>
        <source>JSON nested deeper than %1 levels</source>
        <translation>JSON tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>JSON %1</source>
        <translation>JSON %1</translation>
    </message>
    <message>
        <source>%1: its Draco data cannot be decoded (%2)</source>
        <translation>%1: seine Draco-Daten können nicht dekodiert werden (%2)</translation>
    </message>
    <message>
        <source>%1: its Draco data has no attribute %2 of %3 components for %4</source>
        <translation>%1: seine Draco-Daten haben kein Attribut %2 mit %3 Komponenten für %4</translation>
    </message>
    <message>
        <source>%1: its Draco attribute %2 cannot be converted</source>
        <translation>%1: sein Draco-Attribut %2 kann nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>Accessor %1 (%2) has %3 elements for the %4 vertices of its primitive</source>
        <translation>Accessor %1 (%2) hat %3 Elemente für die %4 Eckpunkte seines Primitivs</translation>
    </message>
    <message>
        <source>&apos;%1&apos; not found</source>
        <translation>&apos;%1&apos; nicht gefunden</translation>
    </message>
    <message>
        <source>The texture of material &apos;%1&apos; cannot be read: %2</source>
        <translation>Die Textur des Materials &apos;%1&apos; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>More triangles than a mesh can hold</source>
        <translation>Mehr Dreiecke, als ein Netz aufnehmen kann</translation>
    </message>
    <message>
        <source>Accessor %1%2 holds the vertex number %3, but %4 has %5 vertices</source>
        <translation>Accessor %1%2 enthält die Eckpunktnummer %3, %4 hat aber %5 Eckpunkte</translation>
    </message>
    <message>
        <source> (Draco)</source>
        <translation> (Draco)</translation>
    </message>
    <message>
        <source> has no POSITION</source>
        <translation> hat kein POSITION</translation>
    </message>
    <message>
        <source>More vertices than a mesh can hold</source>
        <translation>Mehr Eckpunkte, als ein Netz aufnehmen kann</translation>
    </message>
    <message>
        <source>Accessor %1 holds a position that is no finite number (element %2)</source>
        <translation>Accessor %1 enthält eine Position, die keine endliche Zahl ist (Element %2)</translation>
    </message>
    <message>
        <source>Points left out beside the triangles: %1</source>
        <translation>Neben den Dreiecken ausgelassene Punkte: %1</translation>
    </message>
    <message>
        <source>Primitives of lines left out: %1</source>
        <translation>Ausgelassene Linien-Primitive: %1</translation>
    </message>
    <message>
        <source>Primitives of unknown modes left out: %1</source>
        <translation>Ausgelassene Primitive unbekannter Art: %1</translation>
    </message>
    <message>
        <source>is not an object</source>
        <translation>ist kein Objekt</translation>
    </message>
    <message>
        <source>has no &apos;%1&apos;</source>
        <translation>hat kein &apos;%1&apos;</translation>
    </message>
    <message>
        <source>refers to %1 %2, but there are %3</source>
        <translation>verweist auf %1 %2, es gibt aber %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is %2, not a whole number from 0</source>
        <translation>&apos;%1&apos; ist %2, keine ganze Zahl ab 0</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number</source>
        <translation>&apos;%1&apos; ist keine Zahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not true or false</source>
        <translation>&apos;%1&apos; ist weder true noch false</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a string</source>
        <translation>&apos;%1&apos; ist keine Zeichenkette</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an array of %2 numbers</source>
        <translation>&apos;%1&apos; ist kein Array aus %2 Zahlen</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds something other than a finite number</source>
        <translation>&apos;%1&apos; enthält etwas anderes als eine endliche Zahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an object</source>
        <translation>&apos;%1&apos; ist kein Objekt</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an array</source>
        <translation>&apos;%1&apos; ist kein Array</translation>
    </message>
    <message>
        <source>Node %1 is reached twice: the nodes of a glTF scene must form trees</source>
        <translation>Knoten %1 wird zweimal erreicht: die Knoten einer glTF-Szene müssen Bäume bilden</translation>
    </message>
</context>
<context>
    <name>ImageExport</name>
    <message>
        <source>the image would be %1 x %2 pixels, and %3 a side is the most; choose a smaller scale or resolution</source>
        <translation>das Bild hätte %1 x %2 Pixel, höchstens %3 je Seite sind möglich; wählen Sie einen kleineren Maßstab oder eine geringere Auflösung</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>&quot;%1&quot; names no image format known here (use .png, .jpg or .bmp)</source>
        <translation>„%1“ bezeichnet kein hier bekanntes Bildformat (verwenden Sie .png, .jpg oder .bmp)</translation>
    </message>
</context>
<context>
    <name>LabelOverlay</name>
    <message numerus="yes">
        <source>%n more in the list</source>
        <translation>
            <numerusform>%n weitere in der Liste</numerusform>
            <numerusform>%n weitere in der Liste</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LengthUnit</name>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>square centimeters</source>
        <translation>Quadratzentimeter</translation>
    </message>
    <message>
        <source>square units</source>
        <translation>Quadrateinheiten</translation>
    </message>
</context>
<context>
    <name>LoadProgressDialog</name>
    <message>
        <source>Reading %1</source>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Orvanex</source>
        <translation>Orvanex</translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation>Beleuchtung</translation>
    </message>
    <message>
        <source>Shade the artefact with the lights; when off, it shows its colours without shading</source>
        <translation>Das Artefakt mit den Lichtern schattieren; ausgeschaltet zeigt es seine Farben ohne Schattierung</translation>
    </message>
    <message>
        <source>Use Lighting</source>
        <translation>Beleuchtung verwenden</translation>
    </message>
    <message>
        <source>Lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>The light that the controls beside and below change (1 to 4)</source>
        <translation>Das Licht, das die Regler daneben und darunter ändern (1 bis 4)</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>Height of the selected light above (up) or below (down) the horizontal plane, in degrees (−90 to 90)</source>
        <translation>Höhe des gewählten Lichts über (oben) oder unter (unten) der Horizontalebene, in Grad (−90 bis 90)</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Distance of the selected light from the centre of the view, in the scan&apos;s length unit (0 to 1000)</source>
        <translation>Abstand des gewählten Lichts von der Mitte der Ansicht, in der Längeneinheit des Scans (0 bis 1000)</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>Brightness of the selected light, from 0 (dark) to 255 (full)</source>
        <translation>Helligkeit des gewählten Lichts, von 0 (dunkel) bis 255 (voll)</translation>
    </message>
    <message>
        <source>Switch the selected light on or off</source>
        <translation>Das gewählte Licht ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Light on/off</source>
        <translation>Licht ein/aus</translation>
    </message>
    <message>
        <source>Show the selected light as a marker in the view</source>
        <translation>Das gewählte Licht als Markierung in der Ansicht zeigen</translation>
    </message>
    <message>
        <source>Light visible</source>
        <translation>Licht sichtbar</translation>
    </message>
    <message>
        <source>Direction of the selected light around the vertical axis, in degrees (0 to 359)</source>
        <translation>Richtung des gewählten Lichts um die senkrechte Achse, in Grad (0 bis 359)</translation>
    </message>
    <message>
        <source>Horizontal rotation</source>
        <translation>Horizontale Drehung</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Turn the camera left around the artefact by the chosen step, in degrees</source>
        <translation>Die Kamera um den gewählten Schritt in Grad nach links um das Artefakt drehen</translation>
    </message>
    <message>
        <source>left</source>
        <translation>links</translation>
    </message>
    <message>
        <source>Turn the camera up around the artefact by the chosen step, in degrees</source>
        <translation>Die Kamera um den gewählten Schritt in Grad nach oben um das Artefakt drehen</translation>
    </message>
    <message>
        <source>up</source>
        <translation>oben</translation>
    </message>
    <message>
        <source>Turn the camera down around the artefact by the chosen step, in degrees</source>
        <translation>Die Kamera um den gewählten Schritt in Grad nach unten um das Artefakt drehen</translation>
    </message>
    <message>
        <source>down</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>Turn the camera right around the artefact by the chosen step, in degrees</source>
        <translation>Die Kamera um den gewählten Schritt in Grad nach rechts um das Artefakt drehen</translation>
    </message>
    <message>
        <source>right</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>Reset the camera to its start view; asks whether to reset the artefact&apos;s rotation too</source>
        <translation>Die Kamera auf die Startansicht zurücksetzen; fragt, ob auch die Drehung des Artefakts zurückgesetzt wird</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Turn the artefact clockwise about the line of sight by the chosen step, in degrees</source>
        <translation>Das Artefakt um den gewählten Schritt in Grad im Uhrzeigersinn um die Blickachse drehen</translation>
    </message>
    <message>
        <source>clock</source>
        <translation>↻</translation>
    </message>
    <message>
        <source>Turn the artefact counter-clockwise about the line of sight by the chosen step, in degrees</source>
        <translation>Das Artefakt um den gewählten Schritt in Grad gegen den Uhrzeigersinn um die Blickachse drehen</translation>
    </message>
    <message>
        <source>cclock</source>
        <translation>↺</translation>
    </message>
    <message>
        <source>The rotation buttons turn by 1 degree</source>
        <translation>Die Drehknöpfe drehen um 1 Grad</translation>
    </message>
    <message>
        <source>1°</source>
        <translation>1°</translation>
    </message>
    <message>
        <source>The rotation buttons turn by 10 degrees</source>
        <translation>Die Drehknöpfe drehen um 10 Grad</translation>
    </message>
    <message>
        <source>10°</source>
        <translation>10°</translation>
    </message>
    <message>
        <source>The rotation buttons turn by 45 degrees</source>
        <translation>Die Drehknöpfe drehen um 45 Grad</translation>
    </message>
    <message>
        <source>45°</source>
        <translation>45°</translation>
    </message>
    <message>
        <source>The rotation buttons turn by 90 degrees</source>
        <translation>Die Drehknöpfe drehen um 90 Grad</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>90°</translation>
    </message>
    <message>
        <source>The rotation buttons turn by 180 degrees</source>
        <translation>Die Drehknöpfe drehen um 180 Grad</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>The rotation buttons turn by the angle typed beside, in degrees</source>
        <translation>Die Drehknöpfe drehen um den daneben eingegebenen Winkel in Grad</translation>
    </message>
    <message>
        <source>Your own rotation step in degrees, with a point as decimal separator; a negative step turns the other way</source>
        <translation>Eigener Drehschritt in Grad, mit Punkt als Dezimaltrennzeichen; ein negativer Schritt dreht in die andere Richtung</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Visual Enhancements</source>
        <translation>Visuelle Hervorhebung</translation>
    </message>
    <message>
        <source>Shade the surface by its shape: dark edges darkens creases, bright edges lightens them, dark valleys darkens hollows</source>
        <translation>Die Oberfläche nach ihrer Form schattieren: dunkle Kanten dunkelt Knicke ab, helle Kanten hellt sie auf, dunkle Vertiefungen dunkelt Mulden ab</translation>
    </message>
    <message>
        <source>no Enhancement</source>
        <translation>keine Hervorhebung</translation>
    </message>
    <message>
        <source>dark edges</source>
        <translation>dunkle Kanten</translation>
    </message>
    <message>
        <source>bright edges</source>
        <translation>helle Kanten</translation>
    </message>
    <message>
        <source>dark valleys</source>
        <translation>dunkle Vertiefungen</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Edges: how sharp a crease must be to be shaded, from 0 (every crease) to 99 (only the sharpest). Valleys: how strongly hollows are darkened, from 0 to 99</source>
        <translation>Kanten: wie scharf ein Knick sein muss, um schattiert zu werden, von 0 (jeder Knick) bis 99 (nur die schärfsten). Vertiefungen: wie stark Mulden abgedunkelt werden, von 0 bis 99</translation>
    </message>
    <message>
        <source>Strength as a number from 0 to 99</source>
        <translation>Stärke als Zahl von 0 bis 99</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Smoothing passes over the shading, from 0 (none) to 10 (softest)</source>
        <translation>Glättungsdurchgänge über die Schattierung, von 0 (keine) bis 10 (am weichsten)</translation>
    </message>
    <message>
        <source>Smooth as a number from 0 to 10</source>
        <translation>Glättung als Zahl von 0 bis 10</translation>
    </message>
    <message>
        <source>Show the colours stored in the scan; when off, the whole artefact has the Artefact Color of the Options menu</source>
        <translation>Die im Scan gespeicherten Farben zeigen; ausgeschaltet hat das ganze Artefakt die Artefaktfarbe aus dem Menü Einstellungen</translation>
    </message>
    <message>
        <source>Use vertex colors</source>
        <translation>Vertexfarben verwenden</translation>
    </message>
    <message>
        <source>Annotations</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Show picked points, measurements and annotation labels; while on, a left click on the surface picks a point</source>
        <translation>Gesetzte Punkte, Messungen und Anmerkungen zeigen; solange eingeschaltet, setzt ein Linksklick auf die Oberfläche einen Punkt</translation>
    </message>
    <message>
        <source>Display points and annotations</source>
        <translation>Punkte und Anmerkungen anzeigen</translation>
    </message>
    <message>
        <source>Reorder the labels so that their leader lines do not cross</source>
        <translation>Die Beschriftungen so neu ordnen, dass sich ihre Bezugslinien nicht kreuzen</translation>
    </message>
    <message>
        <source>Rearrange</source>
        <translation>Ordnen</translation>
    </message>
    <message>
        <source>Change the text and colour of the selected annotation or measurement</source>
        <translation>Text und Farbe der gewählten Anmerkung oder Messung ändern</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Delete the selected annotation or measurement</source>
        <translation>Die gewählte Anmerkung oder Messung löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Make an annotation with a text and a colour at the picked point</source>
        <translation>Am gesetzten Punkt eine Anmerkung mit Text und Farbe anlegen</translation>
    </message>
    <message>
        <source>Add annotation (1P)</source>
        <translation>Anmerkung hinzufügen (1P)</translation>
    </message>
    <message>
        <source>Measure the length of the line through the picked points, in millimetres</source>
        <translation>Die Länge der Linie durch die gesetzten Punkte messen, in Millimetern</translation>
    </message>
    <message>
        <source>Measure distance (2P+)</source>
        <translation>Strecke messen (2P+)</translation>
    </message>
    <message>
        <source>Measure the angle at the middle of three picked points, in degrees</source>
        <translation>Den Winkel am mittleren von drei gesetzten Punkten messen, in Grad</translation>
    </message>
    <message>
        <source>Measure angle (3P)</source>
        <translation>Winkel messen (3P)</translation>
    </message>
    <message>
        <source>Measure the area of the polygon through the picked points, in square centimetres</source>
        <translation>Die Fläche des Polygons durch die gesetzten Punkte messen, in Quadratzentimetern</translation>
    </message>
    <message>
        <source>Measure area (3P+)</source>
        <translation>Fläche messen (3P+)</translation>
    </message>
    <message>
        <source>Remove the last picked point</source>
        <translation>Den zuletzt gesetzten Punkt entfernen</translation>
    </message>
    <message>
        <source>Remove last</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove every point picked so far; stored annotations and measurements stay</source>
        <translation>Alle bisher gesetzten Punkte entfernen; gespeicherte Anmerkungen und Messungen bleiben erhalten</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Triangles:</source>
        <translation>Dreiecke:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>Tiefe:</translation>
    </message>
    <message>
        <source>0 mm</source>
        <translation>0 mm</translation>
    </message>
    <message>
        <source>File  </source>
        <translation>Datei  </translation>
    </message>
    <message>
        <source>Tools </source>
        <translation>Werkzeuge </translation>
    </message>
    <message>
        <source>Options </source>
        <translation>Einstellungen </translation>
    </message>
    <message>
        <source>Help </source>
        <translation>Hilfe </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open a ply file and - if possbile - the corresponding xml file</source>
        <translation>Eine Scan-Datei öffnen und – wenn möglich – die zugehörige XML-Datei</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save current settings (rotation, lighting, etc.) in an xml file</source>
        <translation>Die aktuellen Einstellungen (Drehung, Beleuchtung usw.) in einer XML-Datei speichern</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Quit the program</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Make a screenshot of the viewport</source>
        <translation>Ein Bildschirmfoto der Ansicht machen</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Set the background colors</source>
        <translation>Die Hintergrundfarben festlegen</translation>
    </message>
    <message>
        <source>Artefact Color</source>
        <translation>Artefaktfarbe</translation>
    </message>
    <message>
        <source>Choose a color for the artefact in case vertex colors are off</source>
        <translation>Eine Farbe für das Artefakt wählen, falls die Vertexfarben ausgeschaltet sind</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Information about this program</source>
        <translation>Informationen über dieses Programm</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Select the language for this program</source>
        <translation>Die Sprache dieses Programms wählen</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>In Ansicht einpassen</translation>
    </message>
    <message>
        <source>Show the whole artefact, filling the view</source>
        <translation>Das ganze Artefakt formatfüllend zeigen</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>Punkte:</translation>
    </message>
    <message>
        <source>Point size</source>
        <translation>Punktgröße</translation>
    </message>
    <message>
        <source>Size of the points of a point cloud on screen, in pixels (1 to 20)</source>
        <translation>Größe der Punkte einer Punktwolke auf dem Bildschirm, in Pixeln (1 bis 20)</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Choose the color for the lower half of the viewport</source>
        <translation>Die Farbe für die untere Hälfte der Ansicht wählen</translation>
    </message>
    <message>
        <source>Choose the color for the upper half of the viewport</source>
        <translation>Die Farbe für die obere Hälfte der Ansicht wählen</translation>
    </message>
    <message>
        <source>the view could not be drawn</source>
        <translation>die Ansicht konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>Saved screenshot to %1</source>
        <translation>Bildschirmfoto in %1 gespeichert</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The screenshot could not be saved as %1: %2.</source>
        <translation>Das Bildschirmfoto konnte nicht als %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Save image…</source>
        <translation>Bild speichern…</translation>
    </message>
    <message>
        <source>Save the view as an image of any size, or in orthographic views at a scale for print</source>
        <translation>Die Ansicht als Bild beliebiger Größe speichern, in orthografischen Ansichten auch maßstäblich für den Druck</translation>
    </message>
    <message>
        <source>Save image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.bmp)</source>
        <translation>Bilder (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>Drawing the image…</source>
        <translation>Das Bild wird gezeichnet…</translation>
    </message>
    <message>
        <source>The image could not be saved as %1: %2.</source>
        <translation>Das Bild konnte nicht als %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Join STL corners</source>
        <translation>STL-Ecken verbinden</translation>
    </message>
    <message>
        <source>When an STL file opens, make its triangles share the corners at one position, so that it is shaded smoothly and the Visual Enhancements see its edges</source>
        <translation>Beim Öffnen einer STL-Datei teilen sich ihre Dreiecke die Ecken an gleicher Stelle, damit sie glatt schattiert wird und die Visuelle Hervorhebung ihre Kanten erkennt</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>%1 is no longer there. It has been removed from the recent files.</source>
        <translation>%1 ist nicht mehr vorhanden. Die Datei wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>Unable to read %1:</source>
        <translation>%1 kann nicht gelesen werden:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Unable to open XML-file!</source>
        <translation>Die XML-Datei kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Unable to read XML-file!</source>
        <translation>Die XML-Datei kann nicht gelesen werden!</translation>
    </message>
    <message>
        <source>A point cloud: the Visual Enhancements need a surface.</source>
        <translation>Eine Punktwolke: die Visuelle Hervorhebung braucht eine Oberfläche.</translation>
    </message>
    <message>
        <source>Settings of another mesh?</source>
        <translation>Einstellungen eines anderen Scans?</translation>
    </message>
    <message>
        <source>The settings file %1 was saved for the mesh %2, not for %3. Do you want to apply its settings and annotations to %3?</source>
        <translation>Die Einstellungsdatei %1 wurde für den Scan %2 gespeichert, nicht für %3. Wollen Sie ihre Einstellungen und Anmerkungen auf %3 anwenden?</translation>
    </message>
    <message>
        <source>The settings file %1 was not read in this session, or it has changed since. Overwriting it replaces the settings and annotations it holds. Do you want to overwrite it now with the current values?</source>
        <translation>Die Einstellungsdatei %1 wurde in dieser Sitzung nicht gelesen oder hat sich seitdem geändert. Überschreiben ersetzt die Einstellungen und Anmerkungen darin. Wollen Sie sie jetzt mit den aktuellen Werten überschreiben?</translation>
    </message>
    <message>
        <source>The settings file %1 holds the settings and annotations of the mesh %2. Do you want to overwrite them now with those of %3?</source>
        <translation>Die Einstellungsdatei %1 enthält die Einstellungen und Anmerkungen des Scans %2. Wollen Sie sie jetzt mit denen von %3 überschreiben?</translation>
    </message>
    <message>
        <source>While opening the current file additional informations stored in XML concerning rotation and light settings have been read. Do you want to overwrite them now with the current values?</source>
        <translation>Beim Öffnen der aktuellen Datei wurden zusätzliche, in XML gespeicherte Angaben zu Drehung und Beleuchtung gelesen. Wollen Sie sie jetzt mit den aktuellen Werten überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite settings?</source>
        <translation>Einstellungen überschreiben?</translation>
    </message>
    <message>
        <source>Unable to save file!</source>
        <translation>Die Datei kann nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>Saved settings to %1</source>
        <translation>Einstellungen in %1 gespeichert</translation>
    </message>
    <message>
        <source>The settings or the point sets of this mesh have changed since they were last opened or saved. Do you want to save them?</source>
        <translation>Die Einstellungen oder die Punktgruppen dieses Scans haben sich seit dem letzten Öffnen oder Speichern geändert. Wollen Sie sie speichern?</translation>
    </message>
    <message>
        <source>The point picked but not yet stored as an annotation or a measurement will be lost.</source>
        <translation>Der gesetzte, noch nicht als Anmerkung oder Messung gespeicherte Punkt geht verloren.</translation>
    </message>
    <message>
        <source>The %1 points picked but not yet stored as an annotation or a measurement will be lost.</source>
        <translation>Die %1 gesetzten, noch nicht als Anmerkung oder Messung gespeicherten Punkte gehen verloren.</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>Lights follow the camera</source>
        <translation>Lichter folgen der Kamera</translation>
    </message>
    <message>
        <source>Keep the lights where they stand toward the eye while the camera turns, moves and zooms, so that the side seen stays lit</source>
        <translation>Die Lichter behalten ihre Stellung zum Betrachter, während die Kamera dreht, verschiebt und zoomt, damit die gesehene Seite beleuchtet bleibt</translation>
    </message>
    <message>
        <source>Raking light…</source>
        <translation>Streiflicht…</translation>
    </message>
    <message>
        <source>Light the surface from low over it as seen and sweep the light around, to bring out worn relief</source>
        <translation>Die Oberfläche flach von der Seite beleuchten und das Licht herumführen, um abgeriebenes Relief sichtbar zu machen</translation>
    </message>
    <message>
        <source>Show or hide the list of every stored measurement and annotation</source>
        <translation>Die Liste aller gespeicherten Messungen und Anmerkungen zeigen oder verbergen</translation>
    </message>
    <message>
        <source>What the points being picked measure</source>
        <translation>Was die gerade gesetzten Punkte messen</translation>
    </message>
    <message>
        <source>Export measurements…</source>
        <translation>Messungen exportieren…</translation>
    </message>
    <message>
        <source>Write the stored measurements and annotations to a table (.csv) or as IIIF / W3C Web Annotations (.json)</source>
        <translation>Die gespeicherten Messungen und Anmerkungen in eine Tabelle (.csv) oder als IIIF / W3C Web Annotations (.json) schreiben</translation>
    </message>
    <message>
        <source>Length: </source>
        <translation>Länge: </translation>
    </message>
    <message>
        <source>Angle: </source>
        <translation>Winkel: </translation>
    </message>
    <message>
        <source>Area: </source>
        <translation>Fläche: </translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Please enter annotation text</source>
        <translation>Bitte den Text der Anmerkung eingeben</translation>
    </message>
    <message>
        <source>Edit annotation</source>
        <translation>Anmerkung bearbeiten</translation>
    </message>
    <message>
        <source>Delete annotation</source>
        <translation>Anmerkung löschen</translation>
    </message>
    <message>
        <source>Delete annotations</source>
        <translation>Anmerkungen löschen</translation>
    </message>
    <message>
        <source>Export measurements</source>
        <translation>Messungen exportieren</translation>
    </message>
    <message>
        <source>Table (*.csv);;IIIF / W3C Web Annotations (*.json)</source>
        <translation>Tabelle (*.csv);;IIIF / W3C Web Annotations (*.json)</translation>
    </message>
    <message>
        <source>Unable to export the measurements!</source>
        <translation>Die Messungen können nicht exportiert werden!</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n measurements and annotations to %1</source>
        <translation>
            <numerusform>%n Messung oder Anmerkung nach %1 exportiert</numerusform>
            <numerusform>%n Messungen und Anmerkungen nach %1 exportiert</numerusform>
        </translation>
    </message>
    <message>
        <source>. Generate an annotation for this?</source>
        <translation>. Dafür eine Anmerkung anlegen?</translation>
    </message>
    <message>
        <source>Measured length</source>
        <translation>Gemessene Länge</translation>
    </message>
    <message>
        <source>Measure distance</source>
        <translation>Strecke messen</translation>
    </message>
    <message>
        <source>Measured angle</source>
        <translation>Gemessener Winkel</translation>
    </message>
    <message>
        <source>Measure angle</source>
        <translation>Winkel messen</translation>
    </message>
    <message>
        <source>Measured area</source>
        <translation>Gemessene Fläche</translation>
    </message>
    <message>
        <source>Measure area</source>
        <translation>Fläche messen</translation>
    </message>
    <message>
        <source>Add annotation</source>
        <translation>Anmerkung hinzufügen</translation>
    </message>
    <message>
        <source>Rearrange annotations</source>
        <translation>Anmerkungen neu anordnen</translation>
    </message>
    <message>
        <source>Remove last point</source>
        <translation>Letzten Punkt entfernen</translation>
    </message>
    <message>
        <source>Delete all points</source>
        <translation>Alle Punkte löschen</translation>
    </message>
    <message>
        <source>Reset rotation?</source>
        <translation>Drehung zurücksetzen?</translation>
    </message>
    <message>
        <source>Camera rotation will be reset, shall the artefact rotation also be reset?</source>
        <translation>Die Kameradrehung wird zurückgesetzt. Soll auch die Drehung des Artefakts zurückgesetzt werden?</translation>
    </message>
    <message>
        <source>millimetres</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>centimetres</source>
        <translation>Zentimeter</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>Einheit:</translation>
    </message>
    <message>
        <source>What one unit of the scan&apos;s coordinates measures; every length shown is converted from it</source>
        <translation>Was eine Einheit der Koordinaten des Scans misst; jede angezeigte Länge wird daraus umgerechnet</translation>
    </message>
    <message>
        <source>%1 is less than 5 units across, so its unit is taken to be metres; choose another under Information if it is not.</source>
        <translation>%1 ist weniger als 5 Einheiten groß, daher wird Meter als Einheit angenommen; wählen Sie unter Information eine andere, falls das nicht stimmt.</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Orthographic</source>
        <translation>Orthografisch</translation>
    </message>
    <message>
        <source>Project in parallel, without perspective, so that lengths across the view keep one scale; a scale bar shows it</source>
        <translation>Parallel projizieren, ohne Perspektive, damit Längen quer zur Blickrichtung einen Maßstab haben; eine Maßstabsleiste zeigt ihn</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source>Look at the artefact from its front side, framed</source>
        <translation>Das Artefakt formatfüllend von vorn betrachten</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>Look at the artefact from its back side, framed</source>
        <translation>Das Artefakt formatfüllend von hinten betrachten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Look at the artefact from its left side, framed</source>
        <translation>Das Artefakt formatfüllend von links betrachten</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Look at the artefact from its right side, framed</source>
        <translation>Das Artefakt formatfüllend von rechts betrachten</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Look at the artefact from its top side, framed</source>
        <translation>Das Artefakt formatfüllend von oben betrachten</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Look at the artefact from its bottom side, framed</source>
        <translation>Das Artefakt formatfüllend von unten betrachten</translation>
    </message>
    <message>
        <source>Scale bar</source>
        <translation>Maßstabsleiste</translation>
    </message>
    <message>
        <source>Show a bar of a round length in a corner of orthographic views and their images</source>
        <translation>In orthografischen Ansichten und ihren Bildern eine Leiste mit runder Länge in einer Ecke zeigen</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>menu</comment>
        <translation>Bearbeiten</translation>
    </message>
</context>
<context>
    <name>Measurement</name>
    <message>
        <source>degrees</source>
        <translation>Grad</translation>
    </message>
</context>
<context>
    <name>MeasurementDock</name>
    <message>
        <source>Measurements and annotations</source>
        <translation>Messungen und Anmerkungen</translation>
    </message>
    <message>
        <source>Every stored measurement and annotation. Click a row to select its label, double-click to edit its text (or, on the colour, its colour), Delete to delete it, Ctrl+C to copy rows for a spreadsheet</source>
        <translation>Alle gespeicherten Messungen und Anmerkungen. Ein Klick auf eine Zeile wählt ihre Beschriftung, ein Doppelklick bearbeitet ihren Text (oder, auf der Farbe, ihre Farbe), Entf löscht sie, Strg+C kopiert Zeilen für eine Tabellenkalkulation</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>MeasurementExport</name>
    <message>
        <source>the file name must end in .csv or .json</source>
        <translation>der Dateiname muss auf .csv oder .json enden</translation>
    </message>
    <message>
        <source>cannot read the scan %1: %2</source>
        <translation>der Scan %1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>MeasurementListModel</name>
    <message>
        <source>Annotation</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>#</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>MeshReader</name>
    <message>
        <source>Triangles skipped (a corner is not a finite number): %1</source>
        <translation>Übersprungene Dreiecke (eine Ecke ist keine endliche Zahl): %1</translation>
    </message>
    <message>
        <source>Cannot open the file: %1</source>
        <translation>Die Datei kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Reading was cancelled</source>
        <translation>Das Lesen wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>MeshTextures</name>
    <message>
        <source>The texture of material &apos;%1&apos; cannot be read: %2</source>
        <translation>Die Textur des Materials &apos;%1&apos; kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>ObjReader</name>
    <message>
        <source>%1 in &apos;%2&apos; line %3, column %4</source>
        <translation>%1 in &apos;%2&apos;, Zeile %3, Spalte %4</translation>
    </message>
    <message>
        <source>&apos;%1&apos; before any &apos;newmtl&apos;</source>
        <translation>&apos;%1&apos; vor jedem &apos;newmtl&apos;</translation>
    </message>
    <message>
        <source>Colour &apos;%1&apos; not understood</source>
        <translation>Farbe &apos;%1&apos; nicht verstanden</translation>
    </message>
    <message>
        <source>&apos;Kd&apos; without a colour</source>
        <translation>&apos;Kd&apos; ohne Farbe</translation>
    </message>
    <message>
        <source>Texture options ignored (%1)</source>
        <translation>Texturoptionen ignoriert (%1)</translation>
    </message>
    <message>
        <source>Texture &apos;%1&apos; of material &apos;%2&apos; not found</source>
        <translation>Textur &apos;%1&apos; des Materials &apos;%2&apos; nicht gefunden</translation>
    </message>
    <message>
        <source>Material library &apos;%1&apos; cannot be read: %2</source>
        <translation>Materialbibliothek &apos;%1&apos; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 in line %2, column %3</source>
        <translation>%1 in Zeile %2, Spalte %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; without values</source>
        <translation>&apos;%1&apos; ohne Werte</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in line %2, column %3</source>
        <translation>&apos;%1&apos; in Zeile %2, Spalte %3</translation>
    </message>
    <message>
        <source>Bad number &apos;%1&apos;</source>
        <translation>Ungültige Zahl &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Too few numbers (%1 of %2)</source>
        <translation>Zu wenige Zahlen (%1 von %2)</translation>
    </message>
    <message>
        <source>Too many numbers</source>
        <translation>Zu viele Zahlen</translation>
    </message>
    <message>
        <source>Vertex with 5 numbers (expected x y z, with w or r g b)</source>
        <translation>Eckpunkt mit 5 Zahlen (erwartet x y z, mit w oder r g b)</translation>
    </message>
    <message>
        <source>More vertices than a mesh can hold</source>
        <translation>Mehr Eckpunkte, als ein Netz aufnehmen kann</translation>
    </message>
    <message>
        <source>More texture coordinates than a mesh can hold</source>
        <translation>Mehr Texturkoordinaten, als ein Netz aufnehmen kann</translation>
    </message>
    <message>
        <source>Bad face corner &apos;%1&apos;</source>
        <translation>Ungültige Flächenecke &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Material library &apos;%1&apos; not found</source>
        <translation>Materialbibliothek &apos;%1&apos; nicht gefunden</translation>
    </message>
    <message>
        <source>Material &apos;%1&apos; not defined (used in line %2)</source>
        <translation>Material &apos;%1&apos; nicht definiert (verwendet in Zeile %2)</translation>
    </message>
    <message>
        <source>Faces skipped (fewer than three corners, or a corner number outside the vertices or texture coordinates before it): %1</source>
        <translation>Übersprungene Flächen (weniger als drei Ecken, oder eine Eckennummer außerhalb der Eckpunkte oder Texturkoordinaten davor): %1</translation>
    </message>
    <message>
        <source>Lines (&apos;l&apos;) left out: %1</source>
        <translation>Ausgelassene Linien (&apos;l&apos;): %1</translation>
    </message>
    <message>
        <source>Points (&apos;p&apos;) left out: %1</source>
        <translation>Ausgelassene Punkte (&apos;p&apos;): %1</translation>
    </message>
    <message>
        <source>Statements not understood and left out: %1, the first %2</source>
        <translation>Nicht verstandene und ausgelassene Anweisungen: %1, die erste %2</translation>
    </message>
    <message>
        <source>The file is UTF-16 text; OBJ files are read as UTF-8 or ASCII (save it again in one of those)</source>
        <translation>Die Datei ist UTF-16-Text; OBJ-Dateien werden als UTF-8 oder ASCII gelesen (speichern Sie sie in einer dieser Kodierungen neu)</translation>
    </message>
    <message>
        <source>Line longer than %1 bytes</source>
        <translation>Zeile länger als %1 Byte</translation>
    </message>
</context>
<context>
    <name>PlyReader</name>
    <message>
        <source>element &apos;%1&apos;, record %2 of %3</source>
        <translation>Element &apos;%1&apos;, Datensatz %2 von %3</translation>
    </message>
    <message>
        <source>Unexpected end of file in %1</source>
        <translation>Unerwartetes Dateiende in %1</translation>
    </message>
    <message>
        <source>Bad number &apos;%1&apos;</source>
        <translation>Ungültige Zahl &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Negative list count %1</source>
        <translation>Negative Listenlänge %1</translation>
    </message>
    <message>
        <source>List count %1 runs past the end of the file</source>
        <translation>Listenlänge %1 reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>%1 in %2, property &apos;%3&apos;</source>
        <translation>%1 in %2, Eigenschaft &apos;%3&apos;</translation>
    </message>
    <message>
        <source>Unknown keyword %1</source>
        <translation>Unbekanntes Schlüsselwort %1</translation>
    </message>
    <message>
        <source>No &apos;format&apos; line before &apos;end_header&apos;</source>
        <translation>Keine &apos;format&apos;-Zeile vor &apos;end_header&apos;</translation>
    </message>
    <message>
        <source>%1 in header line %2</source>
        <translation>%1 in Kopfzeile %2</translation>
    </message>
    <message>
        <source>Second &apos;format&apos; line</source>
        <translation>Zweite &apos;format&apos;-Zeile</translation>
    </message>
    <message>
        <source>Malformed &apos;format&apos; line</source>
        <translation>Fehlerhafte &apos;format&apos;-Zeile</translation>
    </message>
    <message>
        <source>Unknown format %1</source>
        <translation>Unbekanntes Format %1</translation>
    </message>
    <message>
        <source>Unsupported version %1</source>
        <translation>Nicht unterstützte Version %1</translation>
    </message>
    <message>
        <source>Malformed &apos;element&apos; line</source>
        <translation>Fehlerhafte &apos;element&apos;-Zeile</translation>
    </message>
    <message>
        <source>Bad element count %1</source>
        <translation>Ungültige Elementanzahl %1</translation>
    </message>
    <message>
        <source>Second element %1</source>
        <translation>Zweites Element %1</translation>
    </message>
    <message>
        <source>Property before any element</source>
        <translation>Eigenschaft vor jedem Element</translation>
    </message>
    <message>
        <source>Malformed list property line</source>
        <translation>Fehlerhafte Zeile einer Listeneigenschaft</translation>
    </message>
    <message>
        <source>Unknown type %1</source>
        <translation>Unbekannter Typ %1</translation>
    </message>
    <message>
        <source>List count type %1 is not an integer type</source>
        <translation>Der Typ %1 der Listenlänge ist kein ganzzahliger Typ</translation>
    </message>
    <message>
        <source>Malformed property line</source>
        <translation>Fehlerhafte Eigenschaftszeile</translation>
    </message>
    <message>
        <source>Second property %1 in element %2</source>
        <translation>Zweite Eigenschaft %1 in Element %2</translation>
    </message>
    <message>
        <source>Wrong magic number. Expected &apos;ply&apos;</source>
        <translation>Falsche Kennung. Erwartet &apos;ply&apos;</translation>
    </message>
    <message>
        <source>Header line %1 is too long</source>
        <translation>Kopfzeile %1 ist zu lang</translation>
    </message>
    <message>
        <source>Unterminated header: the file ends before &apos;end_header&apos;</source>
        <translation>Unvollständiger Kopf: die Datei endet vor &apos;end_header&apos;</translation>
    </message>
    <message>
        <source>Faces skipped (fewer than three corners, or a corner outside the %1 vertices): %2</source>
        <translation>Übersprungene Flächen (weniger als drei Ecken, oder eine Ecke außerhalb der %1 Eckpunkte): %2</translation>
    </message>
    <message>
        <source>Property &apos;%1&apos; of element &apos;%2&apos; is not a list</source>
        <translation>Eigenschaft &apos;%1&apos; von Element &apos;%2&apos; ist keine Liste</translation>
    </message>
    <message>
        <source>Element &apos;vertex&apos; has no property &apos;%1&apos;</source>
        <translation>Element &apos;vertex&apos; hat keine Eigenschaft &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Property &apos;%1&apos; of element &apos;vertex&apos; is a list</source>
        <translation>Eigenschaft &apos;%1&apos; von Element &apos;vertex&apos; ist eine Liste</translation>
    </message>
    <message>
        <source>Element &apos;vertex&apos; has %1 vertices, more than can be shown</source>
        <translation>Element &apos;vertex&apos; hat %1 Eckpunkte, mehr als angezeigt werden können</translation>
    </message>
</context>
<context>
    <name>PointEditing</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>Punkt setzen</translation>
    </message>
    <message>
        <source>Move point</source>
        <translation>Punkt verschieben</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
</context>
<context>
    <name>RakingLightTool</name>
    <message>
        <source>Raking light</source>
        <translation>Streiflicht</translation>
    </message>
    <message>
        <source>How far the light stands above the surface as seen: the plane across the line of sight</source>
        <translation>Wie hoch das Licht, von der Kamera aus gesehen, über der Oberfläche steht: der Winkel zur Ebene quer zur Blickrichtung</translation>
    </message>
    <message>
        <source>Where the light comes from, clockwise from the top of the view; Left and Right sweep it</source>
        <translation>Woher das Licht kommt, im Uhrzeigersinn von oben in der Ansicht; die Pfeiltasten Links und Rechts führen es herum</translation>
    </message>
    <message>
        <source>Elevation:</source>
        <translation>Höhenwinkel:</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Richtung:</translation>
    </message>
    <message>
        <source>%1° from the top, clockwise</source>
        <translation>%1° von oben, im Uhrzeigersinn</translation>
    </message>
</context>
<context>
    <name>RecentFilesMenu</name>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
</context>
<context>
    <name>SaveImageDialog</name>
    <message>
        <source>Size in pixels</source>
        <translation>Größe in Pixeln</translation>
    </message>
    <message>
        <source>At a scale</source>
        <translation>Maßstäblich</translation>
    </message>
    <message>
        <source>Keep the view&apos;s shape</source>
        <translation>Seitenverhältnis der Ansicht beibehalten</translation>
    </message>
    <message>
        <source>Save image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>The artefact&apos;s size in the printed image over its true size; type any other, such as 1:3</source>
        <translation>Größe des Artefakts im gedruckten Bild zu seiner wahren Größe; jeder andere lässt sich eingeben, etwa 1:3</translation>
    </message>
    <message>
        <source> dpi</source>
        <translation> dpi</translation>
    </message>
    <message>
        <source>The resolution written into the image, at which it prints at the scale</source>
        <translation>Die im Bild vermerkte Auflösung, mit der es im Maßstab gedruckt wird</translation>
    </message>
    <message>
        <source>The part of the artefact the view shows, at this scale when printed at this resolution</source>
        <translation>Der Teil des Artefakts, den die Ansicht zeigt, in diesem Maßstab, wenn mit dieser Auflösung gedruckt</translation>
    </message>
    <message>
        <source>Only an orthographic view of a scan of known unit has one scale</source>
        <translation>Nur eine orthografische Ansicht eines Scans mit bekannter Einheit hat einen Maßstab</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no scale such as 1:5</source>
        <translation>„%1“ ist kein Maßstab wie 1:5</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
    <message>
        <source>, printed %1 × %2 mm</source>
        <translation>, gedruckt %1 × %2 mm</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>only %1 of %2 bytes could be written</source>
        <translation>nur %1 von %2 Byte konnten geschrieben werden</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>elements nested deeper than %1 levels</source>
        <translation>Elemente tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>larger than %1 MB, more than settings ever take</source>
        <translation>größer als %1 MB, mehr als Einstellungen je brauchen</translation>
    </message>
</context>
<context>
    <name>StlReader</name>
    <message>
        <source>expected &apos;solid&apos;</source>
        <translation>&apos;solid&apos; erwartet</translation>
    </message>
    <message>
        <source>The file ends at line %1 without &apos;endsolid&apos; and holds no complete triangle</source>
        <translation>Die Datei endet in Zeile %1 ohne &apos;endsolid&apos; und enthält kein vollständiges Dreieck</translation>
    </message>
    <message>
        <source>The file ends at line %1 without &apos;endsolid&apos;; read the %2 complete triangles before it</source>
        <translation>Die Datei endet in Zeile %1 ohne &apos;endsolid&apos;; die %2 vollständigen Dreiecke davor wurden gelesen</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>länger als %1 Byte</translation>
    </message>
    <message>
        <source>expected &apos;%1&apos;</source>
        <translation>&apos;%1&apos; erwartet</translation>
    </message>
    <message>
        <source>unexpected text after %1</source>
        <translation>unerwarteter Text nach %1</translation>
    </message>
    <message>
        <source>expected &apos;facet&apos; or &apos;endsolid&apos;</source>
        <translation>&apos;facet&apos; oder &apos;endsolid&apos; erwartet</translation>
    </message>
    <message>
        <source>expected &apos;facet normal&apos;</source>
        <translation>&apos;facet normal&apos; erwartet</translation>
    </message>
    <message>
        <source>a facet with fewer than three vertices</source>
        <translation>eine Facette mit weniger als drei Eckpunkten</translation>
    </message>
    <message>
        <source>expected &apos;vertex&apos;</source>
        <translation>&apos;vertex&apos; erwartet</translation>
    </message>
    <message>
        <source>a facet with more than three vertices</source>
        <translation>eine Facette mit mehr als drei Eckpunkten</translation>
    </message>
    <message>
        <source>expected &apos;endloop&apos;</source>
        <translation>&apos;endloop&apos; erwartet</translation>
    </message>
    <message>
        <source>expected three numbers after &apos;vertex&apos;</source>
        <translation>drei Zahlen nach &apos;vertex&apos; erwartet</translation>
    </message>
    <message>
        <source>%1 is too large for single precision</source>
        <translation>%1 ist zu groß für einfache Genauigkeit</translation>
    </message>
    <message>
        <source>%1 is not a number</source>
        <translation>%1 ist keine Zahl</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>The header announces %1 triangles; none read</source>
        <translation>Der Kopf kündigt %1 Dreiecke an; keines gelesen</translation>
    </message>
    <message>
        <source>The header announces %1 triangles but the file holds none</source>
        <translation>Der Kopf kündigt %1 Dreiecke an, die Datei enthält aber keine</translation>
    </message>
    <message>
        <source>The header announces %1 triangles but the file holds only %2 complete ones; %2 read</source>
        <translation>Der Kopf kündigt %1 Dreiecke an, die Datei enthält aber nur %2 vollständige; %2 gelesen</translation>
    </message>
    <message>
        <source>Begins with &apos;solid&apos; but is no text STL (%1); read as binary</source>
        <translation>Beginnt mit &apos;solid&apos;, ist aber keine Text-STL (%1); als binär gelesen</translation>
    </message>
    <message>
        <source>File too short (%1 bytes) for a binary STL, which has at least %2</source>
        <translation>Datei zu kurz (%1 Byte) für eine binäre STL, die mindestens %2 hat</translation>
    </message>
    <message>
        <source>More triangles than a mesh can index: %1</source>
        <translation>Mehr Dreiecke, als ein Netz indizieren kann: %1</translation>
    </message>
</context>
<context>
    <name>WindowTitle</name>
    <message>
        <source>Orvanex[*]</source>
        <translation>Orvanex[*]</translation>
    </message>
    <message>
        <source>%1[*] — Orvanex</source>
        <translation>%1[*] — Orvanex</translation>
    </message>
</context>
</TS>
