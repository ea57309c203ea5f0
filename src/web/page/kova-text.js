// The page's own texts in the program's language. They are written in Spanish, in
// index.html and in the scripts, as the game shows its own; ENGLISH gives each its English
// form, keyed by the Spanish text with its white space made single. `translatePage()`
// changes the texts and the titles and labels of the document once, at the start;
// `pageText(spanish)` gives a text that a script shows later. A text missing here stays
// Spanish.

const ENGLISH = new Map([
  // The document.
  ['Kova: el rompecabezas de la cruz deslizante', 'Kova: the sliding cross puzzle'],
  ['Kova, un rompecabezas de doce piezas en una cruz cuyos dos brazos se deslizan con las flechas: ordene los números o los colores, o estudie secuencias de movimientos. Funciona sin conexión.',
    'Kova, a puzzle of twelve pieces in a cross whose two arms slide with the arrow keys: put the numbers or the colours in order, or study sequences of moves. Works offline.'],
  // The bar.
  ['Enlaces', 'Links'],
  ['borrar kova.txt', 'clear kova.txt'],
  ['sonido: sí', 'sound: on'],
  ['sonido: no', 'sound: off'],
  ['Pistas: sí', 'Hints: on'],
  ['Pistas: no', 'Hints: off'],
  ['Marcador: sí', 'Score: on'],
  ['Marcador: no', 'Score: off'],
  ['Símbolos: sí', 'Symbols: on'],
  ['Símbolos: no', 'Symbols: off'],
  ['Contraste: sí', 'Contrast: on'],
  ['Contraste: no', 'Contrast: off'],
  ['Pistas óptimas (tecla P) en NUMEROS y COLORES, desde la próxima partida',
    'Optimal hints (key P) in NUMEROS and COLORES, from the next game on'],
  ['Movimientos, tiempo y, al resolver, el mínimo posible y las mejores marcas en NUMEROS y COLORES, desde la próxima partida',
    'Moves, time and, when solved, the fewest possible and the best results in NUMEROS and COLORES, from the next game on'],
  ['En COLORES, cada grupo lleva su marca en el centro de sus piezas, desde la próxima partida',
    'In COLORES, each group carries its mark in the centre of its pieces, from the next game on'],
  ['Los textos del panel con más contraste con su fondo', 'The panel\'s texts with more contrast against their background'],
  ['NUMEROS y COLORES reparten posiciones a esa distancia exacta de la cruz ordenada (COLORES, 32 como mucho), desde la próxima partida',
    'NUMEROS and COLORES deal positions at exactly that distance from the ordered cross (COLORES, 32 at most), from the next game on'],
  ['distancia:', 'distance:'],
  ['al azar', 'at random'],
  ['Compartir', 'Share'],
  ['Comparte o copia un enlace a la partida en curso', 'Shares or copies a link to the game in progress'],
  ['Otra vez', 'Again'],
  ['Reparte otra vez la última partida', 'Deals the last game again'],
  ['Partida del día', 'Game of the day'],
  ['La misma partida para todos hoy (fecha UTC), en NUMEROS o COLORES', 'The same game for everyone today (UTC date), in NUMEROS or COLORES'],
  ['llenar la ventana', 'fill the window'],
  ['La pantalla ocupa toda la ventana en lugar de un número entero de píxeles por píxel del juego',
    'The screen takes the whole window instead of a whole number of pixels per pixel of the game'],
  ['pantalla completa', 'full screen'],
  ['qué es Kova', 'what Kova is'],
  ['fuente: GPL-2', 'font: GPL-2'],
  // The notes.
  ['No se pudo guardar la partida en curso: el almacenamiento del navegador está lleno o desactivado.',
    'The game in progress could not be kept: the browser\'s storage is full or turned off.'],
  ['Aún no hay partida: empiece una en NUMEROS o COLORES.', 'No game yet: start one in NUMEROS or COLORES.'],
  ['Kova, partida %s', 'Kova, game %s'],
  ['Partida %s compartida.', 'Game %s shared.'],
  ['Enlace de la partida %s copiado:', 'Link to game %s copied:'],
  ['Enlace de la partida %s:', 'Link to game %s:'],
  ['¿Borrar kova.txt? Se perderán todos los operadores guardados.', 'Clear kova.txt? Every saved operator will be lost.'],
  ['No se pudo cargar %s. Compruebe la conexión y vuelva a cargar la página.',
    'Could not load %s. Check the connection and load the page again.'],
  // The stage.
  ['Cargando Kova…', 'Loading Kova…'],
  ['Pantalla de Kova', 'Kova\'s screen'],
  ['La pantalla en texto', 'The screen as text'],
  ['Teclas', 'Keys'],
  ['Izquierda', 'Left'],
  ['Arriba', 'Up'],
  ['Abajo', 'Down'],
  ['Derecha', 'Right'],
  ['Pista', 'Hint'],
  ['Intro', 'Enter'],
  ['Teclado', 'Keyboard'],
  ['Kova se juega mejor con el teléfono de lado.', 'Kova plays best with the phone held sideways.'],
  ['Kova ha terminado.', 'Kova has ended.'],
  ['Pulse una tecla o toque la pantalla para empezar de nuevo.', 'Press a key or touch the screen to start again.'],
  ['Comentario', 'Comment'],
  // What Kova is.
  ['Controles', 'Controls'],
  ['Ratón', 'Mouse'],
  ['Pantalla táctil', 'Touch screen'],
  ['Opciones', 'Options'],
  ['Partidas', 'Games'],
  ['Idioma', 'Language'],
  ['Lectores de pantalla', 'Screen readers'],
]);

// Passages of "what Kova is" that hold keys (<kbd>): each is given whole, as markup, keyed
// by its Spanish text.
const ENGLISH_MARKUP = new Map([
  ['Kova es un rompecabezas de doce piezas en un hueco en forma de cruz: un brazo horizontal y uno vertical se deslizan con las flechas y comparten sus cuatro piezas del centro. En NUMEROS y COLORES se ordena una cruz revuelta; en ESTUDIO se prueban secuencias de movimientos y se guardan, con un comentario, en kova.txt; AYUDA lo explica en cinco páginas. Todo se queda en este navegador y funciona sin conexión tras la primera visita.',
    'Kova is a puzzle of twelve pieces in a cross-shaped hole: a horizontal and a vertical arm slide with the arrow keys and share their four centre pieces. In NUMEROS and COLORES a scrambled cross is put in order; in ESTUDIO sequences of moves are tried and saved, with a comment, in kova.txt; AYUDA explains it in five pages. Everything stays in this browser and works offline after the first visit.'],
  ['↑ ↓ e Intro eligen en el menú; las flechas deslizan los brazos; A y S recorren los movimientos hacia atrás y hacia delante; en ESTUDIO, O vuelve a la cruz ordenada y G guarda los movimientos; con las pistas, P dice cuántos movimientos faltan y cuál es el siguiente; Esc vuelve al menú, y en el menú termina.',
    '<kbd>↑</kbd> <kbd>↓</kbd> and <kbd>Enter</kbd> choose in the menu; the arrow keys slide the arms; <kbd>A</kbd> and <kbd>S</kbd> go back and forth through the moves; in ESTUDIO, <kbd>O</kbd> returns to the ordered cross and <kbd>G</kbd> saves the moves; with hints, <kbd>P</kbd> tells how many moves are left and which is next; <kbd>Esc</kbd> returns to the menu, and in the menu ends.'],
  ['Un clic en una opción del menú la elige; un clic en la banda de un brazo lo desliza hacia ese lado; un clic en una palabra del panel actúa como su tecla.',
    'A click on an entry of the menu chooses it; a click on an arm\'s band slides it that way; a click on a word of the panel acts as its key.'],
  ['Las teclas bajo la pantalla juegan; arrastrar el dedo a lo largo de un brazo lo mueve, un paso por casilla; tocar el menú elige; ⌨ abre el teclado para escribir el comentario.',
    'The keys below the screen play; dragging a finger along an arm moves it, a step per square; touching the menu chooses; <kbd>⌨</kbd> opens the keyboard to type the comment.'],
  ['Tab llega a los enlaces de arriba: kova.txt lo descarga, «borrar» lo vacía, «sonido» silencia los pitidos, «pistas» las enciende desde la próxima partida, «llenar la ventana» agranda la pantalla hasta los bordes de la ventana y «pantalla completa» la pone a pantalla completa.',
    '<kbd>Tab</kbd> reaches the links above: kova.txt downloads it, “clear” empties it, “sound” silences the beeps, “hints” turns them on from the next game, “fill the window” enlarges the screen to the edges of the window and “full screen” puts it full screen.'],
  ['«Símbolos» pone en COLORES la marca de su grupo en el centro de cada pieza; «Contraste» da a los textos del panel más contraste con su fondo; «distancia» reparte, desde la próxima partida, posiciones a ese número exacto de movimientos de la cruz ordenada (de 1 a 44; en COLORES, 32 como mucho). Se recuerdan, como el sonido. Si el sistema pide menos movimiento, nada parpadea y el título se muestra quieto.',
    '“Symbols” puts in COLORES the mark of its group in the centre of each piece; “Contrast” gives the panel\'s texts more contrast against their background; “distance” deals, from the next game on, positions at exactly that number of moves from the ordered cross (1 to 44; in COLORES, 32 at most). They are remembered, like the sound. If the system asks for less motion, nothing blinks and the title stands still.'],
  ['«Compartir» comparte un enlace a la partida en curso (o lo copia, o lo muestra para copiarlo); quien lo abre juega la misma. «Otra vez» reparte de nuevo la última partida. «Partida del día» reparte la misma partida para todos en esa fecha (UTC).',
    '“Share” shares a link to the game in progress (or copies it, or shows it to copy); whoever opens it plays the same one. “Again” deals the last game again. “Game of the day” deals the same game for everyone on that date (UTC).'],
  ['El juego habla el idioma elegido en la lista (español o inglés), que se recuerda; si no se ha elegido, el primero del navegador que conoce. ?idioma=en en la dirección lo elige también.',
    'The game speaks the language chosen in the list (Spanish or English), which is remembered; when none was chosen, the first of the browser\'s that it knows. <kbd>?idioma=en</kbd> in the address chooses it too.'],
  ['La pantalla tiene un texto gemelo que los lectores de pantalla leen: qué pantalla se ve y, tras cada tecla, qué ha cambiado.',
    'The screen has a text twin that screen readers read: which screen is shown and, after each key, what changed.'],
]);

const ATTRIBUTES = ['title', 'aria-label', 'content'];

let language = 'es';

const single = (text) => text.replace(/\s+/g, ' ').trim();

// `spanish` in the page's language, with `values` in place of its %s in turn.
export function pageText(spanish, ...values) {
  const shown = (language === 'en' && ENGLISH.get(single(spanish))) || spanish;
  return values.reduce((text, value) => text.replace('%s', value), shown);
}

// Puts the page's texts in `chosen` ('es' or 'en'): every text and title of the document.
export function translatePage(chosen) {
  language = chosen;
  window.kovaText = pageText;
  document.documentElement.lang = chosen;
  if (chosen === 'es') return;
  document.title = pageText(document.title);
  for (const element of document.querySelectorAll('*')) {
    for (const name of ATTRIBUTES) {
      if (element.hasAttribute(name) && !(name === 'content' && element.getAttribute('name') !== 'description'))
        element.setAttribute(name, pageText(element.getAttribute(name)));
    }
    const markup = ENGLISH_MARKUP.get(single(element.textContent));
    if (markup && (element.tagName === 'DD' || element.tagName === 'P')) {
      element.innerHTML = markup;
      continue;
    }
    for (const node of element.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE || !single(node.textContent)) continue;
      const english = ENGLISH.get(single(node.textContent));
      if (english) node.textContent = node.textContent.replace(/\S(.*\S)?/s, english);
    }
  }
}
